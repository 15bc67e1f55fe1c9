// A rewarded video in a running level, on the house ads: the offer and the
// card hold the countdown, the watched video grants its booster once, the
// return from the card is the game's own (no interstitial) and the ad
// layer's flags clear three seconds later.
#include <gtest/gtest.h>

#include <memory>

#include "../match/MatchScene.h"
#include "shell/AdController.h"
#include "shell/HouseAds.h"

namespace {

struct HouseAds {
  HouseAds() { ads::SetProvider(std::make_unique<ads::HouseAdProvider>()); }
  ~HouseAds() { ads::SetProvider(nullptr); }
};

TEST(RewardFlowTest, AWatchedVideoGrantsItsBoosterOnceAndTheFlagsClearThreeSecondsAfter) {
  HouseAds house;
  matchtest::MatchScene s(matchtest::Background());
  ASSERT_TRUE(AdController::controller);
  ASSERT_TRUE(Timer::timer);
  auto* ad = AdController::controller.get();
  auto* gc = GameController::action.get();
  s.Frames(2);  // the video loads
  ASSERT_TRUE(ad->rewardBasedVideo && ad->rewardBasedVideo->IsLoaded());

  engine::LogCapture log;
  Timer::timer->ShowWatchVideoPopup(1);
  EXPECT_TRUE(ad->isRewardAd);
  const int before = Timer::timer->GameTime;
  Timer::timer->ShowRewardAd(1);
  auto cardUp = [&] { return s.world().FindObject("HouseRewardedVideo") != nullptr; };
  ASSERT_TRUE(cardUp());
  const int rewardAt = s.FramesUntil([&] { return gc->isMultiColorAvailable; }, 400);
  EXPECT_NEAR(rewardAt, 5 * 60, 2) << "the reward comes at the end of the countdown";
  EXPECT_EQ(Timer::timer->GameTime, before) << "held while the offer and the video ran";
  ASSERT_GE(s.FramesUntil([&] { return !cardUp(); }, 200), 0);
  s.Frames(1);
  EXPECT_TRUE(log.Contains("GameResumed in if returns")) << "the return from the video is ours";
  EXPECT_FALSE(
      log.Contains("Interstitial Ad is not loaded/failed to load so directly call event "));
  EXPECT_TRUE(ad->isRewardAd) << "set again when the video closed";
  EXPECT_EQ(log.Count("call Event for extra time "), 1);

  // The ad layer's flag clears 3 s after the return; the countdown holds
  // while it is set.
  s.Frames(3 * 60 - 2);
  EXPECT_TRUE(ad->isRewardAd);
  EXPECT_EQ(Timer::timer->GameTime, before) << "held until the flag clears";
  s.Frames(3);
  EXPECT_FALSE(ad->isRewardAd);
  s.Frames(2 * 60);
  EXPECT_LT(Timer::timer->GameTime, before) << "the countdown runs again";

  // A video for the extra time adds 5 seconds, once.
  const int t = Timer::timer->GameTime;
  ad->showRewardVideo(0);
  ASSERT_GE(s.FramesUntil([&] { return !cardUp(); }, 500), 0);
  EXPECT_EQ(Timer::timer->GameTime, t + 5);
  EXPECT_EQ(log.Count("call Event for extra time "), 2);
}

}  // namespace
