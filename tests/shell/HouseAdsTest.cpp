// The desktop house ads under the real ad controller: loads finish on the
// next frame, the banner strip, the interstitial card, the rewarded card's
// countdown and its events, and the world paused while a card is up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "shell/AdController.h"
#include "shell/HouseAds.h"

using namespace engine;

namespace {

// Runs the ad controller against the house provider in a bare world and checks the objects, the
// log lines and the frame on which they come. Most tests begin with two frames: in the first the
// controller starts and asks for its loads, in the second they finish. A card pauses the world and
// closing it resumes play, which this probe records in order, so one true followed by one false
// means exactly one pause and one return. The provider is shared state, so it is set before the
// controller is created and removed after the controller is destroyed.
class PauseProbe : public ComponentOf<PauseProbe> {
 public:
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

std::vector<std::string>& Opened() {
  static std::vector<std::string> v;
  return v;
}

class HouseAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 900);
    Input::Reset();
    Opened().clear();
    Application::SetUrlOpener([](const std::string& url) { Opened().push_back(url); });
    auto p = std::make_unique<ads::HouseAdProvider>();
    house = p.get();
    ads::SetProvider(std::move(p));
    AdController::onVideoCompleted.Clear();
    probe = world.CreateObject("probe")->AddComponent<PauseProbe>();
    ad = world.CreateObject("AdController")->AddComponent<AdController>();
  }
  void TearDown() override {
    AdController::onVideoCompleted.Clear();
    world.DestroyImmediate(ad->gameObject());
    world.Step(kStep);
    ads::SetProvider(nullptr);
    Application::SetUrlOpener(nullptr);
    Input::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      world.Step(kStep);
    }
  }
  // Presses and releases the active UI object `name`.
  void Tap(const std::string& name) {
    auto at = InputScript::UICentre(name);
    ASSERT_TRUE(at) << name;
    Input::BeginFrame();
    Input::PointerDown(at->x, at->y);
    world.Step(kStep);
    Input::BeginFrame();
    Input::PointerUp(at->x, at->y);
    world.Step(kStep);
  }
  std::string CountdownText() const {
    GameObject* c = world.FindObject("Countdown");
    if (!c) return "";
    for (int i = 0; i < c->childCount(); ++i)
      if (auto* t = c->child(i)->GetComponent<Text>()) return t->text;
    return "";
  }

  static constexpr float kStep = 1.0f / 60;
  World world;
  // A member of the fixture, so it is already listening when SetUp creates the controller.
  LogCapture log;
  ads::HouseAdProvider* house = nullptr;
  PauseProbe* probe = nullptr;
  AdController* ad = nullptr;
};

TEST_F(HouseAdsTest, LoadsFinishOnTheNextFrame) {
  Frames(1);  // Start asks
  EXPECT_FALSE(log.Contains("Admob - HandleInterstitialLoaded event received."));
  EXPECT_FALSE(ad->interstitialAdMob->IsLoaded());
  Frames(1);
  EXPECT_TRUE(log.Contains("Admob - HandleInterstitialLoaded event received."));
  EXPECT_TRUE(log.Contains("HandleRewardBasedVideoLoaded event received"));
  EXPECT_TRUE(ad->interstitialAdMob->IsLoaded());
  EXPECT_TRUE(ad->rewardBasedVideo->IsLoaded());
}

TEST_F(HouseAdsTest, TheBottomBannerIsAFiftyUnitStripAndGoesWhenHidden) {
  Frames(2);
  ad->ShowAdmobBanner();
  // Showing only asks for the load; the strip's object appears with the next step.
  EXPECT_FALSE(world.FindObject("HouseBanner"));
  Frames(1);
  EXPECT_TRUE(log.Contains("Admob - HandleAdLoaded event received."));
  GameObject* banner = world.FindObject("HouseBanner");
  ASSERT_TRUE(banner);
  auto* strip = world.FindObject("Strip")->GetComponent<RectTransform>();
  const float scale = strip->canvas()->scaleFactor();
  const UIRect r = strip->ScreenRect();
  EXPECT_NEAR(r.h, 50 * scale, 0.5f);
  // Screen y runs downwards, so the strip's lower edge is y plus height and must equal the screen
  // height. The top banner is checked with y near 0.
  EXPECT_NEAR(r.y + r.h, static_cast<float>(Screen::height()), 0.5f);
  EXPECT_NEAR(r.w, static_cast<float>(Screen::width()), 0.5f);

  // A second banner takes the first one's place.
  ad->ShowAdmobBanner();
  Frames(1);
  int strips = 0;
  // Counts the roots by name, because a lookup by name would not reveal a second banner left
  // behind.
  for (auto& root : world.roots()) strips += root->name == "HouseBanner";
  EXPECT_EQ(strips, 1);

  // A tap opens it (as a real banner reports) and it closes again.
  Tap("Strip");
  Frames(1);
  EXPECT_TRUE(log.Contains("Admob - HandleAdOpened event received"));
  EXPECT_TRUE(log.Contains("Admob - HandleAdClosed event received"));

  ad->HideAdmobBanner();
  Frames(1);
  EXPECT_FALSE(world.FindObject("HouseBanner"));
}

TEST_F(HouseAdsTest, TheTopBannerSitsOnTheTopEdge) {
  Frames(2);
  ad->LoadAdmodTopBanner();
  Frames(1);
  EXPECT_TRUE(log.Contains("Admob - HandleAdLoadedTop event received."));
  ASSERT_TRUE(world.FindObject("HouseBannerTop"));
  auto* strip = world.FindObject("HouseBannerTop")->child(0)->GetComponent<RectTransform>();
  EXPECT_NEAR(strip->ScreenRect().y, 0, 0.5f);
  ad->HideTopBanner();
  Frames(1);
  EXPECT_FALSE(world.FindObject("HouseBannerTop"));
}

TEST_F(HouseAdsTest, AnInterstitialCardPausesTheWorldUntilItIsClosed) {
  Frames(2);
  world.timeScale = 1;
  ad->ShowAdmobInterstitial();
  ASSERT_TRUE(house->card());
  EXPECT_EQ(world.timeScale, 0);
  EXPECT_EQ(probe->calls, std::vector<bool>{true});
  Frames(120);  // it stays until closed
  EXPECT_TRUE(house->card());
  Tap("AdClose");
  EXPECT_EQ(world.timeScale, 1);
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(log.Contains("GameResumed in if returns"));  // not another interstitial
  Frames(1);
  EXPECT_TRUE(log.Contains("Admob - HandleInterstitialOpened event received"));
  EXPECT_TRUE(log.Contains("Admob - HandleInterstitialClosed event received"));
  EXPECT_FALSE(world.FindObject("HouseInterstitial"));
  Frames(181);
  EXPECT_FALSE(ad->isIntrShowing);
  // the next one is asked for a second after; inside the network's cap it
  // finds no fill
  EXPECT_TRUE(
      log.Contains("Admob - HandleInterstitialFailedToLoad event received with message: No fill"));
  EXPECT_FALSE(ad->interstitialAdMob->IsLoaded());
}

// At most one interstitial a minute: a request sooner after the last shown
// one answers "No fill"; the first one asked for after the minute fills.
TEST_F(HouseAdsTest, TheHouseNetworkFillsOneInterstitialAMinute) {
  Frames(2);
  ad->ShowAdmobInterstitial();
  ASSERT_TRUE(house->card());
  Tap("AdClose");
  const double shown = world.unscaledTime - 2 * kStep;
  struct Case {
    double at;  // seconds after the interstitial showed
    bool fills;
  };
  for (const Case c : {Case{5, false}, Case{59.5, false}, Case{60.5, true}}) {
    while (world.unscaledTime - shown < c.at) Frames(1);
    LogCapture answers;
    ad->loadAdmobInterstitial();
    Frames(1);
    EXPECT_EQ(ad->interstitialAdMob->IsLoaded(), c.fills) << c.at;
    EXPECT_EQ(answers.Contains("Admob - HandleInterstitialFailedToLoad event received with "
                               "message: No fill"),
              !c.fills)
        << c.at;
  }
  // the filled one shows, and starts the next minute
  ad->ShowAdmobInterstitial();
  ASSERT_TRUE(house->card());
  Tap("AdClose");
  ad->loadAdmobInterstitial();
  Frames(1);
  EXPECT_FALSE(ad->interstitialAdMob->IsLoaded());
  EXPECT_EQ(ads::HouseAdProvider::INTERSTITIAL_CAP_SECONDS, 60);
}

// The call to action of a house ad is a click through to the ad's page: the
// ad reports it as a real one does and the page opens through the shell.
TEST_F(HouseAdsTest, TheCallToActionOpensTheAdsPage) {
  const std::string page = ads::HouseAdProvider::AdUrl();
  EXPECT_EQ(page.rfind("https://", 0), 0u);
  Frames(2);
  ad->ShowAdmobBanner();
  Frames(1);
  Tap("AdBannerPlay");
  Frames(1);
  EXPECT_EQ(Opened(), std::vector<std::string>{page});
  for (const char* line :
       {"Admob - HandleAdOpened event received", "Admob - HandleAdLeftApplication event received",
        "Admob - HandleAdClosed event received"})
    EXPECT_EQ(log.Count(line), 1) << line;
  EXPECT_TRUE(world.FindObject("HouseBanner"));  // the banner stays

  Opened().clear();
  probe->calls.clear();
  ad->ShowAdmobInterstitial();
  ASSERT_TRUE(house->card());
  Tap("AdPlay");
  Frames(1);
  EXPECT_FALSE(house->card());
  EXPECT_EQ(Opened(), std::vector<std::string>{page});
  EXPECT_EQ(log.Count("Admob - HandleInterstitialLeftApplication event received"), 1);
  EXPECT_EQ(log.Count("Admob - HandleInterstitialClosed event received"), 1);
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(world.timeScale, 1);
}

TEST_F(HouseAdsTest, AWatchedVideoCountsDownThenRewardsOnceAndClosesByItself) {
  std::vector<int> granted;
  AdController::onVideoCompleted.Subscribe([&](int n) { granted.push_back(n); });
  Frames(2);
  ad->showRewardVideo(1);
  ASSERT_TRUE(house->card());
  EXPECT_EQ(probe->calls, std::vector<bool>{true});
  Frames(1);
  EXPECT_EQ(CountdownText(), "Reward in 5");
  std::vector<std::string> shown;
  // Five seconds of countdown are 300 frames, plus two to spare; the loop ends sooner if the card
  // closes. The limit keeps a stuck countdown from hanging the test.
  for (int i = 0; i < 5 * 60 + 2 && house->card(); ++i) {
    Frames(1);
    const std::string t = CountdownText();
    // Keeps a text only when it differs from the last one, so about 60 frames of "Reward in 4"
    // give one entry, while a skipped or returning number would change the list.
    if (!t.empty() && (shown.empty() || shown.back() != t)) shown.push_back(t);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Reward in 5", "Reward in 4", "Reward in 3",
                                             "Reward in 2", "Reward in 1", "Reward earned!"}));
  EXPECT_EQ(granted, std::vector<int>{1});
  Frames(90);  // the note stays a moment, then the card goes
  EXPECT_FALSE(world.FindObject("HouseRewardedVideo"));
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));

  // Lines about loading are left out, since the video loads both before and after this showing.
  // What remains must match in full and in order, so a repeated reward or close would fail.
  std::vector<std::string> events;
  for (const auto& l : log.lines())
    if (l.rfind("HandleRewardBasedVideo", 0) == 0 && l.find("Loaded") == std::string::npos)
      events.push_back(l);
  EXPECT_EQ(events, (std::vector<std::string>{
                        "HandleRewardBasedVideoOpened event received",
                        "HandleRewardBasedVideoStarted event received",
                        "HandleRewardBasedVideoRewarded event received for 1 reward",
                        "HandleRewardBasedVideoClosed event received",
                    }));
  // Checked again after the close, which must not grant the reward a second time.
  EXPECT_EQ(granted, std::vector<int>{1});
  // The close set isRewardAd again; the return from the card clears it 3 s
  // later, so the level's countdown runs again.
  EXPECT_TRUE(ad->isRewardAd);
  Frames(3 * 60);
  EXPECT_FALSE(ad->isRewardAd);
  EXPECT_TRUE(ad->rewardBasedVideo->IsLoaded());  // the next video is ready
}

TEST_F(HouseAdsTest, ClosingAVideoEarlyRaisesClosedOnly) {
  std::vector<int> granted;
  AdController::onVideoCompleted.Subscribe([&](int n) { granted.push_back(n); });
  Frames(2);
  ad->showRewardVideo(0);
  // 100 frames are about 1.67 s, leaving 3.33 s. The countdown rounds up, so it reads 4.
  Frames(100);
  EXPECT_EQ(CountdownText(), "Reward in 4");
  Tap("AdClose");
  Frames(1);
  EXPECT_TRUE(granted.empty());
  EXPECT_TRUE(log.Contains("HandleRewardBasedVideoClosed event received"));
  EXPECT_FALSE(log.ContainsPrefix("HandleRewardBasedVideoRewarded"));
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(world.timeScale, 1);
}

TEST_F(HouseAdsTest, TheFailProviderAnswersEveryLoadWithNoFill) {
  // No frame has run yet, so this controller has not asked for anything. It is replaced so that
  // the new one makes its requests to the failing provider, and the log lines below come from that
  // one alone.
  world.DestroyImmediate(ad->gameObject());
  ads::SetProvider(ads::MakeProvider("fail"));
  ad = world.CreateObject("AdController")->AddComponent<AdController>();
  Frames(2);
  ad->ShowAdmobBanner();
  Frames(1);
  // With no video loaded, this call ends in the "not loaded video" line and raises no card.
  ad->showRewardVideo(1);
  for (const char* line : {
           "Admob - HandleInterstitialFailedToLoad event received with message: No fill",
           "HandleRewardBasedVideoFailedToLoad event received with message: No fill",
           "Admob - HandleFailedToReceiveAd event received with message: No fill",
           "Admob - not loaded video",
       })
    EXPECT_TRUE(log.Contains(line)) << line;
}

}  // namespace
