// Reading level maps: the grammar, cell codes, boss values, CR/LF, and what
// a malformed or missing map does to the play scene.
#include <fstream>
#include <iterator>
#include <vector>

#include "BoardFixture.h"
#include "level/EffectSpawner.h"
#include "scenes/PlaySetup.h"
#include "scenes/Scenes.h"

using namespace boardtest;

namespace {

// The separator goes before each piece except the first, so nothing trails the last one. An empty
// piece still leaves its two separators side by side, which the empty piece case below relies on.
std::string Join(const std::vector<std::string>& pieces, const std::string& sep) {
  std::string s;
  for (size_t i = 0; i < pieces.size(); ++i) s += (i ? sep : "") + pieces[i];
  return s;
}

}  // namespace

// Feeds the parser single pieces whose place is easy to work out, then checks the decoding of a
// code apart from the map. Piece 62, for example, lands at x = 62 mod 7 = 6 and y = 8 - 62 div 7 =
// 0.
TEST(BoardMapParse, CodesGoTopRowFirstAndDecodeIntoCells) {
  // piece k lands at [k mod 7, 8 - k div 7]
  std::vector<std::string> pieces(63, "1");
  pieces[0] = "0";       // (0, 8)
  pieces[6] = "14";      // (6, 8)
  pieces[7] = "2";       // (0, 7)
  pieces[62] = "30";     // (6, 0)
  pieces[56] = " 24\r";  // (0, 0): white space around the digits is ignored
  std::string fault;
  // Level 4 is no multiple of three, so the 63 codes alone make a complete map.
  auto m = GribManager::ParseMap(Join(pieces, "\t"), "4", &fault);
  ASSERT_TRUE(m) << fault;
  EXPECT_EQ(m->codes[0][8], 0);
  EXPECT_EQ(m->codes[6][8], 14);
  EXPECT_EQ(m->codes[0][7], 2);
  EXPECT_EQ(m->codes[6][0], 30);
  EXPECT_EQ(m->codes[0][0], 24);
  EXPECT_FALSE(m->boss);

  // SetCell works on a bare manager, with no world or scene loaded. A one-digit code is the type
  // with effect 0. In a two-digit code the tens are the type and the ones the effect, so 24 gives
  // type 2 with effect 4, and 30 gives type 3 with none.
  GribManager g;
  struct {
    int code, type, effect;
  } cells[] = {{1, 1, 0},  {2, 2, 0},  {9, 9, 0},  {14, 1, 4},
               {15, 1, 5}, {24, 2, 4}, {30, 3, 0}, {17, 1, 7}};
  for (auto c : cells) {
    Cell cell = g.SetCell(c.code, 3, 5);
    EXPECT_EQ(cell.CellType, c.type) << c.code;
    EXPECT_EQ(cell.CellEffect, c.effect) << c.code;
    EXPECT_EQ(cell.CellPosition, engine::Vec2(3, 5));
  }
}

// The boss values are the last three pieces, wherever the codes end. Here 7 and 8 follow the 63
// codes and are passed over, and 60, 200 and 2 become health, time and boss number.
TEST(BoardMapParse, BossValuesAreCountedFromTheEndOnMultiplesOfThree) {
  std::string codes = Join(std::vector<std::string>(63, "1"), "\t");
  std::string fault;
  for (const char* level : {"3", "6", "9", "720"}) {
    auto m = GribManager::ParseMap(codes + "\n7\t8\n60\t200\t2", level, &fault);
    ASSERT_TRUE(m) << level << ": " << fault;
    EXPECT_TRUE(m->boss);
    EXPECT_EQ(m->bossHealth, 60);
    EXPECT_EQ(m->time, 200);
    EXPECT_EQ(m->bossNumber, 2);
  }
  // None of these is a multiple of three (719 is 3 * 239 + 2, and "classic" is no number), so text
  // after the codes is ignored even when it is not numeric.
  for (const char* level : {"1", "4", "719", "classic"}) {
    auto m = GribManager::ParseMap(codes + "\nnot read", level, &fault);
    ASSERT_TRUE(m) << level << ": " << fault;
    EXPECT_FALSE(m->boss) << level;
  }
}

// Both fixtures are parsed as level 3, so the line ends are tested in the boss values too, where a
// stray carriage return would sit right after a number.
TEST(BoardMapParse, CarriageReturnsReadTheSame) {
  std::string fault;
  auto lf = GribManager::ParseMap(Fixture("boss_lf.map"), "3", &fault);
  ASSERT_TRUE(lf) << fault;
  auto crlf = GribManager::ParseMap(Fixture("boss_crlf.map"), "3", &fault);
  ASSERT_TRUE(crlf) << fault;
  EXPECT_EQ(lf->codes, crlf->codes);
  EXPECT_EQ(crlf->bossHealth, 80);
  EXPECT_EQ(crlf->time, 120);
  EXPECT_EQ(crlf->bossNumber, 2);
  // Column 1, row 2 is piece (8 - 2) * 7 + 1 = 43. Fixed values like this one show that the codes
  // were really read, which comparing the two maps alone would not.
  EXPECT_EQ(crlf->codes[1][2], 25);
  EXPECT_EQ(crlf->codes[0][0], 0);
}

TEST(BoardMapParse, MalformedMapsNameTheirFault) {
  std::vector<std::string> ok(63, "1");
  // Each call changes a fresh copy of the good map, so a case carries exactly one fault and the
  // message can only be about that piece. Piece 9 is reported as x 2, y 7, since 9 mod 7 = 2 and 8
  // - 9 div 7 = 7.
  auto with = [&](size_t k, const std::string& v) {
    auto p = ok;
    p[k] = v;
    return Join(p, "\t");
  };
  struct Case {
    const char* what;
    std::string text, level, fault;
  } cases[] = {
      {"too few pieces", Join(std::vector<std::string>(62, "1"), "\t"), "4",
       "it has 62 pieces, a map needs 63 cell codes"},
      {"empty file", "", "4", "it has 1 piece, a map needs 63 cell codes"},
      {"not a number", with(9, "x"), "4", "piece 9 (x 2, y 7) is 'x', not a number"},
      {"empty piece", with(3, ""), "4", "piece 3 (x 3, y 8) is an empty piece, not a number"},
      {"code 10", with(62, "10"), "4",
       "piece 62 (x 6, y 0) has the code 10, which is no cell code"},
      {"negative code", with(0, "-1"), "4",
       "piece 0 (x 0, y 8) has the code -1, which is no cell code"},
      {"too many layers", with(5, "104"), "4",
       "piece 5 (x 5, y 8) has the code 104, which is no cell code"},
      {"boss values missing", Join(ok, "\t"), "3",
       "a boss level needs the boss health, the time and the boss number after the 63 cell codes"},
      {"boss value not a number", Join(ok, "\t") + "\n50\tsoon\t1", "3",
       "the time is 'soon', not a number"},
  };
  for (auto& c : cases) {
    std::string fault;
    EXPECT_FALSE(GribManager::ParseMap(c.text, c.level, &fault)) << c.what;
    EXPECT_EQ(fault, c.fault) << c.what;
  }
}

class BoardMapScene : public BoardTest {};

TEST_F(BoardMapScene, OrdinaryLevelGetsTheLevelTimeAndBossLevelItsOwn) {
  engine::LogCapture log;
  ASSERT_TRUE(Load(Fixture("mixed.map"), "", 1, 4));
  EXPECT_TRUE(log.Contains("Level number - 4"));
  EXPECT_TRUE(log.Contains("Boy Player Level"));
  EXPECT_FALSE(GC().isBossLevel);

  // Cleared so that the boss lines below can only come from the second load.
  log.Clear();
  ASSERT_TRUE(Load(Fixture("boss_crlf.map"), "", 1, 3));
  EXPECT_TRUE(log.Contains("Boss Level"));
  EXPECT_TRUE(log.Contains("P - 80 ---- Time - 120"));
  EXPECT_TRUE(GC().isBossLevel);
  EXPECT_EQ(GC().bossHealth, 80);
  // the map's 120 seconds, held while the boss popup of an entry from the map is open
  EXPECT_TRUE(EffectSpawner::effect->isInfoShowing);
  EXPECT_EQ(Timer::timer->GameTime, 120);
}

TEST_F(BoardMapScene, ClassicIsAnOrdinaryLevelOf270Seconds) {
  engine::LogCapture log;
  scenes::RegisterPlayScene();
  scenes::NextPlaySetup().mapText = PlainMap();
  PLayerInfo::MODE = PLayerInfo::MODE_CLASSIC;
  auto player = std::make_shared<Player>();
  player->Level = 5;
  PLayerInfo::MapPlayer = player;
  world().LoadSceneNow("PlayScene");
  // Long enough to pass the 1 s build pause, after which the jewels are filled in; the checks on J
  // below need them.
  Seconds(1.2);
  EXPECT_TRUE(log.Contains("Boy Player Level"));
  EXPECT_FALSE(log.ContainsPrefix("Level number - "));
  EXPECT_FALSE(GC().isBossLevel);
  EXPECT_EQ(Timer::timer->GameTime, 270);
  ASSERT_TRUE(J(3, 3));
  // classic mode draws from seven colours
  bool seven = false;
  // Types count from 0, so the seventh colour is type 6. The plain map has no holes or locks, so
  // each position holds a jewel to read, and the fixed seed from SetUp makes the fill repeatable.
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) seven = seven || J(x, y)->jewel.JewelType == 6;
  EXPECT_TRUE(seven);
}

TEST_F(BoardMapScene, MalformedOrMissingMapLogsOnceAndLeavesTheScene) {
  scenes::RegisterAll();  // the scene the player goes back to
  struct Case {
    const char* what;
    std::string text;
    int level;
    std::string line;
  } cases[] = {
      {"too few pieces", Join(std::vector<std::string>(40, "1"), "\n"), 4,
       "Map 4: it has 40 pieces, a map needs 63 cell codes"},
      {"bad code", Board([](int x, int y) { return std::string(x == 1 && y == 1 ? "10" : "1"); }),
       5, "Map 5: piece 50 (x 1, y 1) has the code 10, which is no cell code"},
      {"missing", "", 9999, "Map 9999: the file Maps/9999 is missing"},
      // one sign at most: "+-5" is no number, whatever from_chars makes of "-5"
      {"two signs", Board([](int x, int y) { return std::string(x == 1 && y == 1 ? "+-5" : "1"); }),
       5, "Map 5: piece 50 (x 1, y 1) is '+-5', not a number"},
  };
  // Load has to report failure, the fault has to be logged exactly once, and no other line may
  // start with "Map ". In the missing case the empty text stands for no test map, so the scene
  // looks for the level's own file instead of parsing an empty one.
  for (auto& c : cases) {
    engine::LogCapture log;
    EXPECT_FALSE(Load(c.text, "", 1, c.level)) << c.what;
    EXPECT_EQ(log.Count(c.line), 1) << c.what;
    int mapLines = 0;
    // Searching backwards from position 0 can only match at the start of the line, so this counts
    // lines with the prefix.
    for (auto& l : log.lines()) mapLines += l.rfind("Map ", 0) == 0;
    EXPECT_EQ(mapLines, 1) << c.what;
    EXPECT_EQ(world().activeScene(), "MapScene") << c.what;  // level mode goes back to the map
    EXPECT_FALSE(JewelSpawner::spawn) << c.what;
  }
}

// A test's map and layout are for the next board only: a restart reads the
// level's own map and fills at random. A --jewels file is the run's: every
// board of the run starts from it.
TEST_F(BoardMapScene, FixturesServeTheNextBoardOnlyAndTheJewelsFileEveryBoard) {
  // the test's map has a hole at (3, 5), where level 4's own map has a cell
  {
    // Checks the premise of the test against the shipped map: without a cell at (3, 5) there, the
    // hole could not tell the two maps apart. Rows run from the top, so the index is (9 - 1 - 5) *
    // 7 + 3 = 24.
    std::ifstream in(std::string(PELMORA_SOURCE_ASSETS) + "/Maps/4");
    std::vector<int> codes{std::istream_iterator<int>(in), std::istream_iterator<int>()};
    ASSERT_GE(codes.size(), 63u);
    ASSERT_GT(codes[(kBoardHeight - 1 - 5) * kBoardWidth + 3], 0) << "level 4 has a cell at (3, 5)";
  }
  const std::string holed =
      Board([](int x, int y) { return std::string(x == 3 && y == 5 ? "0" : "1"); });
  // no line and a single move (the jewel at (1, 0) and the one above it)
  auto colour = [](int x, int y) {
    // Row 0 then begins 0, 1, 0 with a 0 above the 1, and swapping those two makes a line of
    // three. The move matters because a board without one can be reshuffled, which would spoil the
    // comparison with the layout.
    return (x == 2 && y == 0) || (x == 1 && y == 1) ? 0 : Still(x, y);
  };
  const std::string layout = Board([&](int x, int y) { return std::to_string(colour(x, y)); });
  // Holes are skipped, as they hold no jewel whatever the layout says. A cell without a jewel
  // counts as a difference, so an unfilled board does not pass as equal.
  auto sameAsLayout = [&] {
    bool same = true;
    for (int x = 0; x < kBoardWidth; ++x)
      for (int y = 0; y < kBoardHeight; ++y)
        same = same && (GribManager::cell->Map[x][y] == 0 ||
                        (J(x, y) && J(x, y)->jewel.JewelType == colour(x, y)));
    return same;
  };
  // Loads the scene again without setting up a map or layout, then waits past the build pause so
  // that the new board is filled before it is compared.
  auto restart = [&] {
    world().LoadSceneNow("PlayScene");
    Seconds(1.7);
    ASSERT_TRUE(GribManager::cell && JewelSpawner::spawn);
  };

  ASSERT_TRUE(Load(holed, layout));
  EXPECT_EQ(GribManager::cell->Map[3][5], 0);
  EXPECT_TRUE(sameAsLayout());
  restart();
  EXPECT_GT(GribManager::cell->Map[3][5], 0) << "level 4's own map";
  EXPECT_FALSE(sameAsLayout()) << "a random fill";

  const auto dir = testutil::FreshTestDir("pelmora-setup");
  std::filesystem::create_directories(dir);
  const auto file = dir / "layout.jewels";
  {
    std::ofstream out(file);
    out << layout;
  }
  // Only the file is named here and Load gets an empty layout, so the colours must come from the
  // file. TearDown resets the setup, which keeps the file from reaching later tests.
  scenes::NextPlaySetup().jewelsFile = file.string();
  ASSERT_TRUE(Load(holed, ""));
  EXPECT_TRUE(sameAsLayout());
  restart();
  // The holed map was used up by the previous board while the jewels file was not, so this restart
  // shows both lifetimes at once.
  EXPECT_GT(GribManager::cell->Map[3][5], 0);
  EXPECT_TRUE(sameAsLayout()) << "the run's --jewels file again";
  std::filesystem::remove_all(dir);
}

// FirstScene does more than name a scene: it also sets the mode and the player that the play scene
// will read, so both are checked after each accepted option.
TEST(BoardMapStart, LevelOptionChoosesTheMapAndOnlyNumbersNameOne) {
  scenes::RegisterAll();
  auto first = [](const std::string& level) { return scenes::FirstScene(level); };
  EXPECT_EQ(first("2"), "PlayScene");
  EXPECT_EQ(PLayerInfo::MODE, PLayerInfo::MODE_LEVEL);
  ASSERT_TRUE(PLayerInfo::MapPlayer);
  EXPECT_EQ(PLayerInfo::MapPlayer->Level, 2);
  EXPECT_EQ(PLayerInfo::MapPlayer->Name, "2");
  EXPECT_EQ(first("classic"), "PlayScene");
  EXPECT_EQ(PLayerInfo::MODE, PLayerInfo::MODE_CLASSIC);
  EXPECT_EQ(PLayerInfo::MapPlayer->Level, 1);
  engine::LogCapture log;
  // 0 and 721 lie just outside the range, and "1x" begins with a valid number but does not end
  // there. The option has to be a number as a whole, so a path is refused as well.
  for (const char* bad : {"0", "721", "../Maps/1", "1x", "", "-3"}) {
    EXPECT_NE(first(bad), "PlayScene") << bad;
  }
  EXPECT_TRUE(log.Contains("--level ../Maps/1: a level is a number from 1 to 720 or 'classic'"));
  // The mode and player are static and this test has no fixture to restore them, so it puts them
  // back itself. Otherwise a later test in the same process would start with what the last call
  // left.
  PLayerInfo::MapPlayer.reset();
  PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
}
