// The ad controller on the scripted ad layer: every operation's branches and
// log lines, the handlers, the rewarded flow, the main-thread hand-over and
// the return-to-app rule. Frames run at a fixed 1/60 s.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "progress/PLayerInfo.h"
#include "progress/Player.h"
#include "shell/AdController.h"
#include "shell/AdLink.h"
#include "shell/AdTestDouble.h"
#include "shell/ButtonActionController.h"
#include "shell/ShellSettings.h"

namespace {

// Drives the ad controller against a scripted ad layer that records requests as text lines and
// lets a test raise ad events by hand. A raised event is queued, whichever thread it came from,
// and its handler runs during the next world step, so tests raise, step one frame and then look at
// flags, log lines and recorded calls. Set-up installs the provider before the controller exists,
// and tear-down removes them in the reverse order. The reward event and the controller's own
// pointer are static, so they are cleared between tests.
constexpr float kStep = 1.0f / 60;

// The provider belongs to the ad layer after SetUp; sdk only borrows it and is valid until another
// provider is set. TearDown destroys the controller that ad points to, so a test that replaces the
// controller must update ad.
class AdControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto p = std::make_unique<ads::ScriptedAdProvider>();
    sdk = p.get();
    ads::SetProvider(std::move(p));
    // Subscribers left by another test would otherwise receive this test's rewards.
    AdController::onVideoCompleted.Clear();
    ad = world.CreateObject("AdController")->AddComponent<AdController>();
    Frames(1);  // Start: the interstitial and the video are asked for
    // What the start did is set aside and the records emptied, so counts in the tests begin at
    // zero.
    startCalls = sdk->calls;
    startLog = log.lines();
    log.Clear();
    sdk->calls.clear();
  }
  void TearDown() override {
    AdController::onVideoCompleted.Clear();
    // The controller outlives scene changes, so it is destroyed by hand, and before the provider
    // it uses is taken away.
    world.DestroyImmediate(ad->gameObject());
    EXPECT_FALSE(AdLink::Exists());
    ads::SetProvider(nullptr);
  }
  // Each step is 1/60 s, so 60 frames make one second of game time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }
  // The interstitial and the video report loaded (handlers run next frame).
  void LoadAll() {
    sdk->lastInterstitial()->RaiseLoaded();
    ads::RewardBasedVideoAd::Instance().RaiseLoaded();
    // This frame uses up the two loaded events, so that clearing the log also removes their lines.
    Frames(1);
    log.Clear();
    sdk->calls.clear();
  }

  engine::World world;
  engine::LogCapture log;
  ads::ScriptedAdProvider* sdk = nullptr;
  AdController* ad = nullptr;
  std::vector<std::string> startCalls, startLog;
};

TEST_F(AdControllerTest, StartAsksForAnInterstitialThenARewardedVideo) {
  EXPECT_EQ(AdController::controller.get(), ad);
  EXPECT_EQ(startCalls, (std::vector<std::string>{"LoadInterstitial",
                                                  std::string("LoadRewardedVideo ") +
                                                      shell::settings::kRewardedVideoUnit}));
  EXPECT_EQ(startLog, (std::vector<std::string>{std::string("Adunit rbuildRewardVideoewo - ") +
                                                shell::settings::kRewardedVideoUnit}));
  EXPECT_TRUE(ad->rewardBasedEventHandlersSet);
  EXPECT_EQ(ad->currentBooster, 4);
  EXPECT_TRUE(ad->admobOn);
  EXPECT_FALSE(ad->isIntrShowing || ad->isRewardAd || ad->onShareTouch);
}

TEST_F(AdControllerTest, ALaterCopyDestroysItselfAndTheFirstLastsAcrossScenes) {
  engine::World::RegisterScene("AdTestEmpty", [](engine::World&) {});
  // Ref turns false once its object is destroyed, where a plain pointer would dangle.
  engine::Ref<engine::GameObject> copy = world.CreateObject("AdController");
  copy->AddComponent<AdController>();
  Frames(1);
  EXPECT_EQ(AdController::controller.get(), ad);
  EXPECT_FALSE(copy);
  // The empty scene creates no controller, so one found afterwards is the old one.
  world.LoadSceneNow("AdTestEmpty");
  ASSERT_TRUE(AdController::controller);
  EXPECT_EQ(AdController::controller.get(), ad);
  EXPECT_EQ(sdk->count("LoadInterstitial"), 0);  // the copy asked for nothing
}

// Every handler: its exact log line, its flag, nothing before the next frame.
TEST_F(AdControllerTest, EveryHandlerLogsItsLineOnTheNextFrame) {
  ad->ShowAdmobBanner();
  // LoadAdmodTopBanner returns early while this flag is set, so clearing it makes sure a top
  // banner is created.
  ad->isTopBannerShowing = false;
  ad->LoadAdmodTopBanner();
  auto bottom = ad->bannerViewAdmob;
  auto top = ad->topBanner;
  auto inter = ad->interstitialAdMob;
  auto& video = ads::RewardBasedVideoAd::Instance();
  ASSERT_TRUE(bottom && top && inter);
  struct Case {
    const char* name;
    std::function<void()> fire;
    std::string line;
    std::function<bool()> after;  // a flag the handler sets, or none
  };
  // Cases run in order on the same ads and build on each other: the bottom banner is opened a
  // second time so that leaving the app, like closing, starts with the flag set and has something
  // to clear.
  const Case cases[] = {
      {"bottom loaded", [&] { bottom->RaiseLoaded(); }, "Admob - HandleAdLoaded event received.",
       nullptr},
      {"bottom opened", [&] { bottom->OnAdOpening.Raise(); },
       "Admob - HandleAdOpened event received", [&] { return ad->isBottomBannerShowing; }},
      {"bottom closed", [&] { bottom->OnAdClosed.Raise(); },
       "Admob - HandleAdClosed event received", [&] { return !ad->isBottomBannerShowing; }},
      {"bottom opened again", [&] { bottom->OnAdOpening.Raise(); },
       "Admob - HandleAdOpened event received", [&] { return ad->isBottomBannerShowing; }},
      {"bottom left", [&] { bottom->OnAdLeavingApplication.Raise(); },
       "Admob - HandleAdLeftApplication event received",
       [&] { return !ad->isBottomBannerShowing; }},
      {"bottom failed", [&] { bottom->RaiseFailed("No fill"); },
       "Admob - HandleFailedToReceiveAd event received with message: No fill",
       [&] { return !ad->isBottomBannerShowing; }},
      {"top loaded", [&] { top->RaiseLoaded(); }, "Admob - HandleAdLoadedTop event received.",
       nullptr},
      {"top opened", [&] { top->OnAdOpening.Raise(); }, "Admob - HandleAdOpenedTop event received",
       [&] { return ad->isTopBannerShowing; }},
      {"top closed", [&] { top->OnAdClosed.Raise(); }, "Admob - HandleAdClosedTop event received",
       [&] { return !ad->isTopBannerShowing; }},
      {"top left", [&] { top->OnAdLeavingApplication.Raise(); },
       "Admob - HandleAdLeftApplicationTop event received",
       [&] { return !ad->isTopBannerShowing; }},
      {"top failed", [&] { top->RaiseFailed("timeout"); },
       "Admob - HandleFailedToReceiveAdTop event received with message: timeout",
       [&] { return !ad->isTopBannerShowing; }},
      {"interstitial loaded", [&] { inter->RaiseLoaded(); },
       "Admob - HandleInterstitialLoaded event received.", nullptr},
      {"interstitial failed", [&] { inter->RaiseFailed("No fill"); },
       "Admob - HandleInterstitialFailedToLoad event received with message: No fill", nullptr},
      {"interstitial opened", [&] { inter->OnAdOpening.Raise(); },
       "Admob - HandleInterstitialOpened event received", nullptr},
      {"interstitial left", [&] { inter->OnAdLeavingApplication.Raise(); },
       "Admob - HandleInterstitialLeftApplication event received", nullptr},
      {"video loaded", [&] { video.RaiseLoaded(); }, "HandleRewardBasedVideoLoaded event received",
       nullptr},
      {"video failed", [&] { video.RaiseFailed("No fill"); },
       "HandleRewardBasedVideoFailedToLoad event received with message: No fill", nullptr},
      {"video opened", [&] { video.OnAdOpening.Raise(); },
       "HandleRewardBasedVideoOpened event received", nullptr},
      {"video started", [&] { video.RaiseStarted(); },
       "HandleRewardBasedVideoStarted event received", nullptr},
      {"video left", [&] { video.RaiseLeftApplication(); },
       "HandleRewardBasedVideoLeftApplication event received", nullptr},
      {"video rewarded",
       [&] {
         // The line gives the amount first and then the type: 1 and "reward" read "1 reward".
         video.RaiseRewarded({"reward", 1});
       },
       "HandleRewardBasedVideoRewarded event received for 1 reward", nullptr},
      {"video rewarded, a fraction",
       [&] {
         // A fraction keeps its decimals, while the whole amount above is printed without any.
         video.RaiseRewarded({"coins", 2.5});
       },
       "HandleRewardBasedVideoRewarded event received for 2.5 coins", nullptr},
  };
  // Handles anything queued while the banners were made, before the first case looks at the log.
  Frames(1);
  for (const auto& c : cases) {
    log.Clear();
    c.fire();
    EXPECT_FALSE(log.Contains(c.line)) << c.name << ": handled before the frame";
    Frames(1);
    EXPECT_EQ(log.Count(c.line), 1) << c.name;
    if (c.after) {
      EXPECT_TRUE(c.after()) << c.name;
    }
  }
}

TEST_F(AdControllerTest, BottomBannerShowsOnceReplacesTheOldOneAndHidesOnce) {
  ad->ShowAdmobBanner();
  auto first = ad->bannerViewAdmob;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->position(), ads::AdPosition::Bottom);
  EXPECT_EQ(first->adUnitId(), shell::settings::kBannerUnit);
  EXPECT_EQ(sdk->count("LoadBanner Bottom"), 1);

  // Not reported open yet: a second show makes a new banner in the old one's place.
  ad->ShowAdmobBanner();
  EXPECT_TRUE(first->destroyed());
  EXPECT_NE(ad->bannerViewAdmob, first);
  EXPECT_EQ(sdk->count("LoadBanner Bottom"), 2);

  ad->bannerViewAdmob->OnAdOpening.Raise();
  Frames(1);
  ASSERT_TRUE(ad->isBottomBannerShowing);
  ad->ShowAdmobBanner();
  EXPECT_TRUE(log.Contains("Bottom is Already Showing Return"));
  EXPECT_EQ(sdk->count("LoadBanner Bottom"), 2);

  // Kept because hiding empties the controller's member, and the banner is still to be asked
  // whether it was destroyed.
  auto shown = ad->bannerViewAdmob;
  ad->HideAdmobBanner();
  EXPECT_EQ(log.Count("Hide Banner"), 1);
  EXPECT_TRUE(shown->destroyed());
  EXPECT_FALSE(ad->bannerViewAdmob);
  EXPECT_FALSE(ad->isBottomBannerShowing);  // the next level gets its banner again
  ad->HideAdmobBanner();
  EXPECT_EQ(log.Count("Hide Banner"), 1);
  // One for the banner replaced by the second show, one for the hidden one; the repeated hide adds
  // none.
  EXPECT_EQ(sdk->count("DestroyBanner Bottom"), 2);
}

TEST_F(AdControllerTest, TopBannerIsMadeForTheMapAndDestroyedOnLeaving) {
  ad->LoadAdmodTopBanner();
  ASSERT_TRUE(ad->topBanner);
  EXPECT_EQ(ad->topBanner->position(), ads::AdPosition::Top);
  ad->topBanner->OnAdOpening.Raise();
  Frames(1);
  ad->LoadAdmodTopBanner();
  EXPECT_TRUE(log.Contains("Top Banner is Already Showing Return"));
  EXPECT_EQ(sdk->count("LoadBanner Top"), 1);
  auto top = ad->topBanner;
  ad->HideTopBanner();
  EXPECT_TRUE(top->destroyed());
  EXPECT_FALSE(ad->isTopBannerShowing);
  ad->HideTopBanner();
  EXPECT_EQ(sdk->count("DestroyBanner Top"), 1);
  ad->LoadAdmodTopBanner();
  EXPECT_EQ(sdk->count("LoadBanner Top"), 2);
}

TEST_F(AdControllerTest, InterstitialShowsWhenLoadedOtherwiseAsksForOne) {
  ad->ShowAdmobInterstitial();
  EXPECT_TRUE(log.Contains("Interstitial Ad is not loaded/failed to load so directly call event "));
  EXPECT_EQ(sdk->count("LoadInterstitial"), 1);
  EXPECT_EQ(sdk->count("ShowInterstitial"), 0);
  EXPECT_FALSE(ad->isIntrShowing);

  // This is the interstitial requested by the call above, not the one from the start.
  sdk->lastInterstitial()->RaiseLoaded();
  // No frame passes in between: showing goes by the loaded state of the ad itself and doesn't wait
  // for the loaded handler.
  ad->ShowAdmobInterstitial();
  EXPECT_TRUE(ad->isIntrShowing);
  EXPECT_EQ(sdk->count("ShowInterstitial"), 1);
}

TEST_F(AdControllerTest, AClosedInterstitialIsReloadedOneSecondLater) {
  auto inter = sdk->lastInterstitial();
  inter->RaiseLoaded();
  ad->ShowAdmobInterstitial();
  inter->RaiseOpened();
  inter->RaiseClosed();
  Frames(1);
  EXPECT_TRUE(log.Contains("Admob - HandleInterstitialClosed event received"));
  // The delay runs from the frame that handled the close: 55 / 60 = 0.92 s brings no request, and
  // 61 / 60 = 1.02 s, after six more frames, brings one.
  Frames(55);  // under a second
  EXPECT_EQ(sdk->count("LoadInterstitial"), 0);
  Frames(6);
  EXPECT_EQ(sdk->count("LoadInterstitial"), 1);
  EXPECT_NE(ad->interstitialAdMob, inter);
}

TEST_F(AdControllerTest, AVideoAskedForBeforeItLoadedShowsNothingAndIsRequested) {
  ad->showRewardVideo(2);
  EXPECT_EQ(ad->currentBooster, 2);
  EXPECT_TRUE(log.Contains("Admob - not loaded video"));
  EXPECT_FALSE(log.Contains("Admob - showRewardVideo"));
  EXPECT_EQ(sdk->count("ShowRewardedVideo"), 0);
  EXPECT_EQ(sdk->count(std::string("LoadRewardedVideo ") + shell::settings::kRewardedVideoUnit), 1);
  EXPECT_FALSE(ad->isRewardAd);
}

TEST_F(AdControllerTest, AWatchedVideoRaisesTheOfferNumberOnceThenAsksForTheNext) {
  std::vector<int> granted;
  auto token = AdController::onVideoCompleted.Subscribe([&](int n) { granted.push_back(n); });
  LoadAll();
  auto& video = ads::RewardBasedVideoAd::Instance();
  ad->showRewardVideo(1);
  EXPECT_TRUE(log.Contains("Admob - showRewardVideo"));
  EXPECT_TRUE(ad->isRewardAd);
  EXPECT_EQ(sdk->count("ShowRewardedVideo"), 1);
  log.Clear();

  // The four events are raised without a frame between them, so the log compared below also proves
  // that the queue keeps their order.
  video.RaiseOpened();
  video.RaiseStarted();
  video.RaiseRewarded({"reward", 1});
  video.RaiseClosed();
  EXPECT_TRUE(granted.empty());  // handed to the next frame
  Frames(1);
  EXPECT_EQ(granted, std::vector<int>{1});
  // Each handler's line comes first, then its effects: the reward raises the offer number and the
  // close requests the next video.
  const std::vector<std::string> expected = {
      "HandleRewardBasedVideoOpened event received",
      "HandleRewardBasedVideoStarted event received",
      "HandleRewardBasedVideoRewarded event received for 1 reward",
      "Admob - Give Reward ",
      "call Event for extra time ",
      "HandleRewardBasedVideoClosed event received",
      std::string("Adunit rbuildRewardVideoewo - ") + shell::settings::kRewardedVideoUnit,
  };
  EXPECT_EQ(log.lines(), expected);
  EXPECT_TRUE(ad->isRewardAd);  // set again by the close
  EXPECT_FALSE(video.IsLoaded());
  EXPECT_EQ(sdk->count(std::string("LoadRewardedVideo ") + shell::settings::kRewardedVideoUnit), 1);
  Frames(120);
  EXPECT_EQ(granted.size(), 1u);

  AdController::onVideoCompleted.Unsubscribe(token);
  EXPECT_FALSE(AdController::onVideoCompleted.HasSubscribers());
}

TEST_F(AdControllerTest, ARewardWithoutASubscriberIsOnlyLogged) {
  LoadAll();
  ad->showRewardVideo(0);
  // The offer number goes nowhere without a listener; the second log line is written only when
  // someone is subscribed.
  ads::RewardBasedVideoAd::Instance().RaiseRewarded({"reward", 1});
  Frames(1);
  EXPECT_TRUE(log.Contains("Admob - Give Reward "));
  EXPECT_FALSE(log.Contains("call Event for extra time "));
}

TEST_F(AdControllerTest, EventsFromAnotherThreadRunOnTheMainThread) {
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  // The callback refers to a local vector and its token is dropped, so TearDown's Clear must
  // remove it before a later reward is raised.
  AdController::onVideoCompleted.Subscribe(
      [&](int) { ranOn.push_back(std::this_thread::get_id()); });
  LoadAll();
  ad->showRewardVideo(2);
  auto inter = sdk->lastInterstitial();
  std::thread network([inter] {
    auto& v = ads::RewardBasedVideoAd::Instance();
    for (int i = 0; i < 50; ++i) inter->RaiseFailed("busy");
    v.RaiseRewarded({"reward", 1});
    v.RaiseClosed();
  });
  // After the join all 52 events have been raised, yet none is handled until the main thread steps
  // the world.
  network.join();
  EXPECT_TRUE(ranOn.empty());
  EXPECT_FALSE(log.ContainsPrefix("Admob - HandleInterstitialFailedToLoad"));
  Frames(1);
  EXPECT_EQ(ranOn, std::vector<std::thread::id>{mainThread});
  // All 50 equal events are handled; none is merged or lost.
  EXPECT_EQ(log.Count("Admob - HandleInterstitialFailedToLoad event received with message: busy"),
            50);
  EXPECT_TRUE(log.Contains("HandleRewardBasedVideoClosed event received"));
}

TEST_F(AdControllerTest, SubscribersMayComeAndGoWhileRewardsAreRaised) {
  std::atomic<int> calls{0};
  std::thread churn([&] {
    for (int i = 0; i < 500; ++i) {
      auto t = AdController::onVideoCompleted.Subscribe([&](int) { ++calls; });
      AdController::onVideoCompleted.Unsubscribe(t);
    }
  });
  // Runs against the other thread without any lock in the test, so the event must guard its own
  // list of subscribers.
  for (int i = 0; i < 500; ++i) AdController::onVideoCompleted.Raise(0);
  churn.join();
  EXPECT_FALSE(AdController::onVideoCompleted.HasSubscribers());
  // At most one subscriber exists at a time, so 500 raises make at most 500 calls. How many really
  // happen depends on timing, and 0 is a valid result.
  EXPECT_LE(calls.load(), 500);
}

// Returning to the app: an interstitial, unless the pause was the game's own.
TEST_F(AdControllerTest, ReturnToTheAppShowsAnInterstitialUnlessThePauseWasOurs) {
  struct Case {
    const char* name;
    std::function<void()> setFlag;
    bool interstitial;
  };
  const Case cases[] = {
      {"home screen of the phone", [] {}, true},
      {"own interstitial", [&] { ad->isIntrShowing = true; }, false},
      {"rewarded video or offer", [&] { ad->isRewardAd = true; }, false},
      {"share sheet", [&] { ad->onShareTouch = true; }, false},
  };
  for (const auto& c : cases) {
    // An interstitial is made ready for each case, so that a missing show is due to the flag and
    // not to an unloaded ad.
    sdk->lastInterstitial()->RaiseLoaded();
    log.Clear();
    sdk->calls.clear();
    c.setFlag();
    world.SetApplicationPaused(true);
    EXPECT_TRUE(sdk->calls.empty()) << c.name << ": pausing does nothing";
    world.SetApplicationPaused(false);
    EXPECT_EQ(sdk->count("ShowInterstitial"), c.interstitial ? 1 : 0) << c.name;
    EXPECT_EQ(log.Contains("GameResumed in if returns"), !c.interstitial) << c.name;
    Frames(178);  // 2.97 s: still set
    if (!c.interstitial) {
      EXPECT_TRUE(ad->isIntrShowing || ad->isRewardAd || ad->onShareTouch) << c.name;
    }
    // 181 / 60 = 3.02 s since the return: the flags are reset after about three seconds.
    Frames(3);
    EXPECT_FALSE(ad->isRewardAd) << c.name;
    EXPECT_FALSE(ad->onShareTouch) << c.name;
    // Left out for the first case, where showing the interstitial sets this flag itself.
    if (!c.interstitial) {
      EXPECT_FALSE(ad->isIntrShowing) << c.name;
    }
    // Flags left by one case must not decide the next one.
    ad->ResetBool();
  }
}

// An error the ad layer raises while loading or showing never reaches the game.
TEST_F(AdControllerTest, AdLayerErrorsAreCaught) {
  const std::vector<std::pair<const char*, std::function<void()>>> ops = {
      {"ShowAdmobBanner", [&] { ad->ShowAdmobBanner(); }},
      {"LoadAdmodTopBanner", [&] { ad->LoadAdmodTopBanner(); }},
      {"HideTopBanner", [&] { ad->HideTopBanner(); }},
      {"HideAdmobBanner", [&] { ad->HideAdmobBanner(); }},
      {"loadAdmobInterstitial", [&] { ad->loadAdmobInterstitial(); }},
      {"ShowAdmobInterstitial",
       [&] {
         // Without a loaded ad the call would ask for a new one and never reach the showing
         // branch.
         sdk->lastInterstitial()->RaiseLoaded();
         ad->ShowAdmobInterstitial();
       }},
      {"showRewardVideo",
       [&] {
         ads::RewardBasedVideoAd::Instance().RaiseLoaded();
         ad->showRewardVideo(1);
       }},
  };
  // The hide operations need existing banners, or they would return without calling the ad layer.
  ad->LoadAdmodTopBanner();
  ad->ShowAdmobBanner();
  for (const auto& [name, op] : ops) {
    sdk->throwNext = true;
    EXPECT_NO_THROW(op()) << name;
    // Disarmed in case the operation made no ad call, so the error can't strike the next one.
    sdk->throwNext = false;
  }
  // Runs the handlers queued meanwhile, so an error in them would still fail the test.
  Frames(2);
}

// The scene operations reach the lasting controller: leaving the map for a
// level takes the top banner down and shows the interstitial before the
// play scene loads; going home from a level shows one too.
TEST_F(AdControllerTest, SceneOperationsReachTheAdsThroughTheLink) {
  auto* click =
      world.CreateObject("ButtonActionController")->AddComponent<ButtonActionController>();
  sdk->lastInterstitial()->RaiseLoaded();
  ad->LoadAdmodTopBanner();
  sdk->calls.clear();
  ASSERT_TRUE(AdLink::On());
  click->ArcadeScene(std::make_shared<Player>());
  EXPECT_EQ(sdk->calls, (std::vector<std::string>{"DestroyBanner Top", "ShowInterstitial"}));
  EXPECT_FALSE(ad->topBanner);
  EXPECT_TRUE(ad->isIntrShowing);

  ad->admobOn = false;  // the scene operations' banner and interstitial calls follow the switch
  sdk->calls.clear();
  ad->LoadAdmodTopBanner();
  click->ArcadeScene(std::make_shared<Player>());
  // Called directly, the banner load ignores the switch; ArcadeScene adds neither a destroy nor a
  // show.
  EXPECT_EQ(sdk->calls, (std::vector<std::string>{"LoadBanner Top"}));
  world.DestroyImmediate(click->gameObject());
  // These members are static and would carry over into later tests.
  PLayerInfo::MapPlayer.reset();
  PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
}

TEST_F(AdControllerTest, AdsOffClearsAdmobOn) {
  auto off = ads::MakeProvider("off");
  // "off" yields a provider that exists but is disabled, while an unknown name yields null.
  ASSERT_TRUE(off);
  EXPECT_FALSE(off->enabled());
  EXPECT_TRUE(ads::MakeProvider("house"));
  EXPECT_TRUE(ads::MakeProvider("fail"));
  EXPECT_FALSE(ads::MakeProvider("market://x"));

  // The first controller has to go, or the new one would destroy itself as a later copy. The new
  // provider is set before the controller is added, because the switch is checked without a frame
  // in between. Once it is set, sdk must not be used any more.
  world.DestroyImmediate(ad->gameObject());
  ads::SetProvider(std::move(off));
  ad = world.CreateObject("AdController")->AddComponent<AdController>();
  EXPECT_FALSE(ad->admobOn);
}

}  // namespace
