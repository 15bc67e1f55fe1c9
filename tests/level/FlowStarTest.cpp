// The level flow through the real play scene, frame by frame at 60 fps: the
// star's release, its intro and instruction, and the star's win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "level/ClassicGoal.h"
#include "level/FlowLinks.h"
#include "level/LoseUI.h"
#include "level/WatchAdBooster.h"
#include "level/WinUI.h"
#include "match/StarMove.h"
#include "progress/DataLoader.h"
#include "progress/PrefKeys.h"
#include "shell/AdController.h"
#include "shell/AdSdk.h"

namespace {

using namespace flowtest;

// ------------------------------------------------------------------ the star

TEST(FlowStar, TheLastLayerReleasesTheStarInTheTopRowItsIntroRevealsItAndTheInstructionPauses) {
  // the top row has cells only at x 2 and 4; (0,0) carries the last layer
  const Rows b = Jewels({
      "##-#-##",
      "~",
      "--0----",
      "00-----",
  });
  Rows cells = PlainCellsOf(b);
  Put(cells, 0, 0, "2");
  MatchScene s(b, cells);
  ASSERT_EQ(s.gc().CellNotEmpty, 1);
  s.Drag(2, 1, 2, 0);
  ASSERT_GE(s.FramesUntil([&] { return bool(s.gc().JewelStar); }, 200), 0);
  JewelObj* star = s.gc().JewelStar.get();
  const int x = static_cast<int>(star->jewel.JewelPosition.x);
  EXPECT_TRUE(x == 2 || x == 4) << x;
  EXPECT_EQ(star->jewel.JewelPosition.y, 8);
  EXPECT_FALSE(star->gameObject()->child(0)->activeSelf()) << "hidden until the intro ends";
  engine::Ref<engine::GameObject> intro(JewelSpawner::spawn->StarEffect.get());
  ASSERT_TRUE(Shown(intro));
  s.Frames(59);
  // the first second it heads for the board's origin at 6 and 8 units a second
  EXPECT_LT(intro->localPosition.y, 8 - 5);
  const int reveal = s.FramesUntil([&] { return star->gameObject()->child(0)->activeSelf(); }, 100);
  EXPECT_NEAR(59 + reveal, 105, 2) << "revealed 1.75 s after the intro began: " << reveal;
  s.Frame();
  EXPECT_FALSE(intro);
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  // the star pops in, and the instruction opens at the end of that
  EXPECT_NEAR(s.FramesUntil([] { return Shown(T().Instruction); }, 60), 18, 2);
  EXPECT_EQ(s.gc().GameState, Timer::PAUSE);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_NE(scenes::DumpFlow().find("Panel instruction\n"), std::string::npos);
  T().Pause();  // does nothing over the instruction
  EXPECT_FALSE(Shown(T().PauseUI));
  BackKey(s);  // the back key closes it
  EXPECT_FALSE(Shown(T().Instruction));
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(Shown(T().NoSelect));
}

TEST(FlowStar, AStarPlacedOnTheOnlyCellOfItsColumnWinsAtOnce) {
  // the top row's one cell (3,8) has no cell below it: the star can never
  // fall, so it stands on the lowest cell of its column as it is placed
  const Rows b = Jewels({
      "###-###",
      "---#---",
      "---#---",
      "---#---",
      "---#---",
      "---#---",
      "---#---",
      "--0#---",
      "00-#---",
  });
  Rows cells = PlainCellsOf(b);
  Put(cells, 0, 0, "2");
  MatchScene s(b, cells);
  ASSERT_EQ(s.gc().CellNotEmpty, 1);
  s.Drag(2, 1, 2, 0);
  ASSERT_GE(s.FramesUntil([&] { return s.gc().GameState == Timer::WIN; }, 300), 0)
      << "the level never ended";
}

TEST(FlowStar, TheInstructionsCloseButtonResumesPlay) {
  MatchScene s(matchtest::Background());
  JewelSpawner::spawn->SpawnStar({3, 8});
  ASSERT_GE(s.FramesUntil([] { return Shown(T().Instruction); }, 200), 0);
  Click(s, "CloseInstructionButton");
  EXPECT_FALSE(Shown(T().Instruction));
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(FlowStar, TheIntroSkipsQuietlyWhenTheStarIsAlreadyGone) {
  Rows b = matchtest::Background();
  MatchScene s(b);
  JewelSpawner::spawn->SpawnStar({3, 0});
  s.gc().WinChecker();  // on the bottom cell: won, the star leaves
  ASSERT_EQ(s.gc().GameState, Timer::WIN);
  s.Frames(120);
  EXPECT_FALSE(JewelSpawner::spawn->StarEffect) << "the intro ended";
  EXPECT_FALSE(Shown(T().Instruction)) << "no instruction over a won level";
}

struct StarColumn {
  const char* name;
  bool bottomCell;  // (3,0) exists
  int state;
};

class FlowStarColumn : public ::testing::TestWithParam<StarColumn> {};

TEST_P(FlowStarColumn, TheStarWinsOnTheLowestCellOfItsColumn) {
  // star at (3,2); a swap at (3,1)-(4,1) clears 0 0 0 in row 1 at x 1 to 3
  Rows b = Jewels({
      "---*---",
      "-0010--",
      "-------",
  });
  if (!GetParam().bottomCell) Put(b, 3, 0, "#");
  MatchScene s(b);
  s.Drag(4, 1, 3, 1);
  s.Frames(90);
  EXPECT_EQ(s.gc().GameState, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowStarColumn,
                         ::testing::Values(StarColumn{"BottomCellMissing", false, Timer::WIN},
                                           StarColumn{"BottomCellThere", true, Timer::PLAYING}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FlowStar, AStarSwappedDownWhileItsPartnerMakesALineWinsAndThatLineScoresNothing) {
  MatchScene s(Jewels({
      "--0*0--",
      "---0---",
  }));
  s.Drag(3, 1, 3, 0);
  EXPECT_EQ(s.gc().GameState, Timer::WIN);
  s.Frames(60);
  EXPECT_EQ(s.Score(), 0);
}

TEST(FlowStar, ANewSpecialJewelNeverTakesTheStarsCell) {
  MatchScene s(matchtest::Background());
  JewelSpawner::spawn->SpawnStar({3, 4});
  engine::LogCapture log;
  EXPECT_EQ(JewelSpawner::spawn->SpawnJewelPower(2, 1, {3, 4, 0}), nullptr);
  EXPECT_EQ(s.Type(3, 4), 99);
  EXPECT_TRUE(log.ContainsPrefix("Special jewel skipped: the star holds its cell"));
}

}  // namespace
