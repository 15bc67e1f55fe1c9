// The back key over the real screens with the game's own ads: whatever is on
// top closes first, the screen behind stays as it was, and no panel is left
// that does not answer or a clock that runs behind one.
#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "level/EffectSpawner.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "shell/AdController.h"
#include "shell/ButtonActionController.h"
#include "shell/Home.h"
#include "shell/HouseAds.h"

namespace {

class BackKeyScenes : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    auto p = std::make_unique<ads::HouseAdProvider>();
    house = p.get();
    house->interstitialCap = 0;  // a card whenever one is asked for
    ads::SetProvider(std::move(p));
    engine::Application::SetUrlOpener([](const std::string&) {});
  }
  void TearDown() override {
    SceneFixture::TearDown();
    ads::SetProvider(nullptr);
    engine::Application::SetUrlOpener(nullptr);
  }
  void Back() { Key(engine::Key::Escape); }
  Home* HomeScreen() {
    Home* found = nullptr;
    w().ForEach<Home>([&](Home& h) { found = &h; });
    return found;
  }
  // Level `level` started from the home screen; its interstitial closed.
  void PlayLevel(int level) {
    Load("HomeScene");
    Frames(3);
    auto record = std::make_shared<Player>(DataLoader::DefaultRecord(level));
    ButtonActionController::Click->ArcadeScene(record);
    Frames(2);
    ASSERT_EQ(scene(), "PlayScene");
    if (house->card()) Tap(UiCentre("AdClose"));
    Frames(100);  // the start sequence has run
    ASSERT_TRUE(Timer::timer);
  }
  int State() const { return GameController::action->GameState; }
  bool PauseShown() const { return Timer::timer->PauseUI->activeInHierarchy(); }

  ads::HouseAdProvider* house = nullptr;
};

TEST_F(BackKeyScenes, AnAdCardClosesAndLeavesTheScreenBehindAsItWas) {
  struct Case {
    const char* screen;
    std::function<void()> reach;
  };
  const Case cases[] = {
      {"HomeScene",
       [&] {
         Load("HomeScene");
         Frames(3);
       }},
      {"MapScene",
       [&] {
         Load("MapScene");
         Frames(60);
         CameraMovement::mcamera->UnfreezeMap();
       }},
      {"PlayScene", [&] { PlayLevel(4); }},
      // a screen that answers the key itself leaves it to the card
      {"EditorScene",
       [&] {
         Load("EditorScene");
         Frames(3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    c.reach();
    Frames(70);  // the next interstitial has loaded
    AdController::controller->ShowAdmobInterstitial();
    ASSERT_TRUE(house->card());
    Back();
    Frame();
    EXPECT_FALSE(house->card());
    EXPECT_EQ(scene(), c.screen);
    EXPECT_EQ(w().timeScale, 1);
    if (Home* home = HomeScreen()) {
      EXPECT_FALSE(home->popupShown());
    }
    if (GameController::action) {
      EXPECT_EQ(State(), Timer::PLAYING);
      EXPECT_FALSE(PauseShown());
    }
  }
}

TEST_F(BackKeyScenes, TheShareSheetClosesBeforeTheQuitPopupOrThePausePanel) {
  Load("HomeScene");
  Frames(100);
  Tap(UiCentre("ShareButton"));
  ASSERT_TRUE(w().FindObject("ShareChooser"));
  Back();
  Frame();
  EXPECT_FALSE(w().FindObject("ShareChooser"));
  EXPECT_FALSE(HomeScreen()->popupShown());
  EXPECT_EQ(w().timeScale, 1);

  PlayLevel(4);
  Back();
  ASSERT_TRUE(PauseShown());
  Tap(UiCentre("ShareButton"));  // the pause panel's
  ASSERT_TRUE(w().FindObject("ShareChooser"));
  Back();
  Frame();
  EXPECT_FALSE(w().FindObject("ShareChooser"));
  EXPECT_TRUE(PauseShown());
  EXPECT_EQ(State(), Timer::PAUSE);
  EXPECT_EQ(w().timeScale, 0) << "the level stays paused behind the sheet";
  Back();
  EXPECT_FALSE(PauseShown());
  EXPECT_EQ(State(), Timer::PLAYING);
  EXPECT_EQ(w().timeScale, 1);
}

TEST_F(BackKeyScenes, OnTheBoardTheCardThenTheOfferCloseBeforeTheLevelPauses) {
  PlayLevel(4);
  Tap(UiCentre("RawBooster"));
  ASSERT_TRUE(Timer::timer->offerOpen());
  Tap(UiCentre("WatchButton"));
  ASSERT_TRUE(house->card());
  Back();  // the rewarded card, before its reward
  Frame();
  EXPECT_FALSE(house->card());
  EXPECT_TRUE(Timer::timer->offerOpen());
  EXPECT_FALSE(GameController::action->isRawAvailable);
  EXPECT_FALSE(PauseShown());
  Back();  // the offer
  EXPECT_FALSE(Timer::timer->offerOpen());
  EXPECT_FALSE(PauseShown());
  EXPECT_EQ(State(), Timer::PLAYING);
  Back();  // now the level
  EXPECT_TRUE(PauseShown());
  Back();
  EXPECT_FALSE(PauseShown());
}

TEST_F(BackKeyScenes, TheFirstLevelPopupClosesOnBackAndGrantsItsBoosters) {
  PlayLevel(1);
  ASSERT_TRUE(EffectSpawner::effect->isInfoShowing);
  Back();
  EXPECT_FALSE(EffectSpawner::effect->isInfoShowing);
  EXPECT_FALSE(PauseShown());
  EXPECT_TRUE(GameController::action->isMultiColorAvailable);
  EXPECT_TRUE(GameController::action->isRawAvailable);
}

// The soft-lock: the level's interstitial was up while the level started
// behind it, and a pause under the card outlived it with the clock running.
TEST_F(BackKeyScenes, NoOrderOfCardAndPauseLeavesAPanelThatDoesNotAnswer) {
  // Back while the card is up closes the card; the level starts as usual.
  Load("HomeScene");
  Frames(3);
  ButtonActionController::Click->ArcadeScene(
      std::make_shared<Player>(DataLoader::DefaultRecord(4)));
  Frames(120);
  ASSERT_TRUE(house->card());
  Back();
  Frames(200);
  EXPECT_FALSE(house->card());
  EXPECT_FALSE(PauseShown());
  EXPECT_EQ(State(), Timer::PLAYING);
  EXPECT_LT(Timer::timer->GameTime, 270) << "the level runs";

  // A pause that comes while a card is up (the card of a return to the app)
  // outlives the card: the clock stays stopped and Resume answers.
  Frames(70);
  AdController::controller->ShowAdmobInterstitial();
  ASSERT_TRUE(house->card());
  Timer::timer->Pause();
  Tap(UiCentre("AdClose"));
  const int time = Timer::timer->GameTime;
  Frames(300);
  EXPECT_TRUE(PauseShown());
  EXPECT_EQ(State(), Timer::PAUSE);
  EXPECT_EQ(w().timeScale, 0);
  EXPECT_EQ(Timer::timer->GameTime, time);
  Tap(UiCentre("ResumeButton"));
  EXPECT_FALSE(PauseShown());
  EXPECT_EQ(State(), Timer::PLAYING);
  EXPECT_EQ(w().timeScale, 1);
}

}  // namespace
