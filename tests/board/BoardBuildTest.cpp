// The board build: cells, the frame along the outline, crash pieces, the
// count of cells to clear, and the printed board.
#include <cmath>
#include <set>

#include "BoardFixture.h"
#include "engine/InputScript.h"
#include "level/EffectSpawner.h"

using namespace boardtest;

namespace {

struct Placed {
  std::string name;
  float x, y;
};

std::vector<Placed> FramePieces() {
  std::vector<Placed> out;
  auto* parent = GribManager::cell->BorderParent.get();
  for (int i = 0; i < parent->childCount(); ++i) {
    auto* c = parent->child(i);
    out.push_back({c->name, c->localPosition.x, c->localPosition.y});
  }
  return out;
}

int CountAt(const std::vector<Placed>& pieces, const std::string& name, float x, float y) {
  int n = 0;
  for (auto& p : pieces)
    n += p.name == name && std::fabs(p.x - x) < 1e-4f && std::fabs(p.y - y) < 1e-4f;
  return n;
}

}  // namespace

class BoardBuild : public BoardTest {};

TEST_F(BoardBuild, FrameFollowsTheOutlineOfAHoleAndTheBoardCorners) {
  ASSERT_TRUE(
      Load(Board([](int x, int y) { return std::string(x == 3 && y == 4 ? "0" : "1"); }), ""));
  auto pieces = FramePieces();
  // the sides of the hole's four neighbours
  EXPECT_EQ(CountAt(pieces, "edge_right", 2.56f, 4), 1);
  EXPECT_EQ(CountAt(pieces, "edge_left", 3.44f, 4), 1);
  EXPECT_EQ(CountAt(pieces, "edge_bottom", 3, 4.44f), 1);
  EXPECT_EQ(CountAt(pieces, "edge_top", 3, 3.56f), 1);
  // the inner corners, each in its corner of the hole
  EXPECT_EQ(CountAt(pieces, "corner_in_6", 2.56f, 3.56f), 1);  // lower left
  EXPECT_EQ(CountAt(pieces, "corner_in_4", 2.56f, 4.44f), 1);  // upper left
  EXPECT_EQ(CountAt(pieces, "corner_in_7", 3.44f, 3.56f), 1);  // lower right
  EXPECT_EQ(CountAt(pieces, "corner_in_5", 3.44f, 4.44f), 1);  // upper right
  // the corner cell (0, 0): two edges and the outer corner
  EXPECT_EQ(CountAt(pieces, "edge_left", -0.56f, 0), 1);
  EXPECT_EQ(CountAt(pieces, "edge_bottom", 0, -0.56f), 1);
  EXPECT_EQ(CountAt(pieces, "corner_out_bl", -0.56f, -0.56f), 1);
  EXPECT_EQ(CountAt(pieces, "corner_out_tr", 6.56f, 8.56f), 1);
  // the outline: 32 outer edges, 4 outer corners, 4 hole edges, 4 inner corners
  EXPECT_EQ(pieces.size(), 44u);
}

TEST_F(BoardBuild, CornerNextToAHoleGetsItsOuterCorner) {
  // a missing corner cell: its neighbours turn the outline inwards
  ASSERT_TRUE(
      Load(Board([](int x, int y) { return std::string(x == 0 && y == 8 ? "0" : "1"); }), ""));
  auto pieces = FramePieces();
  EXPECT_EQ(CountAt(pieces, "edge_top", 0, 7.56f), 1);  // (0, 7): its top faces the hole
  EXPECT_EQ(CountAt(pieces, "corner_out_tl", -0.56f, 7.56f), 1);
  EXPECT_EQ(CountAt(pieces, "edge_left", 0.44f, 8), 1);  // (1, 8): its left faces the hole
  EXPECT_EQ(CountAt(pieces, "corner_out_tl", 0.44f, 8.56f), 1);
  EXPECT_EQ(CountAt(pieces, "corner_in_7", 0.44f, 7.56f), 1);  // the hole's lower-right corner
  EXPECT_EQ(CountAt(pieces, "corner_out_tl", -0.56f, 8.56f), 0);
}

TEST_F(BoardBuild, CellsCrashPiecesAndCellsToClear) {
  ASSERT_TRUE(Load(Fixture("mixed.map"), ""));
  EXPECT_FALSE(C(3, 4));  // the hole
  EXPECT_EQ(C(1, 7)->cell.CellType, 2);
  EXPECT_EQ(C(1, 6)->cell.CellEffect, 5);
  EXPECT_EQ(C(2, 2)->CellCode, 14);
  EXPECT_FALSE(C(1, 1)->Overlay()->activeSelf());  // no obstacle: the overlay is off
  EXPECT_TRUE(C(2, 2)->Overlay()->activeSelf());
  EXPECT_EQ(GribManager::cell->GribCell[2][2]->localPosition, engine::Vec3(2, 2, 0));
  // codes 2, 3 and 24 have layers to clear; the plain ice (15) and lock (14) do not
  EXPECT_EQ(GC().CellNotEmpty, 3);
  // one crash piece per position, holes included
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y)
      EXPECT_TRUE(EffectSpawner::effect->JewelCrashArray[x][y]) << x << y;
}

TEST_F(BoardBuild, PlainMapLeavesNothingToClear) {
  ASSERT_TRUE(Load(PlainMap(), ""));
  EXPECT_EQ(GC().CellNotEmpty, 0);
}

TEST_F(BoardBuild, DumpShowsCellsAndJewels) {
  // B: a bomb of colour 3
  std::string layout = JewelLayout({".BM*---", "~"}, {{'B', "3:1"}});
  ASSERT_TRUE(Load(Fixture("mixed.map"), layout));
  std::string dump = scenes::DumpBoard();
  EXPECT_EQ(dump.substr(0, dump.find('\n')),
            "row 8: 1/1/0=. 1/1/0=3:1 1/1/0=8:8 1/1/0=99:0 1/1/0=2:0 1/1/0=3:0 1/1/0=4:0");
  EXPECT_NE(dump.find("\nrow 4: 1/1/0=2:0 1/1/0=3:0 1/1/0=4:0 # 1/1/0=0:0 1/1/0=1:0 1/1/0=2:0\n"),
            std::string::npos);
  EXPECT_NE(
      dump.find(
          "\nrow 2: 1/1/0=4:0 1/1/0=5:0 14/1/4=0:0 1/1/0=1:0 1/1/0=2:0 24/2/4=3:0 1/1/0=4:0\n"),
      std::string::npos);
  EXPECT_NE(dump.find("\nCellNotEmpty 3\nGameState 0\n"), std::string::npos) << dump;
}

TEST_F(BoardBuild, CellTargetIsTheCellCentreOnScreen) {
  ASSERT_TRUE(Load(PlainMap(), ""));
  auto a = scenes::CellToScreen(0, 0), b = scenes::CellToScreen(6, 8);
  ASSERT_TRUE(a && b);
  // bottom-left cell lower on the screen than the top-right one, 60 pixels a cell
  EXPECT_NEAR(b->x - a->x, 6 * 60, 1);
  EXPECT_NEAR(a->y - b->y, 8 * 60, 1);
  std::string err;
  auto script = engine::InputScript::Parse("1 press cell 3 4\n", &err);
  ASSERT_TRUE(script) << err;
  engine::Input::BeginFrame();
  script->Apply(1);
  auto c = scenes::CellToScreen(3, 4);
  EXPECT_FLOAT_EQ(engine::Input::mouseX(), c->x);
  EXPECT_FLOAT_EQ(engine::Input::mouseY(), c->y);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown());
}
