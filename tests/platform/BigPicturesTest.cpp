// The world's big pictures are held only near the view: a column of painted
// tiles scrolled past a small window, slowly and in big jumps, has every tile
// prepared before the frame that first draws it, the ones far behind let go
// (a picture drawn again from a freed texture is drawn anew), and a small
// picture kept as ever; the real map scrolled from its top makes no texture
// late and holds a few of its tiles, not all of them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../shell/SceneFixture.h"
#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "platform/BigPictures.h"
#include "platform/DrawList.h"
#include "platform/Graphics.h"
#include "platform/SdlPresenter.h"

using namespace engine;

namespace {

// A 60 x 100 pixel window (10 pixels a unit) over a column of six tiles, each
// as large as the view, and a small badge on the first.
class BigPicturesTest : public ::testing::Test {
 protected:
  static constexpr int kW = 60, kH = 100, kTiles = 6;
  void SetUp() override {
    oldW_ = Screen::width();
    oldH_ = Screen::height();
    Screen::SetSize(kW, kH);
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(target_);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    graphics_ = std::make_unique<platform::Graphics>(renderer_);
    list_ = std::make_unique<platform::DrawList>(*graphics_);
    big_ = std::make_unique<platform::BigPictures>(*graphics_);
    camera_ = world_.CreateObject("Main Camera");
    camera_->localPosition = {0, 0, -10};
    camera_->AddComponent<Camera>()->orthographicSize = 5;
    for (int i = 0; i < kTiles; ++i) {
      auto* t = world_.CreateObject("Tile" + std::to_string(i));
      t->localPosition = {0, -10.0f * static_cast<float>(i), 0};
      t->AddComponent<SpriteRenderer>()->sprite =
          Sprite::Get("art/map/tile" + std::to_string(i) + ".svg", 6, 10);
    }
    auto* badge = world_.CreateObject("Badge");
    badge->AddComponent<SpriteRenderer>()->sprite = Sprite::Get("art/map/marker.svg", 1, 1);
    badge->GetComponent<SpriteRenderer>()->sortingOrder = 1;
    big_->Begin(world_, kW, kH);
  }
  void TearDown() override {
    big_.reset();
    list_.reset();
    graphics_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    Screen::SetSize(oldW_, oldH_);
  }
  static std::string Tile(int i) { return "art/map/tile" + std::to_string(i) + ".svg"; }
  bool Held(int i) const { return graphics_->HasSvg(Tile(i), kW, kH); }
  // One frame with the camera at height y: the big pictures first (but on
  // the scene's first frame), then the calls listed; returns the textures
  // the listing made.
  int64_t FrameAt(float y, int64_t frame) {
    camera_->localPosition.y = y;
    graphics_->BeginFrame(frame);
    if (frame > 1) big_->Step(world_, false);
    const int64_t before = graphics_->texturesMade();
    list_->Collect(world_, kW, kH, &ops_);
    return graphics_->texturesMade() - before;
  }

  World world_;
  GameObject* camera_ = nullptr;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<platform::Graphics> graphics_;
  std::unique_ptr<platform::DrawList> list_;
  std::unique_ptr<platform::BigPictures> big_;
  std::vector<platform::DrawOp> ops_;
  int oldW_ = 0, oldH_ = 0;
};

// A slow scroll, and a fling moving half a window a frame.
class BigPicturesScrollTest : public BigPicturesTest,
                              public ::testing::WithParamInterface<float> {};

TEST_P(BigPicturesScrollTest, TilesArePreparedBeforeTheyAreDrawnAndLetGoWhenFarBehind) {
  EXPECT_EQ(big_->sprites().size(), static_cast<size_t>(kTiles)) << "the badge is small";
  int64_t frame = 1;
  EXPECT_EQ(FrameAt(1, frame++), 2) << "the first frame draws what it shows: a tile, the badge";
  int mostHeld = 0;
  const bool slow = GetParam() < 1;
  for (float y = 1; y >= -50; y -= GetParam()) {
    // held before this frame: a tile the view reaches now was prepared a frame ahead
    std::vector<bool> before;
    for (int i = 0; i < kTiles; ++i) before.push_back(Held(i));
    EXPECT_EQ(FrameAt(y, frame++), 0) << "at " << y << ": made in the frame that draws it";
    for (int i = 0; i < kTiles && slow; ++i) {
      const bool inView = std::fabs(-10.0f * static_cast<float>(i) - y) < 10;
      EXPECT_TRUE(!inView || before[static_cast<size_t>(i)]) << "tile " << i << " at " << y;
    }
    mostHeld = std::max(mostHeld, big_->held());
  }
  EXPECT_LE(mostHeld, 4) << "the view and a window around it";
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Held(i)) << "tile " << i << " lies far behind";
  EXPECT_TRUE(Held(4));
  EXPECT_TRUE(Held(5));
  EXPECT_TRUE(graphics_->HasSvg("art/map/marker.svg", 10, 10)) << "a small picture is kept";
  EXPECT_GE(big_->released(), 3);
  // the textures let go are reported, so a frame that drew from one draws anew
  EXPECT_GE(graphics_->TakeFreed().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BigPicturesScrollTest, ::testing::Values(0.5f, 5.0f));

TEST_F(BigPicturesTest, AViewThatRestsLooksAgainOnlyNowAndThen) {
  int64_t frame = 1;
  FrameAt(0, frame++);
  for (int i = 0; i < 5; ++i) FrameAt(0, frame++);
  EXPECT_TRUE(Held(1)) << "the tile under the view prepared while the view rests";
  EXPECT_FALSE(Held(2)) << "a window down: not near";
  // a tile moved next to the view is found within half a second
  world_.FindObject("Tile3")->localPosition.y = -10;
  world_.FindObject("Tile1")->localPosition.y = -30;
  for (int i = 0; i < 30; ++i) FrameAt(0, frame++);
  EXPECT_TRUE(Held(3));
}

// The real map at a small window, scrolled from the top down over a few of
// its tiles, as a finger drags it.
class BigPicturesMapTest : public SceneFixture {};

TEST_F(BigPicturesMapTest, TheMapScrolledHoldsAFewTilesAndMakesNoTextureLate) {
  platform::SdlPresenter presenter(true, 108, 180);
  ASSERT_TRUE(presenter.ok());
  auto frame = [&] {
    Frame();
    presenter.Render(w());
  };
  Load("MapScene");
  for (int i = 0; i < 60; ++i) frame();
  // the first-run popup closed
  Tap(UiCentre("CloseButton"));
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_FALSE(CameraMovement::mcamera->isPopup);
  const float top = CameraMovement::mcamera->transform().position().y;
  for (int drag = 0; drag < 6; ++drag) {
    Press({80, 170});
    presenter.Render(w());
    for (int k = 1; k <= 8; ++k) {
      Hold({80, 170.0f - 20.0f * static_cast<float>(k)});
      presenter.Render(w());
    }
    Release();
    presenter.Render(w());
    for (int i = 0; i < 20; ++i) frame();
  }
  const float moved = top - CameraMovement::mcamera->transform().position().y;
  EXPECT_GT(moved, 30) << "three tiles and more scrolled past";
  EXPECT_EQ(presenter.texturesMadeLate(), 0) << presenter.Stats();
  EXPECT_GT(presenter.bigPictures().released(), 0) << presenter.Stats();
  EXPECT_LE(presenter.bigPictures().held(), 4) << presenter.Stats();
}

}  // namespace
