// Boosters on the real play scene, headless at 60 fps with scripted touches:
// the reward offers of the booster buttons, and the buttons once the level ends.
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

// ----------------------------------------------------------- offers and ends

struct OfferCase {
  const char* button;
  // GoogleTest finds this through argument-dependent lookup, so a failing case prints its button
  // name instead of the struct's raw bytes.
  friend void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.button; }
  // Expected value of whichBoosterType while the offer is open, e.g. 2 for RawBooster.
  int offer;
  const char* line;
};

class BoosterOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(BoosterOffer, AButtonWithoutItsBoosterOpensItsOfferButNotWhilePaused) {
  const OfferCase& c = GetParam();
  BoosterScene s(Background());
  // Capture starts before the tap, because the expected line is logged while the press is handled.
  engine::LogCapture log;
  s.Tap(c.button);
  EXPECT_EQ(s.gc().currentBooster, Booster::None);
  EXPECT_FALSE(s.OverlayShown());
  ASSERT_TRUE(Timer::timer->watchAdUI->activeSelf());
  EXPECT_EQ(Timer::timer->watchAdBooster->whichBoosterType, c.offer);
  EXPECT_TRUE(log.Contains(c.line));
  EXPECT_TRUE(Timer::timer->NoSelect->activeSelf()) << "the board waits behind the offer";
  // The offer has to be closed here, or the check after the paused press could not tell a new
  // offer from this one.
  Timer::timer->HideWatchVid();
  ASSERT_FALSE(Timer::timer->watchAdUI->activeSelf());

  // paused, the same press opens nothing
  Timer::timer->Pause();
  s.Frame();
  // The first press already logged this line, so without clearing, the check below would find the
  // old entry.
  log.Clear();
  // Sends the button's own operation straight to the game controller, with no touch involved, so
  // it is the handler itself that has to refuse while paused.
  s.gc().OnMessage(s.Obj(c.button)->GetComponent<engine::Button>()->operation);
  EXPECT_FALSE(Timer::timer->watchAdUI->activeSelf());
  EXPECT_FALSE(log.Contains(c.line));
  Timer::timer->Resume();
}

INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterOffer,
    ::testing::Values(OfferCase{"MultiColorBooster", 1, "multicolor Booster Selected"},
                      OfferCase{"RawBooster", 2, "raw destroy Booster Selected"},
                      OfferCase{"ExtraTimeBooster", 0, "Extra Time booster "}),
    [](const auto& p) { return std::string(p.param.button); });

struct RewardCase {
  const char* button;
  friend void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.button; }
  // Raised as the payload of onVideoCompleted, so it selects which booster the video grants: 1
  // leads to MultiColor, 2 to Raw.
  int offer;
  Booster armed;
};

class BoosterReward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(BoosterReward, AWatchedVideoMakesTheBoosterAvailableWithItsArrow) {
  const RewardCase& c = GetParam();
  BoosterScene s(Background());
  s.Tap(c.button);
  ASSERT_TRUE(Timer::timer->watchAdUI->activeSelf());
  // Pins the arrow as hidden before the grant, so that its showing afterwards is down to the
  // completed video.
  EXPECT_FALSE(s.ArrowShown(c.button));
  // the rewarded video's completion, as the ad controller reports it
  AdController::onVideoCompleted.Raise(c.offer);
  EXPECT_FALSE(Timer::timer->watchAdUI->activeSelf());
  EXPECT_TRUE(s.ArrowShown(c.button));
  EXPECT_EQ(s.gc().currentBooster, Booster::None) << "granted, not armed";
  s.Frame();
  // the next press arms it
  s.Tap(c.button);
  EXPECT_EQ(s.gc().currentBooster, c.armed);
  EXPECT_TRUE(s.OverlayShown());
  EXPECT_FALSE(s.ArrowShown(c.button));
  EXPECT_FALSE(Timer::timer->watchAdUI->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Boosters, BoosterReward,
                         ::testing::Values(RewardCase{"MultiColorBooster", 1, Booster::MultiColor},
                                           RewardCase{"RawBooster", 2, Booster::Raw}),
                         [](const auto& p) { return std::string(p.param.button); });

TEST(BoosterLevelEnd, ButtonsDoNothingOnceTheLevelIsWonAndTheOverlayGoes) {
  BoosterScene s(Background());
  // With both boosters in stock, the tap below arms Raw and shows the overlay rather than opening
  // an offer.
  s.gc().isMultiColorAvailable = true;
  s.gc().isRawAvailable = true;
  s.Tap("RawBooster");
  ASSERT_TRUE(s.OverlayShown());
  Timer::timer->Win();
  s.Frame();
  EXPECT_FALSE(s.OverlayShown()) << "no tap can apply the booster any more";
  // Raw was armed above; resetting it by hand means the None check below fails only if one of the
  // Enable calls arms something.
  s.gc().currentBooster = Booster::None;
  s.gc().EnableMultiColor();
  // Covers both ways a press can go: multicolor is in stock and could be armed, while raw is now
  // missing and could open its offer.
  s.gc().isRawAvailable = false;
  s.gc().EnableRawBooster();
  s.gc().EnableExtraTimeBooster();
  EXPECT_EQ(s.gc().currentBooster, Booster::None);
  EXPECT_TRUE(s.gc().isMultiColorAvailable) << "a won level does not use the booster up";
  EXPECT_EQ(PrefKeys::Get(PrefKeys::MULTI_BOOSTER), 0);
  EXPECT_FALSE(Timer::timer->watchAdUI->activeSelf()) << "nor an offer";
}
