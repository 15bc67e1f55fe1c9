// The pause and result panels: they appear when the level pauses or ends and
// their buttons go on (resume, play again, next level).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../match/MatchScene.h"
#include "../support/ClickButton.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "level/FlowLinks.h"

namespace {

using matchtest::MatchScene;

// Clicks the button named `name` (pressed and released over it).
void Click(MatchScene& s, const char* name) {
  testutil::ClickButton(s.world(), name);
}

bool Shown(const engine::Ref<engine::GameObject>& o) {
  return o && o->activeInHierarchy();
}

TEST(ResultPanels, TheBackKeyPausesAndTheResumeButtonPlaysOn) {
  MatchScene s(matchtest::Background());
  engine::Input::BeginFrame();
  engine::Input::KeyDown(engine::Key::Escape);
  s.world().Step(MatchScene::kStep);
  engine::Input::KeyUp(engine::Key::Escape);
  ASSERT_EQ(s.gc().GameState, Timer::PAUSE);
  EXPECT_TRUE(Shown(Timer::timer->PauseUI));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  s.Frames(30);  // the panel's buttons work while time stands still
  Click(s, "ResumeButton");
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  EXPECT_FALSE(Shown(Timer::timer->PauseUI));
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(ResultPanels, TimeUpShowsTheLosePanelAndTryAgainReloadsTheSameLevel) {
  MatchScene s(matchtest::Background());
  engine::Ref<GameController> before(GameController::action.get());
  Timer::timer->TimeUp();
  s.Frames(5 * 60 - 1);
  EXPECT_FALSE(Shown(Timer::timer->LoseUI));
  s.Frames(2);
  ASSERT_TRUE(Shown(Timer::timer->LoseUI));
  Click(s, "RestartButton");
  s.Frames(1);
  EXPECT_FALSE(before);  // the old scene is gone
  ASSERT_TRUE(GameController::action);
  EXPECT_EQ(PLayerInfo::MapPlayer->Level, 4);
  s.Frames(100);
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  EXPECT_EQ(Timer::timer->GameTime, 270 - 1);  // a fresh countdown
}

TEST(ResultPanels, NextGoesToTheMapWithTheMarkerSetToMoveOn) {
  MatchScene s(matchtest::Background());
  Timer::timer->Win();
  s.Frames(8 * 60 + 1);
  ASSERT_TRUE(Shown(Timer::timer->WinUI));
  Click(s, "NextButton");
  s.Frames(2);
  EXPECT_EQ(s.world().activeScene(), "MapScene");
  EXPECT_FALSE(GameController::action);
  EXPECT_EQ(flow::StarPointMoveIndex(), 4);  // the marker moves on from level 4
}

}  // namespace
