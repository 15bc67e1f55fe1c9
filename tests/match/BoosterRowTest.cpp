// Boosters on the real play scene, headless at 60 fps with scripted touches:
// the row booster's tap and its timing.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "BoosterFixture.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "level/Timer.h"
#include "level/WatchAdBooster.h"
#include "match/BoosterInstruction.h"
#include "progress/PrefKeys.h"
#include "shell/AdController.h"

using namespace boostertest;

// ---------------------------------------------------------------- the row tap

struct RowCase {
  const char* name;
  friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }
  std::string token;                               // the tapped jewel
  std::vector<std::pair<int, const char*>> codes;  // cell codes in row 4
  bool used;             // the booster is spent (else refused: nothing changes)
  std::string rowAfter;  // row 4 just after the tap
};

class BoosterRowTap : public ::testing::TestWithParam<RowCase> {};

TEST_P(BoosterRowTap, ClearsTheTappedRowOrIsRefused) {
  const RowCase& c = GetParam();
  Rows cells(9, "1 1 1 1 1 1 1");
  for (auto [x, code] : c.codes) Put(cells, x, kY, code);
  BoosterScene s(WithTapped(c.token), cells);
  s.gc().isRawAvailable = true;
  s.Tap("RawBooster");
  ASSERT_TRUE(s.OverlayShown());
  const Rows before = s.Types();
  engine::LogCapture log;
  s.Press(kX, kY);
  EXPECT_FALSE(s.OverlayShown()) << "every tap takes the overlay away";
  if (!c.used) {
    EXPECT_EQ(s.gc().currentBooster, Booster::Raw) << "a refused tap leaves the booster armed";
    EXPECT_TRUE(log.Contains("Already has multicolor candy - "));
    EXPECT_EQ(Show(s.Types()), Show(before));
    s.Release();
    return;
  }
  EXPECT_EQ(s.gc().currentBooster, Booster::None);
  EXPECT_FALSE(s.gc().Pointer);
  EXPECT_EQ(s.Types()[8 - kY], c.rowAfter);
  for (int x = 0; x < kBoardWidth; ++x)
    EXPECT_EQ(s.Cell(x, kY)->cell.CellEffect, 0) << "every obstacle of the row breaks, x " << x;
  s.Release();
  // the drop pass refills the whole row, the tapped cell included
  s.Frames(60);
  for (int x = 0; x < kBoardWidth; ++x)
    EXPECT_NE(s.Type(x, kY), -1) << "x " << x << Show(s.Types());
}

// Row 4 of the background reads 5 3 4 5 3 4 5; the tapped jewel is the fourth.
INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterRowTap,
    ::testing::Values(
        RowCase{"PlainJewel", "5", {}, true, ". . . . . . ."},
        RowCase{"Bomb", "5:1", {}, true, ". . . . . . ."},
        RowCase{"Star", "99", {}, true, ". . . 99 . . ."},
        // a lock or ice on the tapped cell breaks as under a row power; its jewel stays
        RowCase{"LockedJewel", "5", {{kX, "14"}}, true, ". . . 5 . . ."},
        RowCase{"IcedJewel", "5", {{kX, "15"}}, true, ". . . 5 . . ."},
        RowCase{
            "LockedBetweenLocks", "5", {{2, "14"}, {kX, "14"}, {4, "15"}}, true, ". . 4 5 3 . ."},
        RowCase{"MultiColourJewel", "8:8", {}, false, ""},
        RowCase{"RowPowerJewel", "5:2", {}, false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BoosterRowTapTiming, ATappedBombGoesOffAroundItsCell0Point2SecondsLater) {
  BoosterScene s(WithTapped("5:1"));
  s.gc().isRawAvailable = true;
  s.Tap("RawBooster");
  s.Press(kX, kY);  // frame F: the row leaves
  s.Release();
  s.Frames(10);  // F+11
  for (auto [x, y] : {std::pair{2, 5}, {3, 5}, {4, 5}, {2, 3}, {3, 3}, {4, 3}})
    EXPECT_NE(s.Type(x, y), -1) << x << "," << y;
  s.Frame();  // F+12: 0.2 s
  for (auto [x, y] : {std::pair{2, 5}, {3, 5}, {4, 5}, {2, 3}, {3, 3}, {4, 3}})
    EXPECT_EQ(s.Type(x, y), -1) << x << "," << y;
  EXPECT_NE(s.Type(1, 5), -1) << "outside the block nothing goes";
  EXPECT_NE(s.Type(3, 2), -1);
}
