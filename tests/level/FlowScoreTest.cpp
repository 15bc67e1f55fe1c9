// The level flow through the real play scene, frame by frame at 60 fps: score,
// combo and energy, the countdown and what holds it.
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

// ------------------------------------------------------------ score and energy

TEST(FlowScore, ALineOfThreeScores30AndItsCascadeInsideTheComboWindow20AJewel) {
  // Row 0 reads 0 0 1 1 with a 0 above the 1: the drag clears 0 0 0 and the
  // jewels that fall in read 1 1 1 at x 1 to 3.
  MatchScene s(Jewels({
      "-10----",
      "0011---",
  }));
  s.Drag(2, 1, 2, 0);
  s.Frames(20);
  EXPECT_EQ(s.Score(), 30) << "after 2 quiet seconds every jewel scores 10";
  EXPECT_EQ(EffectSpawner::effect->ScoreText, "30");
  s.Frames(120);
  EXPECT_EQ(s.Score(), 30 + 3 * 20) << "the cascade is the second group of the combo";
  EXPECT_EQ(EffectSpawner::effect->Score->text, "90");
}

TEST(FlowScore, EnergyIsThreeThenSixTwentyFirstsAndTheBarShowsIt) {
  // two lines far apart: the bottom left one, and one in the top row on the right
  MatchScene s(TwoLinesFarApart());
  s.Drag(2, 1, 2, 0);
  s.Frames(60);
  EXPECT_NEAR(EffectSpawner::effect->EnergyFill, 3.0f / 21, 1e-4);
  EXPECT_NEAR(EffectSpawner::effect->EnergyBar->fillAmount, 3.0f / 21, 1e-4);
  s.Drag(6, 7, 6, 8);
  s.Frames(60);
  EXPECT_NEAR(EffectSpawner::effect->EnergyFill, 6.0f / 21, 1e-4);
  EXPECT_NEAR(EffectSpawner::effect->EnergyBar->fillAmount, 6.0f / 21, 1e-4);
  EXPECT_NE(scenes::DumpFlow().find("Energy 0.285714\n"), std::string::npos) << scenes::DumpFlow();
}

// ------------------------------------------------------------------ countdown

TEST(FlowCountdown, ShowsFourTwentyNineAtOnceZeroForASecondThenTheLosePanelFiveSecondsOn) {
  MatchScene::Options o;
  o.settle = 91;  // the countdown's first step ran in frame 90 (1.5 s)
  MatchScene s(matchtest::Background(), {}, o);
  EXPECT_EQ(TimeShown(), "4:29");
  EXPECT_EQ(T().watchAdTimeText->text, "4:29");
  T().GameTime = 2;
  int toZero = s.FramesUntil([] { return TimeShown() == "0:00"; }, 200);
  ASSERT_GE(toZero, 0);
  int toLost = s.FramesUntil([&] { return s.gc().GameState == Timer::LOST; }, 200);
  EXPECT_EQ(toLost, 60) << "0:00 shows for one second";
  EXPECT_TRUE(Shown(T().LoseAnimationUI));
  EXPECT_TRUE(Shown(T().StarsUILose));
  EXPECT_FALSE(Shown(T().timerText->gameObject()));
  s.Frames(299);
  EXPECT_FALSE(Shown(T().LoseUI));
  s.Frames(2);
  EXPECT_TRUE(Shown(T().LoseUI));
  EXPECT_NE(scenes::DumpFlow().find("Panel lose\n"), std::string::npos);
  // the panel takes the banner's place: no ribbon ends stick out at its sides
  EXPECT_FALSE(Shown(T().LoseAnimationUI));
  EXPECT_FALSE(Shown(T().StarsUILose));
}

struct Hold {
  const char* name;
  void (*on)(MatchScene&);
  void (*off)(MatchScene&);
};

class FlowCountdownHold : public ::testing::TestWithParam<Hold> {};

TEST_P(FlowCountdownHold, TheTimeStandsWhileHeldAndCountsOnAfterwards) {
  MatchScene s(matchtest::Background());
  GetParam().on(s);
  const int held = T().GameTime;
  s.Frames(5 * 60);
  EXPECT_EQ(T().GameTime, held);
  EXPECT_EQ(TimeShown(), Timer::FormatTime(held));
  GetParam().off(s);
  s.Frames(2 * 60 + 1);
  EXPECT_LT(T().GameTime, held);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowCountdownHold,
    ::testing::Values(
        Hold{"InfoPopup", [](MatchScene&) { EffectSpawner::effect->isInfoShowing = true; },
             [](MatchScene&) { EffectSpawner::effect->isInfoShowing = false; }},
        Hold{"Paused", [](MatchScene&) { T().Pause(); }, [](MatchScene&) { T().Resume(); }},
        Hold{"Offer",
             [](MatchScene&) {
               T().ShowWatchVideoPopup(0);
               ASSERT_TRUE(Shown(T().watchAdUI));
             },
             [](MatchScene& s) { Click(s, "CloseOfferButton"); }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
