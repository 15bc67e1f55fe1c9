// What the house ads show later is prepared with the scene: a banner that
// loads a moment into a level, the interstitial and the rewarded card shown
// at its end, and a badge whose picture the code swaps, all drawn without a
// texture made after the scene's first frames, nor by a pulse that stops
// while a card is up; and the scene's own copies of the ads, kept for that,
// are never drawn nor touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../match/MatchScene.h"
#include "../support/ClickButton.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "level/Timer.h"
#include "platform/SdlPresenter.h"
#include "shell/AdController.h"
#include "shell/AdSdk.h"
#include "shell/HouseAds.h"

using namespace engine;

namespace {

class HouseAdsPreparedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    presenter = std::make_unique<platform::SdlPresenter>(true, 540, 900);
    ASSERT_TRUE(presenter->ok());
    if (!presenter->graphics().fontsAvailable()) GTEST_SKIP() << "no font on this machine";
    auto p = std::make_unique<ads::HouseAdProvider>();
    house = p.get();
    ads::SetProvider(std::move(p));
    AdController::onVideoCompleted.Clear();
    auto* cam = world.CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<Camera>();
    ad = world.CreateObject("AdController")->AddComponent<AdController>();
  }
  void TearDown() override {
    if (ad) world.DestroyImmediate(ad->gameObject());
    world.Step(kStep);
    ads::SetProvider(nullptr);
    AdController::onVideoCompleted.Clear();
    presenter.reset();
    Input::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      world.Step(kStep);
      presenter->Render(world);
    }
  }
  void Tap(const std::string& name) {
    auto at = InputScript::UICentre(name);
    ASSERT_TRUE(at) << name;
    Input::BeginFrame();
    Input::PointerDown(at->x, at->y);
    world.Step(kStep);
    presenter->Render(world);
    Input::BeginFrame();
    Input::PointerUp(at->x, at->y);
    world.Step(kStep);
    presenter->Render(world);
  }

  static constexpr float kStep = 1.0f / 60;
  World world;
  std::unique_ptr<platform::SdlPresenter> presenter;
  ads::HouseAdProvider* house = nullptr;
  AdController* ad = nullptr;
};

TEST_F(HouseAdsPreparedTest, AdsShownLaterASwappedBadgeAndAStoppedPulseMakeNoTextureInPlay) {
  using A = RectTransform::Anchor;
  // a booster's badge: "+" until the booster is ready, then "1"
  auto* hud = world.CreateObject("Hud");
  hud->AddComponent<Canvas>();
  auto* badgeObj = world.CreateObject("Badge", hud);
  badgeObj->AddComponent<RectTransform>()->Set(A::Center, {0, 0}, {23, 23});
  auto* badge = badgeObj->AddComponent<Image>();
  const SpritePtr ready = Sprite::Get("art/boosters/badge_ready.svg", 0.48f, 0.48f);
  badge->sprite = Sprite::Get("art/boosters/badge_offer.svg", 0.48f, 0.48f);
  badge->preserveAspect = true;
  badge->alsoShows = {ready};
  // an arrow that pulses while play runs, and stops mid-way while a card is up
  auto* arrow = world.CreateObject("Arrow", hud);
  arrow->AddComponent<RectTransform>()->Set(A::Center, {0, 60}, {26, 26});
  auto* arrowImg = arrow->AddComponent<Image>();
  arrowImg->sprite = Sprite::Get("art/boosters/arrow.svg", 0.64f, 0.64f);
  arrowImg->preserveAspect = true;
  Tween::ScaleLoop(arrow, {0.72f, 0.72f, 1}, 0.45f);

  Frames(3);  // the scene's first frames: what it may show is prepared
  EXPECT_FALSE(world.FindObject("Strip")) << "the ads' copies are not shown";
  EXPECT_FALSE(InputScript::UICentre("AdClose"));

  ad->ShowAdmobBanner();  // loads on the next frame
  Frames(40);
  ASSERT_TRUE(world.FindObject("HouseBanner"));
  badge->sprite = ready;
  Frames(40);  // resting at its size for more than half a second

  // the level ends: the interstitial, closed by the player
  Frames(13);  // the arrow half-way through its pulse
  ad->ShowAdmobInterstitial();
  ASSERT_TRUE(house->card());
  Frames(40);
  Tap("AdClose");
  Frames(2);
  EXPECT_FALSE(house->card());

  // a video watched to its reward; the card closes by itself
  int granted = 0;
  AdController::onVideoCompleted.Subscribe([&](int n) { granted += n; });
  Frames(60);  // the next video loads
  ad->showRewardVideo(1);
  ASSERT_TRUE(house->card());
  for (int i = 0; i < 8 * 60 && house->card(); ++i) Frames(1);
  EXPECT_FALSE(house->card());
  EXPECT_EQ(granted, 1);

  EXPECT_EQ(presenter->texturesMadeLate(), 0) << presenter->Stats();
}

// A level played to its end in the real play scene, won or lost: the banner
// loads a moment in, the result panel and the interstitial come after the
// ending's animation, the player closes the card.
class LevelEndPreparedTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { ads::SetProvider(ads::MakeProvider("house")); }
  void TearDown() override { ads::SetProvider(nullptr); }
};

TEST_P(LevelEndPreparedTest, NoTextureIsMadeFromTheLevelsFirstFramesToItsEnd) {
  matchtest::MatchScene::Options opt;
  opt.settle = 1;  // drawn from the scene's first frame on, before the banner loads
  opt.randomFill = true;
  matchtest::MatchScene s(matchtest::Background(), {}, opt);
  // the game's own pictures, beside the test's level map
  for (const char* dir : {"art", "figures"}) {
    std::error_code ec;
    std::filesystem::create_symlink(std::filesystem::path(PELMORA_SOURCE_ASSETS) / dir,
                                    std::filesystem::path(Resources::assetsDirectory()) / dir, ec);
    ASSERT_FALSE(ec) << ec.message();
  }
  platform::SdlPresenter presenter(true, 540, 960);
  ASSERT_TRUE(presenter.ok());
  if (!presenter.graphics().fontsAvailable()) GTEST_SKIP() << "no font on this machine";
  s.world().onRender = [&] { presenter.Render(s.world()); };
  ASSERT_TRUE(AdController::controller);

  s.Frames(3 * 60);
  ASSERT_TRUE(s.world().FindObject("HouseBanner"));
  auto* house = dynamic_cast<ads::HouseAdProvider*>(&ads::Provider());
  ASSERT_TRUE(house);
  if (GetParam())
    Timer::timer->Win();
  else
    Timer::timer->TimeUp();
  ASSERT_GE(s.FramesUntil([&] { return house->card() != nullptr; }, 10 * 60), 0);
  const auto& panel = GetParam() ? Timer::timer->WinUI : Timer::timer->LoseUI;
  EXPECT_TRUE(panel && panel->activeInHierarchy());
  s.Frames(60);
  testutil::ClickButton(s.world(), "AdClose");
  s.Frames(60);
  EXPECT_FALSE(house->card());
  EXPECT_GT(presenter.graphics().picturesMade(), 100) << "the scene's pictures were drawn";
  EXPECT_EQ(presenter.texturesMadeLate(), 0) << presenter.Stats();
  s.world().onRender = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Ending, LevelEndPreparedTest, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Won" : "Lost"; });

}  // namespace
