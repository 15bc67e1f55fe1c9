// Moving between the scenes: the scene changer's operations, the loading
// scene's bar, the home screen's quit popup and the lasting objects.
#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "level/Timer.h"
#include "progress/PrefKeys.h"
#include "shell/AdController.h"
#include "shell/AdTestDouble.h"
#include "shell/ButtonActionController.h"
#include "shell/Home.h"
#include "shell/LoadWaiting.h"
#include "shell/MusicController.h"
#include "shell/SoundController.h"

namespace {

using Navigation = SceneFixture;

// Reads the static on each call instead of keeping a reference, so an operation stored in a case
// table acts on whichever controller exists when it runs. There is no null check: a scene that
// creates the controller has to be loaded first.
ButtonActionController& Click() {
  return *ButtonActionController::Click;
}

// Each case starts from a home scene with leftovers of an earlier one, a paused clock and a stale
// star index, so the expectations show what the operation itself resets.
TEST_F(Navigation, EveryOperationReachesItsSceneAtNormalSpeedWithItsModeAndRecord) {
  struct Case {
    const char* name;
    std::function<void()> op;
    const char* scene;
    int mode;   // expected MODE, -1: unchanged
    int level;  // expected MapPlayer level, 0: not checked
    int best;   // expected MapPlayer best score
  };
  auto record = std::make_shared<Player>(DataLoader::DefaultRecord(2));
  // A best score set by hand, so the arcade case can tell the record that was handed over from a
  // default one built again for level 2.
  record->HightScore = 61500;
  const std::vector<Case> cases = {
      {"classic", [] { Click().ClassicScene(3); }, "PlayScene", 0, 3, 4200},
      {"arcade", [&] { Click().ArcadeScene(record); }, "PlayScene", 1, 2, 61500},
      {"map", [] { Click().SelectMap(1); }, "MapScene", -1, 0, 0},
      {"select home", [] { Click().SelectMap(0); }, "HomeScene", -1, 0, 0},
      {"home", [] { Click().HomeScene(); }, "HomeScene", -1, 0, 0},
      {"back home", [] { Click().BackHomeScene(); }, "HomeScene", -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored before the operation runs: the classic case expects 4200 as the best score of its
    // player, so that value must come from this preference and not from an argument.
    PrefKeys::Set(PrefKeys::CLASSIC_HISCORE, 4200);
    Load("HomeScene");
    Frames(2);
    // The map case expects -1 afterwards, so SelectMap(1) has to clear an index left by an earlier
    // walk, or the map would open as if a level had just been won.
    CameraMovement::StarPointMoveIndex = 7;
    w().timeScale = 0;  // left from a paused scene
    c.op();
    // The operations only ask for the scene; it becomes active in a later step, hence frames
    // before the name is compared.
    Frames(2);
    EXPECT_EQ(scene(), c.scene);
    EXPECT_EQ(w().timeScale, 1);
    if (c.mode >= 0) {
      EXPECT_EQ(PLayerInfo::MODE, c.mode);
    }
    if (c.level) {
      ASSERT_TRUE(PLayerInfo::MapPlayer);
      EXPECT_EQ(PLayerInfo::MapPlayer->Level, c.level);
      EXPECT_EQ(PLayerInfo::MapPlayer->HightScore, c.best);
    }
    if (std::string(c.scene) == "MapScene") {
      EXPECT_EQ(CameraMovement::StarPointMoveIndex, -1);
    }
  }
  // the level record is the very object handed over (a win saves into it)
  Load("HomeScene");
  Frame();
  Click().ArcadeScene(record);
  // Compares the pointers, not the fields: an equal copy would fail here, because a score written
  // to it would not reach the caller's record.
  EXPECT_EQ(PLayerInfo::MapPlayer, record);
  EXPECT_EQ(scene(), "HomeScene") << "the play scene loads on a later frame";
}

TEST_F(Navigation, SwitchAndFlagButtonsFlipTheirStoredValues) {
  struct Case {
    IntPref key;
    std::function<void()> op;
  };
  Load("HomeScene");
  Frame();
  const std::vector<Case> cases = {{PrefKeys::MORE, [] { Click().MoreGame(); }},
                                   {PrefKeys::RATE, [] { Click().Rate(); }},
                                   {PrefKeys::MUSIC, [] { Click().BMusic(); }},
                                   {PrefKeys::SOUND, [] { Click().BSound(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.key);
    // Removing the key, instead of storing 0, exercises the path on which the preference has never
    // been written.
    engine::PlayerPrefs::DeleteKey(c.key.key);
    c.op();
    EXPECT_EQ(PrefKeys::Get(c.key), 1) << "absent reads 0, flips to 1";
    c.op();
    EXPECT_EQ(PrefKeys::Get(c.key), 0);
    // Tells the rule "1 becomes 0, anything else becomes 1" from an arithmetic flip: 1 - 5 would
    // store -4.
    PrefKeys::Set(c.key, 5);
    c.op();
    EXPECT_EQ(PrefKeys::Get(c.key), 1) << "anything but 1 becomes 1";
  }
  engine::Image icon;
  // For sound a stored 1 means off. Starting at 0, the first call stores 1 and shows sprite 3; the
  // second stores 0 and shows sprite 2.
  PrefKeys::Set(PrefKeys::SOUND, 0);
  Click().BSound(&icon);
  EXPECT_EQ(icon.sprite, Click().ButtonSprite[3]) << "now off";
  Click().BSound(&icon);
  EXPECT_EQ(icon.sprite, Click().ButtonSprite[2]) << "now on";
}

TEST_F(Navigation, AdCallsAreSafeWithoutAnAdControllerAndFollowItsSwitch) {
  Load("HomeScene");
  Frame();
  // Destroying the object also empties the static handle, which the assertion below confirms
  // before the operations run without a controller.
  if (auto* ad = AdController::controller.get()) w().DestroyImmediate(ad->gameObject());
  ASSERT_FALSE(AdController::controller);
  Click().HomeScene();
  Click().BackHomeScene();
  Click().ArcadeScene(std::make_shared<Player>(DataLoader::DefaultRecord(1)));
  Frames(3);  // no ad controller: nothing to call, and no crash
  EXPECT_EQ(scene(), "PlayScene");

  auto scripted = std::make_unique<ads::ScriptedAdProvider>();
  // The ad layer takes ownership in the next line, so this plain pointer is valid only until
  // SetProvider(nullptr) at the end of the test.
  ads::ScriptedAdProvider* sdk = scripted.get();
  ads::SetProvider(std::move(scripted));
  struct Case {
    bool on;
    std::function<void()> op;
    std::vector<std::string> expected;
  };
  // With the switch off no operation removes the banner. The interstitial differs: BackHomeScene
  // shows it either way, ArcadeScene only with the switch on, and HomeScene in neither case.
  const std::vector<Case> cases = {
      {true, [] { Click().HomeScene(); }, {"DestroyBanner Top"}},
      {false, [] { Click().HomeScene(); }, {}},
      {true, [] { Click().BackHomeScene(); }, {"DestroyBanner Top", "ShowInterstitial"}},
      {false, [] { Click().BackHomeScene(); }, {"ShowInterstitial"}},
      {true,
       [] { Click().ArcadeScene(std::make_shared<Player>(DataLoader::DefaultRecord(1))); },
       {"DestroyBanner Top", "ShowInterstitial"}},
      {false,
       [] { Click().ArcadeScene(std::make_shared<Player>(DataLoader::DefaultRecord(1))); },
       {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    // a fresh ad controller on the scripted ad layer, made by the home scene
    if (auto* old = AdController::controller.get()) w().DestroyImmediate(old->gameObject());
    Load("HomeScene");
    Frame();
    AdController* ad = AdController::controller.get();
    ASSERT_NE(ad, nullptr);
    ASSERT_NE(sdk->lastInterstitial(), nullptr);
    ad->admobOn = c.on;
    ad->LoadAdmodTopBanner();  // a top banner to hide
    // The interstitial has to be reported as loaded, and a frame has to pass, before an operation
    // can show it.
    sdk->lastInterstitial()->RaiseLoaded();
    Frame();
    // Drops the calls made while the controller started and loaded its ads, so that only those of
    // the operation are compared.
    sdk->calls.clear();
    c.op();
    std::vector<std::string> seen;
    for (auto& call : sdk->calls)
      if (call == "DestroyBanner Top" || call == "ShowInterstitial") seen.push_back(call);
    EXPECT_EQ(seen, c.expected);
    // Lets the scene requested by this case load before the next case replaces the controller.
    Frames(2);
  }
  // The controller goes before the provider it was working with is taken away.
  if (auto* ad = AdController::controller.get()) w().DestroyImmediate(ad->gameObject());
  ads::SetProvider(nullptr);
}

TEST_F(Navigation, TheLoadingBarShowsFrameKOverTheCountAndHomeStartsInFrame121) {
  engine::LogCapture log;
  Load("Loading");
  LoadWaiting* loader = nullptr;
  w().ForEach<LoadWaiting>([&](LoadWaiting& l) { loader = &l; });
  ASSERT_NE(loader, nullptr);
  // A handle that turns empty when the image is destroyed; the render callback tests it, since the
  // bar disappears with the loading scene.
  engine::Ref<engine::Image> bar = loader->loadbar;
  std::vector<float> drawn;  // the bar as each frame draws it
  w().onRender = [&] {
    if (bar) drawn.push_back(bar->fillAmount);
  };
  int64_t homeFirst = 0;
  for (int i = 0; i < 130 && !homeFirst; ++i) {
    Frame();
    // The change of scene is noticed after a step has ended, so the first frame that belongs to
    // the home scene is the following one: 120 + 1 = 121.
    if (scene() == "HomeScene" && !homeFirst) homeFirst = w().frameCount + 1;
    if (i < 119) {
      EXPECT_EQ(scene(), "Loading") << "frame " << i + 1;
    }
  }
  ASSERT_EQ(drawn.size(), 120u);
  // Entry k - 1 holds frame k: the first is 1/120, entry 59 is 60/120 = 0.5 and the last is
  // 120/120.
  for (int k = 1; k <= 120; ++k)
    EXPECT_FLOAT_EQ(drawn[static_cast<size_t>(k - 1)], static_cast<float>(k) / 120) << k;
  EXPECT_EQ(drawn.back(), 1.0f) << "exactly full, not a sum of steps";
  EXPECT_EQ(homeFirst, 121);
  EXPECT_FALSE(log.ContainsPrefix("aspect ration before ")) << "540 x 900 is not tall";
}

TEST_F(Navigation, TheQuitPopupOpensOnBackOnlyWhenHiddenAndConfirmQuits) {
  Load("HomeScene");
  Frames(2);
  Home* home = nullptr;
  w().ForEach<Home>([&](Home& h) { home = &h; });
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->Titletext->text, engine::Application::productName());
  EXPECT_EQ(home->MessageText->text, "Are you sure, you want to quit?");
  EXPECT_FALSE(home->popupShown());

  Key(engine::Key::Escape);
  EXPECT_TRUE(home->popupShown());
  Key(engine::Key::Escape);  // open: back does nothing
  EXPECT_TRUE(home->popupShown());
  EXPECT_EQ(scene(), "HomeScene");
  Tap(UiCentre("NoButton"));
  EXPECT_FALSE(home->popupShown());
  // The Back key must open the popup just as Escape does; the earlier presses covered Escape only.
  Key(engine::Key::Back);
  EXPECT_TRUE(home->popupShown());
  EXPECT_FALSE(engine::Application::quitRequested());
  Tap(UiCentre("YesButton"));
  EXPECT_FALSE(home->popupShown());
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(Navigation, TheHomePanelSlidesToItsPlaceInOneAndAHalfSeconds) {
  Load("HomeScene");
  auto* panel = w().FindObject("MenuPanel")->GetComponent<engine::RectTransform>();
  const float start = panel->anchoredPosition.x;
  EXPECT_LT(start, -300);
  // 45 frames are 0.75 s, half of the slide, so the panel must be strictly between its start and
  // its place.
  Frames(45);
  EXPECT_GT(panel->anchoredPosition.x, start);
  EXPECT_LT(panel->anchoredPosition.x, 0);
  // 45 + 46 = 91 frames, one more than the 90 that last 1.5 s, so the slide has ended.
  Frames(46);
  EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 0);
}

TEST_F(Navigation, HomeButtonsLeadToTheMapAndToClassicPlay) {
  Load("HomeScene");
  Frames(100);  // the panel is in place
  Tap(UiCentre("MapButton"));
  Frames(2);
  EXPECT_EQ(scene(), "MapScene");
  Load("HomeScene");
  Frames(100);
  Tap(UiCentre("ClassicButton"));
  Frames(2);
  EXPECT_EQ(scene(), "PlayScene");
  EXPECT_EQ(PLayerInfo::MODE, PLayerInfo::MODE_CLASSIC);
  EXPECT_EQ(PLayerInfo::MapPlayer->Level, 1);
}

TEST_F(Navigation, EachLastingObjectExistsOnceWhicheverSceneCameFirst) {
  for (const char* first : {"Loading", "HomeScene", "MapScene"}) {
    SCOPED_TRACE(first);
    Load(first);
    Frame();
    // Home comes twice on purpose: a scene that made its lasting objects without looking for
    // existing ones would leave duplicates, and the counts below would exceed one.
    for (const char* next : {"HomeScene", "MapScene", "HomeScene"}) {
      w().LoadScene(next);
      Frames(2);
    }
    int clicks = 0, sounds = 0, musics = 0;
    w().ForEach<ButtonActionController>([&](ButtonActionController&) { ++clicks; });
    w().ForEach<SoundController>([&](SoundController&) { ++sounds; });
    w().ForEach<MusicController>([&](MusicController&) { ++musics; });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(musics, 1);
    EXPECT_TRUE(ButtonActionController::Click);
  }
}

}  // namespace

namespace {

TEST_F(Navigation, TheWholeWalkHomeMapLevelWinNextBackToTheMapWithTheGlide) {
  Load("HomeScene");
  Frames(100);
  Tap(UiCentre("MapButton"));
  Frames(60);  // the map is built: a first run shows level 1's popup
  ASSERT_EQ(scene(), "MapScene");
  ASSERT_TRUE(CameraMovement::mcamera->isPopup);
  Tap(UiCentre("PlayButton"));
  Frames(3);
  ASSERT_EQ(scene(), "PlayScene");
  // The level plays the very object in the map's list, which is why a win can show up there
  // without the list being loaded again.
  ASSERT_EQ(PLayerInfo::MapPlayer, DataLoader::MyData[0]);
  Frames(120);  // the level has started
  ASSERT_TRUE(Timer::timer);
  Timer::timer->Win();
  // Waits for the win sequence to store its result, for at most 900 frames (15 s), and stops at
  // the first frame that shows it.
  for (int i = 0; i < 900 && PrefKeys::Get(PrefKeys::LEVEL_COMPLETE) != 1; ++i) Frame();
  EXPECT_EQ(PrefKeys::Get(PrefKeys::LEVEL_COMPLETE), 1) << "the win is saved into the map's list";
  EXPECT_FALSE(DataLoader::MyData[1]->Locked);
  Timer::timer->Next();
  Frames(2);
  ASSERT_EQ(scene(), "MapScene");
  // The index counts from zero: winning level 1 (entry 0) sends the star to entry 1, which is
  // level 2, the "02" in the popup below.
  EXPECT_EQ(CameraMovement::StarPointMoveIndex, 1);
  EXPECT_EQ(w().timeScale, 1);
  Frames(40 + 62);  // the build, the glide and its second
  ASSERT_TRUE(CameraMovement::mcamera);
  EXPECT_TRUE(CameraMovement::mcamera->isPopup);
  EXPECT_EQ(CameraMovement::mcamera->popupLevel->text, "02");
  // The star rests half a unit above the button of level 2. The same x must be stored as the last
  // position, so a later visit can start from there.
  const engine::Vec2 to = DataLoader::ButtonPosition(1) + engine::Vec2(0, 0.5f);
  EXPECT_NEAR(CameraMovement::mcamera->StarPoint->localPosition.x, to.x, 1e-4);
  EXPECT_FLOAT_EQ(PrefKeys::Get(PrefKeys::LASTPOSX), to.x);
}

}  // namespace
