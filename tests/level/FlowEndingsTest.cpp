// The level flow through the real play scene, frame by frame at 60 fps: the
// first ending stands, and the restart, next and home buttons.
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

// ------------------------------------------------------------------ endings

struct Ending {
  const char* name;
  // Plain function pointers are enough because the lambdas capture nothing and reach the running
  // scene's timer through T().
  void (*first)();
  void (*second)();
  int state;
};

class FlowFirstEnding : public ::testing::TestWithParam<Ending> {};

// The first ending gets half a second before the second call arrives. The nine seconds after that
// outlast the 5 s wait for the lose panel and the 8 s wait for the win panel used by other tests,
// so a panel opened late by the second ending would show up here.
TEST_P(FlowFirstEnding, StandsAgainstALaterOne) {
  MatchScene s(matchtest::Background());
  GetParam().first();
  s.Frames(30);
  GetParam().second();
  s.Frames(9 * 60);
  EXPECT_EQ(s.gc().GameState, GetParam().state);
  // Both panels are compared with the expected state, so the right one must be open and the other
  // one closed.
  EXPECT_EQ(Shown(T().WinUI), GetParam().state == Timer::WIN);
  EXPECT_EQ(Shown(T().LoseUI), GetParam().state == Timer::LOST);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowFirstEnding,
    ::testing::Values(Ending{"LostThenWin", [] { T().TimeUp(); }, [] { T().Win(); }, Timer::LOST},
                      Ending{"WinThenLost", [] { T().Win(); }, [] { T().Lost(); }, Timer::WIN},
                      Ending{"LostThenLevelUp", [] { T().Lost(); }, [] { T().ClassicLvUp(); },
                             Timer::LOST}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FlowEndings, ABossMapWithTimeZeroIsLostAtTheFirstStepAndStaysLost) {
  // The middle field of the tail is the time, here 0. The loss is expected as soon as the scene is
  // built, before the test runs a frame.
  MatchScene s(matchtest::Background(), {}, Level(3, "\n100\t0\t1\n"));
  EXPECT_EQ(s.gc().GameState, Timer::LOST);
  s.Frames(60);
  EXPECT_EQ(s.gc().GameState, Timer::LOST);
  EXPECT_EQ(T().GameTime, 0);
}

TEST(FlowEndings, PauseDuringTheBannersOnlyClicks) {
  MatchScene s(matchtest::Background());
  T().Win();
  // 200 frames are about 3.3 s, well short of the 482 that FlowNext waits before it uses the win
  // panel.
  s.Frames(200);
  const int clicks = s.Sounds("Click");
  T().Pause();
  EXPECT_EQ(s.Sounds("Click"), clicks + 1);
  EXPECT_FALSE(Shown(T().PauseUI));
  EXPECT_EQ(s.gc().GameState, Timer::WIN);
}

// ------------------------------------------------------------------ buttons

struct RestartCase {
  int level;
  // The map's tail; in the boss case its last field, 2, is the value expected under BN after the
  // click.
  const char* tail;
  bool stored;
};

class FlowRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(FlowRestart, RestartPlaysTheLevelAgainAndABossLevelKeepsItsBoss) {
  MatchScene s(matchtest::Background(), {}, Level(GetParam().level, GetParam().tail));
  T().Pause();
  Click(s, "RestartButton");
  // the boss is stored for the new scene, which reads the key and deletes it
  EXPECT_EQ(engine::PlayerPrefs::HasKey("BN"), GetParam().stored);
  // The key is read straight after the click, before any frame runs, because by the end of the 100
  // frames below it must be gone.
  if (GetParam().stored) {
    EXPECT_EQ(PrefKeys::Get(PrefKeys::BN), 2);
  }
  s.Frames(100);
  EXPECT_EQ(PLayerInfo::MapPlayer->Level, GetParam().level);
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("BN"));
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowRestart,
                         ::testing::Values(RestartCase{4, "", false},
                                           RestartCase{6, "\n100\t270\t2\n", true}));

class FlowNext : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FlowNext, NextPointsTheMapAtTheNextLevelAndPastTheLastAtNothing) {
  // Levels divisible by three get a boss tail: 720 does, while 719 leaves a remainder of 2 and
  // gets none.
  const std::string tail = GetParam().first % 3 == 0 ? "\n100\t270\t1\n" : "";
  MatchScene s(matchtest::Background(), {}, Level(GetParam().first, tail));
  T().Win();
  s.Frames(8 * 60 + 2);
  Click(s, "NextButton");
  // The index counts from 0, so winning 719 gives 719, which is level 720. Winning 720 gives -1,
  // as no level follows.
  EXPECT_EQ(flow::StarPointMoveIndex(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowNext,
                         ::testing::Values(std::pair{719, 719}, std::pair{720, -1}));

struct HomeCase {
  int mode;
  const char* scene;
};

class FlowHome : public ::testing::TestWithParam<HomeCase> {};

TEST_P(FlowHome, HomeLeavesForTheMapInLevelModeAndTheHomeScreenInClassicMode) {
  MatchScene::Options o;
  o.mode = GetParam().mode;
  MatchScene s(matchtest::Background(), {}, o);
  T().Pause();
  Click(s, "HomeButton");
  s.Frames(2);
  EXPECT_EQ(s.world().activeScene(), GetParam().scene);
  // The action flag and the time scale are static and outlive the scene, so leaving from the pause
  // panel must reset both.
  EXPECT_FALSE(GameController::action);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowHome,
                         ::testing::Values(HomeCase{PLayerInfo::MODE_LEVEL, "MapScene"},
                                           HomeCase{PLayerInfo::MODE_CLASSIC, "HomeScene"}));

}  // namespace
