// The level flow through the real play scene, frame by frame at 60 fps: the
// reward offers, and their videos through the ad layer.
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

// ------------------------------------------------------------------ offers

struct OfferCase {
  // The reward's number: 0 adds time, 1 makes the multi-colour booster available, 2 the raw one.
  int offer;
  const char* main;
  const char* description;
  // Whether the popup shows its time text, which only the time offer does.
  bool timeLine;
};

class FlowOffer : public ::testing::TestWithParam<OfferCase> {};

// The completed-video event is raised by hand, so this covers the popup and the grant without
// playing a video. FlowOfferAds below goes through the button and a provider.
TEST_P(FlowOffer, OpensWithItsTextsAndTheRewardIsGranted) {
  MatchScene s(matchtest::Background());
  const int before = T().GameTime;
  T().ShowWatchVideoPopup(GetParam().offer);
  ASSERT_TRUE(Shown(T().watchAdUI));
  auto* offer = T().watchAdBooster.get();
  EXPECT_EQ(offer->whichBoosterType, GetParam().offer);
  EXPECT_EQ(offer->MainText->text, GetParam().main);
  EXPECT_EQ(offer->DescriptionText->text, GetParam().description);
  EXPECT_EQ(Shown(offer->TimeText->gameObject()), GetParam().timeLine);
  EXPECT_TRUE(Shown(T().NoSelect));
  EXPECT_TRUE(flow::IsRewardAd());
  // modal: a drag on the board picks nothing
  s.Press(2, 1);
  EXPECT_FALSE(s.gc().Pointer);
  s.Release();
  AdController::onVideoCompleted.Raise(GetParam().offer);
  s.Frames(1);
  switch (GetParam().offer) {
    case 0:
      EXPECT_EQ(T().GameTime, before + 5);
      EXPECT_TRUE(Shown(T().watchAdUI)) << "stays open for another video";
      // Just over a second passes and the popup's time still reads five more than at the start, so
      // the countdown is held while the offer is open.
      s.Frames(61);
      EXPECT_EQ(T().watchAdTimeText->text, Timer::FormatTime(before + 5));
      // The time offer has to be closed by hand before the shared checks below the switch; the two
      // booster offers close themselves on the reward.
      Click(s, "CloseOfferButton");
      break;
    case 1:
      EXPECT_TRUE(s.gc().isMultiColorAvailable);
      EXPECT_FALSE(Shown(T().watchAdUI));
      break;
    case 2:
      EXPECT_TRUE(s.gc().isRawAvailable);
      EXPECT_FALSE(Shown(T().watchAdUI));
      break;
  }
  // 4 is what the type returns to once no offer is open; it lies outside the offers 0 to 2.
  EXPECT_EQ(offer->whichBoosterType, 4);
  EXPECT_FALSE(flow::IsRewardAd());
  EXPECT_FALSE(Shown(T().NoSelect));
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowOffer,
                         ::testing::Values(OfferCase{0, "Current time left",
                                                     "watch ad for more time?", true},
                                           OfferCase{1, "watch ad for Booster?", "", false},
                                           OfferCase{2, "watch ad for Booster?", "", false}));

// Three rewards of 5 take 268 to 283, so the sum is not capped at 270, and the offer accepts
// rewards repeatedly without being reopened.
TEST(FlowOffer, ExtraTimeGoesPast270AndEveryVideoAddsFive) {
  MatchScene s(matchtest::Background());
  T().GameTime = 268;
  T().ShowWatchVideoPopup(0);
  for (int i = 0; i < 3; ++i) T().BoosterReward(0);
  EXPECT_EQ(T().GameTime, 283);
}

// Each obstacle is removed before the next is set up, so every refusal has a single cause. The
// loss comes last because an ending stands.
TEST(FlowOffer, NoOfferOpensWhilePausedWithABoosterArmedOrOnceTheLevelIsOver) {
  MatchScene s(matchtest::Background());
  T().Pause();
  T().ShowWatchVideoPopup(1);
  EXPECT_FALSE(Shown(T().watchAdUI));
  T().Resume();
  s.gc().currentBooster = GameController::BoosterType::Raw;
  T().ShowWatchVideoPopup(1);
  EXPECT_FALSE(Shown(T().watchAdUI));
  s.gc().currentBooster = GameController::BoosterType::None;
  T().TimeUp();
  T().ShowWatchVideoPopup(1);
  EXPECT_FALSE(Shown(T().watchAdUI));
  T().BoosterReward(1);  // a video that ends after the loss grants nothing
  EXPECT_FALSE(s.gc().isMultiColorAvailable);
}

TEST(FlowOffer, AnOfferOpenWhenTheLevelEndsGoesWithIt) {
  MatchScene s(matchtest::Background());
  T().ShowWatchVideoPopup(0);
  T().Win();  // a boss hit landing while the offer is open
  EXPECT_FALSE(Shown(T().watchAdUI));
  EXPECT_FALSE(flow::IsRewardAd());
  EXPECT_EQ(T().watchAdBooster->whichBoosterType, 4);
  // The offer is gone but the board stays blocked, unlike after an offer closed during play,
  // because the level is over.
  EXPECT_TRUE(Shown(T().NoSelect));
}

// The pause and the offer both block the board. Resuming must not lift the block while the offer
// is still open; closing the offer does.
TEST(FlowOffer, AnOfferOpenAcrossAPauseKeepsTheBoardBlocked) {
  MatchScene s(matchtest::Background());
  T().ShowWatchVideoPopup(2);
  T().Pause();
  T().Resume();
  EXPECT_TRUE(Shown(T().NoSelect));
  T().HideWatchVid();
  EXPECT_FALSE(Shown(T().NoSelect));
}

}  // namespace

// ------------------------------------------------------------ offers and the ad layer

struct AdFlow {
  const char* provider;
  int offer;
  bool granted;
};

class FlowOfferAds : public ::testing::TestWithParam<AdFlow> {
 protected:
  // The provider is set before the test body builds its scene, and cleared after the body's scene
  // is destroyed, so the choice does not carry over into other tests.
  void SetUp() override { ads::SetProvider(ads::MakeProvider(GetParam().provider)); }
  void TearDown() override { ads::SetProvider(nullptr); }
};

TEST_P(FlowOfferAds, TheWatchButtonPlaysTheVideoAndTheRewardArrivesThroughTheAdLayer) {
  MatchScene s(matchtest::Background());
  ASSERT_TRUE(AdController::controller);
  s.Frames(5);  // the video has loaded, or failed to
  const int before = T().GameTime;
  T().ShowWatchVideoPopup(GetParam().offer);
  Click(s, "WatchButton");
  // Ten seconds are twice the house video's countdown, which leaves time for it to close and for
  // the reward to arrive.
  s.Frames(10 * 60);  // the house video counts down 5 s and closes itself
  // The exact comparison works only because the clock stands still while the time offer is open;
  // ten seconds of play would otherwise have lowered it. Only case 0 reads this value.
  const bool timeAdded = T().GameTime == before + 5;
  const bool multi = s.gc().isMultiColorAvailable, row = s.gc().isRawAvailable;
  switch (GetParam().offer) {
    case 0:
      EXPECT_EQ(timeAdded, GetParam().granted);
      EXPECT_TRUE(Shown(T().watchAdUI)) << "the time offer stays open";
      EXPECT_EQ(T().GameTime, GetParam().granted ? before + 5 : before) << "and holds the clock";
      break;
    case 1:
      EXPECT_EQ(multi, GetParam().granted);
      EXPECT_FALSE(row);
      // A granted booster closes the popup, while a failed video leaves it open. The other booster
      // must stay unavailable either way.
      EXPECT_EQ(Shown(T().watchAdUI), !GetParam().granted);
      break;
    case 2:
      EXPECT_EQ(row, GetParam().granted);
      EXPECT_FALSE(multi);
      EXPECT_EQ(Shown(T().watchAdUI), !GetParam().granted);
      break;
  }
  // Still open here are the time offer, granted or not, and the booster offers whose video failed.
  // A granted booster has already closed its popup, so there is no button to click.
  if (Shown(T().watchAdUI)) Click(s, "CloseOfferButton");
  const int held = T().GameTime;
  // Two seconds and a frame are enough for the countdown to drop, and the check asks only for a
  // lower value, not an exact one.
  s.Frames(2 * 60 + 1);
  EXPECT_LT(T().GameTime, held) << "the countdown runs again once the popup is closed";
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowOfferAds,
                         ::testing::Values(AdFlow{"house", 0, true}, AdFlow{"house", 1, true},
                                           AdFlow{"house", 2, true}, AdFlow{"fail", 0, false},
                                           AdFlow{"fail", 1, false}, AdFlow{"fail", 2, false}),
                         [](const auto& p) {
                           // Provider and offer number together make each case's name unique, such
                           // as house0 or fail2.
                           return std::string(p.param.provider) + std::to_string(p.param.offer);
                         });
