// The play scene's start: the board build, the first-level popup with the
// input blocker, the countdown and the share texts, 1.5 s after the start.
#include <gtest/gtest.h>

#include "MatchScene.h"
#include "engine/Application.h"

using matchtest::Background;
using matchtest::MatchScene;

namespace {
MatchScene::Options At(int level, int settle) {
  MatchScene::Options o;
  o.level = level;
  o.settle = settle;
  return o;
}
}  // namespace

TEST(MatchStart, LevelStartsPlaying1Point5SecondsAfterTheSceneWithTheShareTexts) {
  const std::string product = engine::Application::productName();
  const std::string id = engine::Application::identifier();
  engine::Application::SetIdentity("Pelmora", "com.pelmora.game");
  MatchScene s(Background(), {}, At(4, 90));  // the first frame is at 1/60 s
  EXPECT_EQ(s.gc().subject, "Pelmora match3!") << "not before 1.5 s";
  EXPECT_EQ(s.gc().gameLink, "Download the game on play store at ");
  EXPECT_NE(s.Type(3, 4), -1) << "the board is filled by then";
  s.Frame();  // 1.5 s
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  EXPECT_FALSE(s.gc().FirstLevelPopup->activeSelf());
  EXPECT_FALSE(Timer::timer->NoSelect->activeSelf());
  EXPECT_TRUE(Timer::timer->TimerRoutine) << "the countdown runs";
  EXPECT_EQ(s.gc().subject, "Pelmora");
  EXPECT_EQ(s.gc().shareText, "Play with me with new free game Pelmora");
  EXPECT_EQ(s.gc().Sharelink, std::string(GameController::kStorePrefix) + "com.pelmora.game");
  EXPECT_EQ(s.gc().gameLink, "Download the game on play store at  " + s.gc().Sharelink);
  engine::Application::SetIdentity(product, id);
}

class MatchFirstLevels : public ::testing::TestWithParam<int> {};

TEST_P(MatchFirstLevels, PopupHoldsTheBoardAndTheCountdownUntilItIsClosed) {
  MatchScene s(Background(), {}, At(GetParam(), 100));
  EXPECT_TRUE(s.gc().FirstLevelPopup->activeSelf());
  EXPECT_TRUE(Timer::timer->NoSelect->activeSelf());
  EXPECT_TRUE(EffectSpawner::effect->isInfoShowing);
  s.Press(3, 4);  // the close tap selects nothing
  s.Release();
  EXPECT_FALSE(s.gc().Pointer);
  EXPECT_FALSE(s.gc().FirstLevelPopup->activeSelf());
  EXPECT_FALSE(Timer::timer->NoSelect->activeSelf());
  EXPECT_FALSE(EffectSpawner::effect->isInfoShowing);
  s.Press(3, 4);  // and now the board takes touches
  s.Release();
  EXPECT_EQ(s.gc().Pointer.get(), s.At(3, 4)->gameObject());
}

INSTANTIATE_TEST_SUITE_P(MatchLevels, MatchFirstLevels, ::testing::Values(1, 2));

class MatchClassicStart : public ::testing::TestWithParam<int> {};

// Classic mode keeps its level in the same record: its first levels open
// straight into play, with no popup teaching level mode.
TEST_P(MatchClassicStart, OpensPlayingWithoutTheFirstLevelPopup) {
  MatchScene::Options o = At(GetParam(), 100);
  o.mode = PLayerInfo::MODE_CLASSIC;
  MatchScene s(Background(), {}, o);
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  EXPECT_FALSE(s.gc().FirstLevelPopup->activeSelf());
  EXPECT_FALSE(Timer::timer->NoSelect->activeSelf());
  EXPECT_FALSE(EffectSpawner::effect->isInfoShowing);
  s.Press(3, 4);
  s.Release();
  EXPECT_EQ(s.gc().Pointer.get(), s.At(3, 4)->gameObject()) << "the board takes touches at once";
}

INSTANTIATE_TEST_SUITE_P(MatchLevels, MatchClassicStart, ::testing::Values(1, 2));
