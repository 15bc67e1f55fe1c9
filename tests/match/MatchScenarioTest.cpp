// Scenarios of the match engine on small fixture boards: the swap check, line
// groups and their timed clearing, special jewels and their powers, the
// lightning strike and the time bonus. Every scenario drives the real play
// scene headless at 60 fps with scripted touches and a fixed seed.
#include <gtest/gtest.h>

#include <functional>

#include "MatchScene.h"

using matchtest::Background;
using matchtest::LineOfThree;
using matchtest::MatchScene;
using matchtest::Put;
using matchtest::Rows;
using matchtest::Show;
using testutil::Cells;
using testutil::Jewels;

namespace {

// Plain cells everywhere, with the given codes put in.
Rows PlainCells(std::initializer_list<std::tuple<int, int, const char*>> codes = {}) {
  Rows rows(9, "1 1 1 1 1 1 1");
  for (auto& [x, y, c] : codes) Put(rows, x, y, c);
  return rows;
}

int CountType(const MatchScene& s, int type) {
  int n = 0;
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y)
      if (s.Type(x, y) == type) ++n;
  return n;
}

}  // namespace

// ------------------------------------------------------------ refused swaps

struct RefusedCase {
  const char* name;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
  Rows jewels, cells;  // the jewels drawn before the move elsewhere is put in
  int ax, ay, bx, by;
};

Rows MagicUnderTheStar() {
  return Jewels({
      "---*---",
      "---M---",
      "-------",
      "-------",
      "-------",
      "-------",
  });
}

class MatchRefusedSwap : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(MatchRefusedSwap, SpringsBackAndLeavesTheBoardUnchanged) {
  const RefusedCase& c = GetParam();
  Rows b = c.jewels;
  // a move elsewhere, (6,7) up: on a board without a move nothing springs back
  Put(b, 4, 8, "1");
  Put(b, 5, 8, "1");
  Put(b, 6, 7, "1");
  MatchScene s(b, c.cells);
  const Rows before = s.Types();
  const int live = s.LiveJewels();
  engine::Ref<JewelObj> a = s.At(c.ax, c.ay);
  engine::Ref<JewelObj> partner = s.At(c.bx, c.by);
  s.Press(c.ax, c.ay);
  s.Hold(c.bx, c.by);
  // both pictures play the refused move towards the partner
  EXPECT_EQ(a->PictureAnimation()->current().rfind("MoveBack_", 0), 0u);
  EXPECT_EQ(partner->PictureAnimation()->current().rfind("MoveBack_", 0), 0u);
  s.Release();
  s.Frames(60);
  EXPECT_EQ(Show(s.Types()), Show(before));
  EXPECT_EQ(s.LiveJewels(), live);
  EXPECT_EQ(s.Score(), 0);
  // the jewel stays on its own cell on screen too
  ASSERT_TRUE(a) << "the jewel has left the board";
  EXPECT_EQ(s.At(c.ax, c.ay), a.get());
  EXPECT_FLOAT_EQ(a->gameObject()->localPosition.x, static_cast<float>(c.ax));
  EXPECT_FLOAT_EQ(a->gameObject()->localPosition.y, static_cast<float>(c.ay));
}

INSTANTIATE_TEST_SUITE_P(
    MatchCases, MatchRefusedSwap,
    ::testing::Values(
        // two background jewels that make no line
        RefusedCase{"NoLine", Jewels({}), {}, 0, 0, 1, 0},
        // 0 0 with the second on ice: the ice ends the scan, so no line of three
        RefusedCase{"LineThroughIce", LineOfThree(), Cells({"-I-----"}), 2, 1, 2, 0},
        // two in a row and a third of the colour diagonally next to them, moved sideways
        RefusedCase{"DiagonalThird", LineOfThree(), {}, 2, 1, 3, 1},
        // the multi-colour jewel never swaps with the star, either way round
        RefusedCase{"MagicOntoStar", MagicUnderTheStar(), {}, 3, 4, 3, 5},
        RefusedCase{"StarOntoMagic", MagicUnderTheStar(), {}, 3, 5, 3, 4}),
    [](const auto& param) { return std::string(param.param.name); });

// ----------------------------------------------------------- a plain clear

TEST(MatchClear, LineOfThreeFollowsTheRemovalTimeline) {
  MatchScene s(LineOfThree());
  const int live = s.LiveJewels();
  engine::Ref<JewelObj> moved = s.At(2, 1);
  s.Press(2, 1);
  s.Hold(2, 0);  // frame F: the swap and the clear
  // the cells are freed at once; the jewels are still shown while they leave
  EXPECT_EQ(s.Type(0, 0), -1);
  EXPECT_EQ(s.Type(1, 0), -1);
  EXPECT_EQ(s.Type(2, 0), -1);
  EXPECT_EQ(s.Type(2, 1), 5) << "the partner sits in the moved jewel's old cell";
  EXPECT_TRUE(moved);
  EXPECT_EQ(s.LiveJewels(), live);
  EXPECT_EQ(s.Sounds("JewelCrash"), 1);
  s.Release();   // F+1
  s.Frames(10);  // F+11
  EXPECT_EQ(s.Score(), 0) << "no score before 0.2 s";
  s.Frame();  // F+12: step 2 at 0.2 s, the score at the end of that frame
  EXPECT_EQ(s.Score(), 30);
  EXPECT_TRUE(moved);
  s.Frames(2);  // F+14: gone two frames later
  EXPECT_FALSE(moved);
  EXPECT_EQ(s.LiveJewels(), live - 3);
  // the drop pass starts 0.5 s after the last removal reached its step 2
  s.Frames(26);  // F+40
  EXPECT_EQ(s.Type(0, 0), -1);
  EXPECT_EQ(s.Type(2, 0), -1);
  s.Frames(4);  // F+44
  EXPECT_NE(s.Type(0, 0), -1);
  EXPECT_NE(s.Type(2, 0), -1);
  EXPECT_EQ(s.Score(), 30) << "each jewel scored once";
}

TEST(MatchClear, BothJewelsOfASwapMakingLinesAddTwoToTheCombo) {
  MatchScene s(Jewels({
      "--011--",
      "001----",
  }));
  // a clear a moment ago keeps the combo window open
  EffectSpawner::effect->ComboCountdown = 2.0f;
  const int combo = s.Combo();
  s.Press(2, 1);
  s.Hold(2, 0);
  EXPECT_EQ(s.Combo(), combo + 2);
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {4, 1}})
    EXPECT_EQ(s.Type(x, y), -1) << x << "," << y;
  s.Frames(12);
  EXPECT_EQ(s.Score(), 6 * (10 * (combo + 2) + 10));
}

// A swap that makes a line of at least three with two arms: the group, its
// result and where the special jewel lands.
struct ShapeCase {
  const char* name;
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
  std::vector<std::pair<int, int>> zeros;  // jewels of colour 0 besides the moved one
  int ax, ay, bx, by;                      // the drag
  int type, power;                         // what lands in the moved jewel's new cell, -1 nothing
  std::vector<std::pair<int, int>> stays;  // colour-0 jewels that stay
};

class MatchShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MatchShape, GroupBecomesItsSpecialJewelInTheMovedJewelsNewCell) {
  const ShapeCase& c = GetParam();
  Rows b = Background();
  for (auto [x, y] : c.zeros) Put(b, x, y, "0");
  Put(b, c.ax, c.ay, "0");
  MatchScene s(b);
  engine::LogCapture log;
  s.Press(c.ax, c.ay);
  s.Hold(c.bx, c.by);  // frame F
  for (auto [x, y] : c.zeros) {
    bool stays = std::find(c.stays.begin(), c.stays.end(), std::pair{x, y}) != c.stays.end();
    EXPECT_EQ(s.Type(x, y), stays ? 0 : -1) << x << "," << y;
  }
  EXPECT_EQ(s.Type(c.bx, c.by), -1) << "the anchor leaves too";
  EXPECT_EQ(log.Contains("multi Color Booster created "), c.power == GameController::MAGIC);
  s.Frames(23);  // F+23
  EXPECT_EQ(s.Type(c.bx, c.by), -1);
  s.Frame();  // F+24: placed at 0.4 s
  if (c.type < 0) {
    EXPECT_EQ(s.Type(c.bx, c.by), -1);
    return;
  }
  ASSERT_EQ(s.Type(c.bx, c.by), c.type);
  EXPECT_EQ(s.Power(c.bx, c.by), c.power);
  EXPECT_FALSE(s.Pickable(c.bx, c.by));
  s.Frames(11);  // F+35
  EXPECT_FALSE(s.Pickable(c.bx, c.by));
  s.Frame();  // F+36: pickable at 0.6 s
  EXPECT_TRUE(s.Pickable(c.bx, c.by));
}

INSTANTIATE_TEST_SUITE_P(
    MatchShapes, MatchShape,
    ::testing::Values(
        // 0 0 [0] 0 in row 0: a line of four makes a bomb of the colour
        ShapeCase{"LineOfFour", {{0, 0}, {1, 0}, {3, 0}}, 2, 1, 2, 0, 0, GameController::BOOM, {}},
        // row 0 (0,0) (1,0) and the column (2,1) (2,2): the moved jewel is the L's corner
        ShapeCase{
            "LShape", {{0, 0}, {1, 0}, {2, 1}, {2, 2}}, 3, 0, 2, 0, 8, GameController::MAGIC, {}},
        // bar (1,1) (3,1) and stem (2,2) (2,3): the moved jewel is the T's junction
        ShapeCase{
            "TShape", {{1, 1}, {3, 1}, {2, 2}, {2, 3}}, 2, 0, 2, 1, 8, GameController::MAGIC, {}},
        // 0 0 [0] in row 0 and one 0 above: an arm of one is no line and stays
        ShapeCase{"ArmOfOneStays", {{0, 1}, {1, 1}, {2, 2}}, 3, 1, 2, 1, -1, 0, {{2, 2}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MatchClear, MergedJewelsSlideOntoTheAnchorFromItsStepToItsPlacement) {
  MatchScene s(Jewels({
      "--0----",
      "00-0---",
  }));
  engine::Ref<engine::GameObject> far = s.At(0, 0)->gameObject();
  s.Press(2, 1);
  s.Hold(2, 0);  // F
  s.Frames(11);  // F+11: still waiting in its own cell
  EXPECT_FLOAT_EQ(far->localPosition.x, 0.0f);
  s.Frames(7);  // F+18: on its way
  EXPECT_GT(far->localPosition.x, 0.2f);
  EXPECT_LT(far->localPosition.x, 1.8f);
  s.Frames(6);  // F+24: at the anchor as the bomb is placed
  EXPECT_NEAR(far->localPosition.x, 2.0f, 1e-3);
  s.Frames(3);
  EXPECT_FALSE(far);
  // the drop pass waits 0.5 s from the members' step 2 at 0.4 s
  s.Frames(25);  // F+52
  EXPECT_EQ(s.Type(0, 0), -1);
  s.Frames(4);  // F+56
  EXPECT_NE(s.Type(0, 0), -1);
  EXPECT_EQ(s.Power(2, 0), GameController::BOOM);
}

TEST(MatchClear, AMergedBombGoesOffBeforeTheNewJewelIsPlacedInItsBlock) {
  // the line of four holds a bomb B at (1,0), next to the anchor cell (2,0)
  MatchScene s(Jewels(
      {
          "--0----",
          "0B-0---",
      },
      {{'B', "0:1"}}));
  s.Press(2, 1);
  s.Hold(2, 0);  // F
  s.Frames(23);
  EXPECT_NE(s.Type(1, 1), -1);
  s.Frame();  // F+24: the member's bomb, then the new bomb in the anchor cell
  EXPECT_EQ(s.Type(1, 1), -1) << "the merged bomb went off";
  EXPECT_EQ(s.Type(2, 0), 0);
  EXPECT_EQ(s.Power(2, 0), GameController::BOOM) << "and the new bomb survives it";
  s.Frames(12);
  EXPECT_EQ(s.Power(2, 0), GameController::BOOM);
}

// --------------------------------------------------------- the landing check

TEST(MatchLanding, LandedJewelAnchorsTheLargestCrossItCompletes) {
  // Column 0 is cleared by a vertical line of 1s; J (a 0 at (0,3)) falls to
  // (0,0) and completes row 0 with (1,0) and the corner (2,0), whose column
  // (2,0) (2,1) (2,2) is the L's other arm. The corner's cross is the
  // largest, but the multi-colour jewel goes to J's cell.
  MatchScene s(Jewels({
      "0------",
      "-10----",
      "1-0----",
      "100----",
  }));
  engine::LogCapture log;
  s.Drag(1, 2, 0, 2);
  const int landed = s.FramesUntil([&] { return s.Type(1, 0) == -1; }, 180);
  ASSERT_GE(landed, 0) << Show(s.Types());
  EXPECT_TRUE(log.Contains("multi Color Booster created "));
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}})
    EXPECT_EQ(s.Type(x, y), -1) << x << "," << y;
  s.Frames(24);
  EXPECT_EQ(s.Type(0, 0), 8);
  EXPECT_EQ(s.Power(0, 0), GameController::MAGIC);
  EXPECT_EQ(s.Type(2, 0), -1) << "not in the corner";
}

// ------------------------------------------------------- the colour power

TEST(MatchMagic, MagicWithAColourClearsThatColourEverywhereAndFiresTheirPowers) {
  // the 0 at (0,0) is on ice; B is a bomb of the colour
  MatchScene s(Jewels(
                   {
                       "0------",
                       "-----B-",
                       "-------",
                       "-------",
                       "---M0--",
                       "-------",
                       "-------",
                       "-------",
                       "0------",
                   },
                   {{'B', "0:1"}}),
               Cells({"I------"}));
  // every 0 and the multi-colour jewel go at once, the bomb's block 0.2 s later
  const Rows expect = Jewels({
      ".---...",
      "----...",
      "----...",
      "-------",
      "---..--",
      "-------",
      "-------",
      "-------",
      ".------",
  });
  s.Press(3, 4);
  s.Hold(4, 4);  // F
  EXPECT_EQ(CountType(s, 0), 0) << Show(s.Types());
  EXPECT_EQ(CountType(s, 8), 0);
  EXPECT_EQ(s.Cell(0, 0)->cell.CellEffect, 5) << "the ice stays: only a clear next to it breaks it";
  EXPECT_TRUE(Timer::timer->NoSelect->activeSelf()) << "input blocked while the beams fly";
  // the bomb's block is untouched until it fires 0.2 s later
  EXPECT_NE(s.Type(4, 8), -1);
  s.Frames(11);  // F+11
  EXPECT_NE(s.Type(4, 8), -1);
  EXPECT_TRUE(Timer::timer->NoSelect->activeSelf());
  s.Frame();  // F+12: the bomb's block goes, nothing else
  EXPECT_EQ(Show(s.Types()), Show(expect));
  EXPECT_FALSE(Timer::timer->NoSelect->activeSelf());
}

TEST(MatchMagic, TwoMagicJewelsRemoveEveryMagicJewelAndNothingElse) {
  MatchScene s(Jewels({
      "M------",
      "-------",
      "-------",
      "-------",
      "---MM--",
      "~",
  }));
  const Rows expect = Jewels({
      ".------",
      "-------",
      "-------",
      "-------",
      "---..--",
      "~",
  });
  s.Press(3, 4);
  s.Hold(4, 4);
  s.Frames(20);
  EXPECT_EQ(Show(s.Types()), Show(expect));
}

TEST(MatchMagic, ThreeMagicJewelsInALineAreAPlainClear) {
  MatchScene s(Jewels({
      "--M----",
      "MM-----",
  }));
  const Rows expect = Jewels({
      "--5----",  // the partner, which is not cleared by colour
      "...----",
  });
  s.Press(2, 1);
  s.Hold(2, 0);
  EXPECT_FALSE(Timer::timer->NoSelect->activeSelf()) << "no colour clear";
  s.Frames(20);
  EXPECT_EQ(Show(s.Types()), Show(expect));
}

// -------------------------------------------------------------- area powers

TEST(MatchPower, BombInACornerClearsTheThreeCellsAroundIt) {
  // B: a bomb of colour 0
  MatchScene s(Jewels(
      {
          "--0----",
          "B0-----",
      },
      {{'B', "0:1"}}));
  s.Press(2, 1);
  s.Hold(2, 0);  // F
  s.Frames(11);
  EXPECT_NE(s.Type(0, 1), -1);
  EXPECT_NE(s.Type(1, 1), -1);
  s.Frame();  // F+12: the bomb fires
  EXPECT_EQ(s.Type(0, 1), -1);
  EXPECT_EQ(s.Type(1, 1), -1);
  for (auto [x, y] : {std::pair{2, 1}, {0, 2}, {1, 2}, {2, 2}})
    EXPECT_NE(s.Type(x, y), -1) << x << "," << y;
  s.Frames(15);  // the two cleared by the bomb are gone 0.25 s after it fired
  EXPECT_EQ(s.LiveJewels(), 63 - 5);
}

TEST(MatchPower, PowersChainOneLinkEvery0Point2Seconds) {
  // the bomb B at (0,0) is cleared by the line and takes the bomb C at (0,1) with it
  MatchScene s(Jewels(
      {
          "C-0----",
          "B0-----",
      },
      {{'B', "0:1"}, {'C', "4:1"}}));
  s.Press(2, 1);
  s.Hold(2, 0);  // F
  s.Frames(12);  // F+12: the first bomb
  EXPECT_EQ(s.Type(0, 1), -1);
  EXPECT_NE(s.Type(0, 2), -1);
  s.Frames(11);  // F+23
  EXPECT_NE(s.Type(0, 2), -1);
  EXPECT_NE(s.Type(1, 2), -1);
  s.Frame();  // F+24: the second, around (0,1)
  EXPECT_EQ(s.Type(0, 2), -1);
  EXPECT_EQ(s.Type(1, 2), -1);
  EXPECT_NE(s.Type(0, 3), -1);
}

TEST(MatchPower, BonusPowerMarksOnePlainJewelWithARowOrColumnPower) {
  Rows b = Background();
  MatchScene s(b);
  s.gc().AddBonusPower();
  int marked = 0;
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      const int p = s.Power(x, y);
      if (p == 0) continue;
      ++marked;
      EXPECT_TRUE(p == GameController::ROW_LIGHTING || p == GameController::COLLUMN_LIGHTING) << p;
      EXPECT_EQ(s.At(x, y)->render->gameObject()->childCount(), 1) << "its mark";
    }
  EXPECT_EQ(marked, 1);
}

TEST(MatchPower, BonusPowerFindsNothingWhenEveryJewelHasAPowerOrAnObstacle) {
  Rows b = Background();
  Rows cells(9, "1 1 1 1 1 1 1");
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      if ((x + y) % 2)
        Put(b, x, y, std::to_string(testutil::BackgroundColour(x, y)) + ":4");
      else
        Put(cells, x, y, "15");
    }
  MatchScene s(b, cells);
  const Rows before = s.Types();
  s.gc().AddBonusPower();
  EXPECT_EQ(s.Types(), before);
}

// Row 4 holds a row power R at (3,4) next to the star at (4,4) and a lock at
// (1,4); the row power is cleared by a column of three 0s, (2,6) moved right.
// `row4` draws row 4.
Rows RowPowerBoard(const std::string& row4) {
  return Jewels(
      {
          "--0----",
          "---0---",
          row4,
          "-------",
          "-------",
          "-------",
          "-------",
      },
      {{'R', "0:2"}});
}
Rows LockInTheRowPowersRow() {
  return Cells({
      "-L-----",
      "-------",
      "-------",
      "-------",
      "-------",
  });
}

TEST(MatchPower, RowPowerSparesTheStarAndTakesTheLockOffInsteadOfItsJewel) {
  MatchScene s(RowPowerBoard("---R*--"), LockInTheRowPowersRow());
  s.Press(2, 6);
  s.Hold(3, 6);  // F
  EXPECT_EQ(s.Type(3, 4), -1);
  s.Frames(11);
  EXPECT_EQ(s.Cell(1, 4)->cell.CellEffect, 4);
  s.Frame();  // F+12: the row power fires
  EXPECT_EQ(s.Type(4, 4), 99) << "the star stays";
  EXPECT_EQ(s.Type(1, 4), 3) << "the locked jewel stays";
  EXPECT_EQ(s.Cell(1, 4)->cell.CellEffect, 0) << "its lock is gone";
  for (int x : {0, 2, 5, 6}) EXPECT_EQ(s.Type(x, 4), -1) << x;
  EXPECT_EQ(s.Sounds("LockCrash"), 1);
}

TEST(MatchPower, AJewelFreedIntoALineIsRemovedAndScoredOnce) {
  // The freed jewel makes a line with its row neighbours, which the row power
  // had listed too: they go with the freed jewel's line, once.
  MatchScene s(RowPowerBoard("111R*--"), LockInTheRowPowersRow());
  const int live = s.LiveJewels();
  s.Press(2, 6);
  s.Hold(3, 6);
  s.Frames(12);  // F+12: row power and the freed line
  EXPECT_EQ(s.Type(1, 4), -1);
  s.Frames(30);  // every removal is over, the drop pass not yet begun
  // 3 in the column, then (0,4) (1,4) (2,4) (5,4) (6,4): 8 jewels, each once
  EXPECT_EQ(s.LiveJewels(), live - 8);
  // The freed line raises the combo in the frame the column's three score
  // (20 each); the ticker has undone it before the row's five score (10
  // each). A jewel scored twice would show here.
  EXPECT_EQ(s.Score(), 3 * 20 + 5 * 10);
}

// ------------------------------------------------------ the lightning strike

struct StrikeCase {
  const char* name;
  friend void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.name; }
  int mode;
  Rows cells;
  bool star;
  std::function<void(MatchScene&)> check;
};

class MatchStrike : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(MatchStrike, GroupOfFourStrikes) {
  const StrikeCase& c = GetParam();
  Rows b = Jewels({
      "--0----",
      "00-0---",
  });
  if (c.star) Put(b, 6, 5, "99");
  MatchScene::Options opt;
  opt.mode = c.mode;
  MatchScene s(b, c.cells, opt);
  if (c.star) s.gc().isStar = true;
  const bool boss = std::string(c.name) == "BossLevelStarPhase";
  if (boss) s.gc().isBossLevel = true;
  engine::LogCapture log;
  s.Press(2, 1);
  s.Hold(2, 0);  // F: the group of four and its strike
  EXPECT_EQ(log.Count("Boss level"), boss ? 1 : 0);
  c.check(s);
}

INSTANTIATE_TEST_SUITE_P(
    MatchBranches, MatchStrike,
    ::testing::Values(
        StrikeCase{"Obstacle", PLayerInfo::MODE_LEVEL, PlainCells({{6, 8, "15"}}), false,
                   [](MatchScene& s) {
                     EXPECT_EQ(s.Cell(6, 8)->cell.CellEffect, 0);
                     EXPECT_NE(s.Type(6, 8), -1) << "the freed jewel stays";
                   }},
        StrikeCase{"LayeredCell", PLayerInfo::MODE_LEVEL, PlainCells({{6, 8, "2"}}), false,
                   [](MatchScene& s) {
                     EXPECT_EQ(s.Type(6, 8), -1);
                     EXPECT_EQ(s.Cell(6, 8)->cell.CellType, 1) << "one layer peeled";
                     EXPECT_EQ(s.gc().CellNotEmpty, 0);
                     EXPECT_TRUE(s.gc().isShowStar);
                   }},
        StrikeCase{"UnderTheStar",
                   PLayerInfo::MODE_LEVEL,
                   {},
                   true,
                   [](MatchScene& s) {
                     int gone = 0;
                     for (int y = 0; y < 5; ++y) gone += s.Type(6, y) == -1;
                     EXPECT_EQ(gone, 1) << Show(s.Types());
                     EXPECT_EQ(s.Type(6, 5), 99);
                   }},
        StrikeCase{"BossLevelStarPhase", PLayerInfo::MODE_LEVEL, PlainCells({{6, 8, "15"}}), true,
                   [](MatchScene& s) {
                     EXPECT_EQ(s.Cell(6, 8)->cell.CellEffect, 5);
                     for (int y = 0; y < 5; ++y) EXPECT_NE(s.Type(6, y), -1) << y;
                   }},
        StrikeCase{"NoneInClassicMode", PLayerInfo::MODE_CLASSIC, PlainCells({{6, 8, "15"}}), false,
                   [](MatchScene& s) {
                     EXPECT_EQ(s.Cell(6, 8)->cell.CellEffect, 5);
                     s.Frames(24);
                     EXPECT_EQ(s.Power(2, 0), GameController::BOOM)
                         << "the bomb is made all the same";
                   }}),
    [](const auto& param) { return std::string(param.param.name); });

// ----------------------------------------------------------- the time bonus

struct TimeCase {
  int start, after22;
  friend void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.start << " s"; }
};

class MatchTimeBonus : public ::testing::TestWithParam<TimeCase> {};

TEST_P(MatchTimeBonus, AddsASecondAFrameUpTo22AndNeverAbove270NorTakesTimeAway) {
  // T: a jewel of colour 0 with the time power
  MatchScene s(Jewels(
      {
          "--0----",
          "T0-----",
      },
      {{'T', "0:4"}}));
  EffectSpawner::effect->isInfoShowing = true;  // holds the countdown still
  Timer::timer->GameTime = GetParam().start;
  s.Press(2, 1);
  s.Hold(2, 0);
  s.Frames(11);
  EXPECT_EQ(Timer::timer->GameTime, GetParam().start);
  s.Frame();  // the bonus's first step
  EXPECT_EQ(Timer::timer->GameTime,
            std::max(std::min(GetParam().start + 1, 270), GetParam().start));
  s.Frames(30);
  EXPECT_EQ(Timer::timer->GameTime, GetParam().after22);
}

INSTANTIATE_TEST_SUITE_P(MatchStarts, MatchTimeBonus,
                         ::testing::Values(TimeCase{200, 222}, TimeCase{260, 270},
                                           TimeCase{280, 280}));

// ------------------------------------------------------------------ the star

TEST(MatchStar, StarSwappedOntoTheBottomCellWinsAtOnceAndLeavesTheBoard) {
  // the partner makes row 1 with (2,1) and (4,1) in the star's old cell
  MatchScene s(Jewels({
      "--0*0--",
      "---0---",
  }));
  engine::Ref<JewelObj> star = s.At(3, 1);
  s.Press(3, 1);
  s.Hold(3, 0);
  EXPECT_EQ(s.gc().GameState, Timer::WIN);
  EXPECT_TRUE(s.gc().isWin);
  EXPECT_EQ(s.Type(3, 0), -1) << "the star has left the board";
  s.Frame();
  EXPECT_FALSE(star);
}
