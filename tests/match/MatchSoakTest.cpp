// Many random swaps on a board with holes, layers, ice and a lock, with the
// board's invariants checked after every frame: every jewel on the board sits
// in both arrays at its own position, a jewel that has begun to leave is in
// neither, and no jewel is lost from both (a jewel on the board or leaving,
// nothing in between).
#include <gtest/gtest.h>

#include <set>

#include "MatchScene.h"

using matchtest::MatchScene;
using matchtest::Rows;
using matchtest::Show;

namespace {

std::string CheckBoard(MatchScene& s) {
  std::set<const JewelObj*> onBoard;
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      JewelObj* j = s.At(x, y);
      engine::GameObject* o = JewelSpawner::spawn->JewelGrib[x][y].get();
      if (!j) {
        if (o)
          return "an object without its component at " + std::to_string(x) + "," +
                 std::to_string(y);
        continue;
      }
      std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
      if (!s.Cell(x, y)) return "a jewel in a hole" + at;
      if (o != j->gameObject()) return "the arrays disagree" + at;
      if (j->jewel.JewelPosition != engine::Vec2(static_cast<float>(x), static_cast<float>(y)))
        return "a jewel holds another position" + at;
      if (j->isLeaving) return "a leaving jewel is still on the board" + at;
      if (!onBoard.insert(j).second) return "a jewel in two cells" + at;
    }
  std::string fault;
  s.world().ForEach<JewelObj>([&](JewelObj& j) {
    if (!fault.empty() || !j.gameObject()->inScene() || j.IsDestroyed()) return;
    if (!j.gameObject()->activeInHierarchy()) return;  // a template
    if (!j.isLeaving && !onBoard.count(&j)) fault = "a jewel neither on the board nor leaving";
  });
  return fault;
}

}  // namespace

class MatchSoak : public ::testing::TestWithParam<uint64_t> {};

TEST_P(MatchSoak, RandomSwapsKeepTheBoardConsistent) {
  Rows holes = {". . . # . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .", "# . . . . . #",
                ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . ."};
  Rows cells = {"1 1 2 0 2 1 1",  "1 15 1 1 1 15 1", "1 1 3 1 3 1 1",
                "1 1 1 25 1 1 1", "0 1 1 1 1 1 0",   "1 2 1 1 1 2 1",
                "1 1 1 14 1 1 1", "1 1 15 1 15 1 1", "1 1 1 1 1 1 1"};
  MatchScene::Options opt;
  opt.randomFill = true;
  opt.seed = GetParam();
  MatchScene s(holes, cells, opt);
  EffectSpawner::effect->isInfoShowing = true;  // the countdown stands still
  ASSERT_EQ(CheckBoard(s), "") << Show(s.Types());
  int swaps = 0;
  for (int round = 0; round < 120; ++round) {
    // a random pickable jewel and a random neighbour of it on the board
    int x = engine::Random::Range(0, 7), y = engine::Random::Range(0, 9);
    static const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    int d = engine::Random::Range(0, 4);
    int nx = x + dx[d], ny = y + dy[d];
    if (s.Pickable(x, y) && OnBoard(nx, ny) && s.Pickable(nx, ny)) {
      s.Press(x, y);
      s.Hold(nx, ny);
      s.Release();
      ++swaps;
    }
    for (int f = 0; f < 12; ++f) {
      s.Frame();
      std::string fault = CheckBoard(s);
      ASSERT_EQ(fault, "") << "round " << round << Show(s.Types());
    }
  }
  EXPECT_GT(swaps, 30);
  EXPECT_GT(s.Score(), 0);
  // left alone, the board settles full, but for the cells under the lock
  s.Frames(360);
  ASSERT_EQ(CheckBoard(s), "");
  for (int x = 0; x < kBoardWidth; ++x) {
    int lock = -1;
    for (int y = 0; y < kBoardHeight; ++y)
      if (s.Cell(x, y) && s.Cell(x, y)->cell.CellEffect == kCellEffectLock) lock = y;
    for (int y = lock + 1; y < kBoardHeight; ++y)
      if (s.Cell(x, y)) {
        EXPECT_NE(s.Type(x, y), -1) << x << "," << y << Show(s.Types());
      }
  }
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
}

INSTANTIATE_TEST_SUITE_P(MatchSeeds, MatchSoak, ::testing::Values(20261223u, 8u, 4242u));
