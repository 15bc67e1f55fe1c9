// The board fill: no line, at least one move, locks filled from the top, the
// colour count per mode, and a map that can never offer a move.
#include "BoardFixture.h"
#include "scenes/PlaySetup.h"

using namespace boardtest;

class BoardFill : public BoardTest {};

TEST_F(BoardFill, EverySeedFillsWithoutALineAndWithAMove) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    // Seeding before the load ties each board to its seed, so the seed printed on failure is
    // enough to replay it.
    engine::Random::Seed(seed);
    ASSERT_TRUE(Load(Fixture("mixed.map"), "", 1, 4)) << seed;
    EXPECT_FALSE(HasLine()) << "seed " << seed << "\n" << scenes::DumpBoard();
    // A true result is what this test expects of a board that has a move, contrary to how the name
    // reads.
    EXPECT_TRUE(Supporter::sp->isNoMoreMove()) << "seed " << seed;
    for (int x = 0; x < kBoardWidth; ++x)
      for (int y = 0; y < kBoardHeight; ++y) {
        JewelObj* j = J(x, y);
        // Positions without a jewel, such as the hole at (3, 4), are passed over here and checked
        // by name after the loops.
        if (!j) continue;
        EXPECT_LT(j->jewel.JewelType, 6) << "level mode has six colours";
        // The jewel's own record of its position must agree with its place in the grid: x is the
        // column, y the row.
        EXPECT_EQ(j->jewel.JewelPosition, engine::Vec2(x, y));
        // grown into view by "Enable"
        EXPECT_FLOAT_EQ(j->gameObject()->child(0)->localScale.x, 1);
      }
    EXPECT_FALSE(J(3, 4)) << "a hole holds no jewel";
    EXPECT_TRUE(J(1, 6)) << "an iced cell gets its jewel";
  }
}

// Sets the play scene up by hand instead of through Load, so the board can be looked at just
// before the fill and again just after it.
TEST_F(BoardFill, JewelsAreInvisibleUntilEnableAndGrowAfterTheBuildPause) {
  scenes::RegisterPlayScene();
  scenes::NextPlaySetup().mapText = PlainMap();
  PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
  PLayerInfo::MapPlayer = std::make_shared<Player>();
  PLayerInfo::MapPlayer->Level = 4;
  PLayerInfo::MapPlayer->Name = "4";
  world().LoadSceneNow("PlayScene");
  Seconds(1.0);
  EXPECT_FALSE(JewelSpawner::spawn->JewelGribScript[0][0]) << "filled only after the 1 s pause";
  // A few frames past the pause are enough for the fill, yet few enough to catch the jewel while
  // "Enable" is still growing it from below half size.
  Frames(6);
  ASSERT_TRUE(J(0, 0));
  auto* anim = J(0, 0)->PictureAnimation();
  EXPECT_TRUE(anim->IsPlaying("Enable"));
  EXPECT_LT(J(0, 0)->gameObject()->child(0)->localScale.x, 0.5f);
}

TEST_F(BoardFill, LockedColumnIsFilledFromItsHighestLock) {
  // column 3: locks at rows 1 and 4; column 6: a lock over a layer (K) at row 8
  ASSERT_TRUE(Load(CellMap(
                       {
                           "------K",
                           "-------",
                           "-------",
                           "-------",
                           "---L---",
                           "-------",
                           "-------",
                           "---L---",
                           "-------",
                       },
                       {{'K', "24"}}),
                   ""));
  for (int y = 0; y < kBoardHeight; ++y) {
    EXPECT_EQ(J(3, y) != nullptr, y >= 4) << "column 3 row " << y;
    EXPECT_EQ(J(6, y) != nullptr, y == 8) << "column 6 row " << y;
    EXPECT_TRUE(J(2, y));
  }
}

TEST_F(BoardFill, MapWithoutAnyPossibleMoveStopsFilling) {
  // Made before the load, because the message is written while the board is being filled.
  engine::LogCapture log;
  ASSERT_TRUE(Load(Fixture("two_cells.map"), ""));
  EXPECT_EQ(log.Count("Board: no move after 200 fills of this map; the fill stops"), 1);
  EXPECT_TRUE(JewelSpawner::spawn->fillGaveUp);
  // Giving up keeps the jewels of the last attempt on the board instead of clearing them.
  EXPECT_TRUE(J(0, 0) && J(1, 0));
  EXPECT_TRUE(Supporter::sp->isNomove);
  Seconds(4);  // the scene goes on; the hint waits for a move
  EXPECT_EQ(world().activeScene(), "PlayScene");
}

TEST_F(BoardFill, FixtureIsPlacedAsGiven) {
  // a fixture may hold lines and offer no move; B is a bomb of colour 4
  std::string layout = JewelLayout({"-----B.", "~", "222----"}, {{'B', "4:1"}});
  ASSERT_TRUE(Load(PlainMap(), layout));
  EXPECT_TRUE(HasLine());
  EXPECT_FALSE(J(6, 8));
  EXPECT_EQ(J(5, 8)->jewel.JewelType, 4);
  EXPECT_EQ(J(5, 8)->jewel.JewelPower, 1);
  EXPECT_EQ(J(4, 4)->jewel.JewelType, Still(4, 4));
}

// Needs no scene, since ParseLayout is called without a spawner object. Each faulty text must give
// a null result and a message that names the entry.
TEST(BoardFillLayout, LayoutFaultsAreNamed) {
  std::string fault;
  EXPECT_FALSE(JewelSpawner::ParseLayout("1\t2", &fault));
  // 63 is the 7 columns times the 9 rows.
  EXPECT_EQ(fault, "it has 2 entries, a layout needs 63");
  std::string bad = Board([](int x, int y) { return std::string(x == 2 && y == 8 ? "7" : "1"); });
  EXPECT_FALSE(JewelSpawner::ParseLayout(bad, &fault));
  // Entries run from the top row down, so the index is (8 - y) * 7 + x: (2, 8) is entry 2, and (0,
  // 0) below is entry 56.
  EXPECT_EQ(fault, "entry 2 (x 2, y 8) '7' is not a jewel type (0-6, 8, 99 or -)");
  bad = Board([](int x, int y) { return std::string(x == 0 && y == 0 ? "3:x" : "1"); });
  EXPECT_FALSE(JewelSpawner::ParseLayout(bad, &fault));
  EXPECT_EQ(fault, "entry 56 (x 0, y 0) '3:x' has no power 0, 1, 2, 3, 4 or 8 after the ':'");
  auto ok =
      JewelSpawner::ParseLayout(Board([](int, int) { return std::string("-"); }) + "\n\n", &fault);
  // A board of nothing but empty places is valid, and so are blank lines after the last row.
  EXPECT_TRUE(ok) << fault;
}

TEST_F(BoardFill, OddMapsStillGiveAWorkingScene) {
  // maps that can never offer a move: the fill stops, the scene runs on
  struct Case {
    const char* what;
    std::string map;
    // Jewels expected after the fill. With every cell locked, each column's highest lock is in row
    // 8, so just the top row is filled: 7 jewels.
    int jewels;
  } cases[] = {
      {"no cell at all", Board([](int, int) { return std::string("0"); }), 0},
      {"every cell locked", Board([](int, int) { return std::string("14"); }), 7},
      {"one cell", Board([](int x, int y) { return std::string(x == 3 && y == 4 ? "9" : "0"); }),
       1},
  };
  for (auto& c : cases) {
    // A fresh capture for each map, so that the counts of exactly one do not include messages from
    // the map before.
    engine::LogCapture log;
    ASSERT_TRUE(Load(c.map, "")) << c.what;
    EXPECT_EQ(log.Count("Board: no move after 200 fills of this map; the fill stops"), 1) << c.what;
    int jewels = 0;
    for (int x = 0; x < kBoardWidth; ++x)
      for (int y = 0; y < kBoardHeight; ++y) jewels += J(x, y) != nullptr;
    EXPECT_EQ(jewels, c.jewels) << c.what;
    // a pass and the no-move check with its reshuffle find nothing to do either
    RequestDrop();
    Seconds(4);
    EXPECT_EQ(world().activeScene(), "PlayScene") << c.what;
    // Exactly one message in the four seconds also shows that the reshuffle is not started over
    // and over.
    EXPECT_EQ(log.Count("Board: no move after 200 reshuffles of this map; the reshuffle stops"), 1)
        << c.what;
    EXPECT_FALSE(Timer::timer->NoSelect->activeSelf()) << c.what;
  }
}
