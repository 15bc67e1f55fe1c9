// The cells to clear are the cells with background layers: a plain cell with
// a lock or ice (codes 14, 15) has no layer to peel, so it must not hold the
// star back.
#include "../match/MatchScene.h"

using namespace matchtest;

TEST(StarRelease, PlainObstacleCellsDoNotHoldTheStarBack) {
  // (0,0): the one cell to clear, in the line of three; the top row: a lock
  // over one layer (K, which counts), a plain lock and plain ice
  const Rows cells = testutil::Cells(
      {
          "K----LI",
          "~",
          "2------",
      },
      {{'K', "24"}});
  MatchScene s(LineOfThree(), cells);
  ASSERT_EQ(s.gc().CellNotEmpty, 2);
  s.Cell(0, 8)->CelltypeProcess();  // its layer peeled by some earlier clear
  ASSERT_EQ(s.gc().CellNotEmpty, 1);
  s.Drag(2, 1, 2, 0);
  EXPECT_EQ(s.Cell(0, 0)->cell.CellType, 1);
  EXPECT_EQ(s.gc().CellNotEmpty, 0);
  EXPECT_GE(s.FramesUntil([&] { return bool(s.gc().JewelStar); }, 300), 0)
      << "the star comes once the layer cells are clear, locks and ice or not";
  EXPECT_EQ(s.Cell(5, 8)->cell.CellEffect, 4);
  EXPECT_TRUE(s.gc().isStar);
}
