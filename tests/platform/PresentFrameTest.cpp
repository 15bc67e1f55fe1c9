// Which frames the presenter draws: an unchanged picture is left as it is, a
// small change is drawn only in its rectangles of the kept picture (and the
// result is the picture a whole redraw gives), an idle animation is drawn at
// 15 frames a second until a touch comes, and scaling, fading and turning a
// picture makes no new texture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../TestDir.h"
#include "../support/Pictures.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/SdlPresenter.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PresentFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-frames");
    fs::create_directories(dir_ / "art");
    // a disc with soft edges: blending and filtering show in its pixels
    std::ofstream(dir_ / "art" / "disc.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 "
           "100'><circle cx='50' cy='50' r='45' fill='#30c060' stroke='#ffffff' "
           "stroke-width='6'/></svg>";
    std::ofstream(dir_ / "art" / "square.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 "
           "100'><rect width='100' height='100' fill='#c03040'/></svg>";
    oldAssets_ = Resources::assetsDirectory();
    Resources::SetAssetsDirectory(dir_.string());
    Input::Reset();
    presenter_ = std::make_unique<platform::SdlPresenter>(true, 200, 200);
    ASSERT_TRUE(presenter_->ok());
    auto* cam = w_.CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.2f, 1};
  }
  void TearDown() override {
    presenter_.reset();
    Resources::SetAssetsDirectory(oldAssets_);
    Input::Reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  GameObject* Picture(const char* file, Vec3 pos, int order = 0) {
    auto* o = w_.CreateObject(file);
    o->localPosition = pos;
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Get(std::string("art/") + file, 2, 2);
    sr->sortingOrder = order;
    return o;
  }
  // One frame as the executable runs it: input, step, draw, show.
  void Frame() {
    Input::BeginFrame();
    w_.Step(1.0f / 60);
    presenter_->Render(w_);
    presenter_->Present();
  }
  // Pixels that differ between what the window shows now and a whole redraw.
  int DifferFromWholeRedraw() {
    std::string shown = (dir_ / "shown.png").string(), whole = (dir_ / "whole.png").string();
    if (!presenter_->SaveShown(shown) || !presenter_->SaveScreenshot(whole)) return -1;
    return testutil::DifferingPixels(testutil::LoadArgbPng(shown).get(),
                                     testutil::LoadArgbPng(whole).get());
  }

  fs::path dir_;
  std::string oldAssets_;
  World w_;
  std::unique_ptr<platform::SdlPresenter> presenter_;
};

TEST_F(PresentFrameTest, AnUnchangedPictureIsNotDrawnAgainAndAChangeOrAForcedFrameIs) {
  GameObject* disc = Picture("disc.svg", {0, 0, 0});
  Frame();
  EXPECT_TRUE(presenter_->drewLastFrame()) << "the first frame";
  Frame();
  EXPECT_FALSE(presenter_->drewLastFrame()) << "nothing changed";
  disc->GetComponent<SpriteRenderer>()->color.a = 0.5f;
  Frame();
  EXPECT_TRUE(presenter_->drewLastFrame()) << "a fade";
  Frame();
  EXPECT_FALSE(presenter_->drewLastFrame());
  presenter_->ForceRedraw();  // as after an expose
  Frame();
  EXPECT_TRUE(presenter_->drewLastFrame()) << "forced";
  disc->SetActive(false);
  Frame();
  EXPECT_TRUE(presenter_->drewLastFrame()) << "a picture gone";
  EXPECT_EQ(presenter_->framesDrawn() + presenter_->framesSkipped(), 6);
}

// Moves, turns, fades and a picture passing under another: each frame drawn
// only where it changed must equal the whole picture drawn again.
TEST_F(PresentFrameTest, APartlyRedrawnPictureIsTheWholePicture) {
  presenter_->SetKeepPicture(true);
  Picture("square.svg", {-2, -2, 0}, 0);
  GameObject* top = Picture("square.svg", {1.5f, 1.5f, 0}, 5);
  top->localScale = {0.6f, 0.6f, 1};
  GameObject* mover = Picture("disc.svg", {-3, 1, 0}, 2);
  GameObject* spinner = Picture("disc.svg", {2, -2, 0}, 1);
  spinner->localScale = {0.5f, 0.5f, 1};
  // a limb hanging from its shoulder (a pivot at its top), drawn scaled
  GameObject* limb = w_.CreateObject("limb");
  limb->localPosition = {-1, 3, 0};
  limb->localScale = {0.7f, 0.7f, 1};
  auto* lsr = limb->AddComponent<SpriteRenderer>();
  lsr->sprite = Sprite::Get("art/square.svg", 0.6f, 2.4f, {0.5f, 1});
  lsr->sortingOrder = 3;
  GameObject* popup = Picture("disc.svg", {0.5f, 0.5f, 0}, 4);
  popup->SetActive(false);
  Frame();
  struct Step {
    const char* what;
    void (*change)(GameObject* const* o, int i);  // mover, spinner, limb, popup
  };
  const Step steps[] = {
      {"a move under a picture on top",
       [](GameObject* const* o, int i) {
         o[0]->localPosition = {o[0]->localPosition.x + 0.37f, o[0]->localPosition.y + 0.11f * i,
                                0};
       }},
      {"a turn", [](GameObject* const* o, int i) { o[1]->localEulerAngles.z = 13.0f * i; }},
      {"a fade and a scale",
       [](GameObject* const* o, int i) {
         o[0]->GetComponent<SpriteRenderer>()->color.a = 1 - 0.07f * i;
         o[1]->localScale = {0.5f + 0.05f * i, 0.5f + 0.05f * i, 1};
       }},
      {"a limb swinging about its shoulder",
       [](GameObject* const* o, int i) { o[2]->localEulerAngles.z = 17.0f * i - 60; }},
      {"a picture coming and going between others",
       [](GameObject* const* o, int i) { o[3]->SetActive(i % 3 != 0); }},
  };
  GameObject* const objects[] = {mover, spinner, limb, popup};
  Input::PointerDown(1, 1);  // a finger is down: every frame is drawn, none left for later
  for (const Step& st : steps) {
    for (int i = 1; i <= 8; ++i) {
      st.change(objects, i);
      Frame();
    }
    int64_t partial = presenter_->framesPartial();
    EXPECT_EQ(DifferFromWholeRedraw(), 0) << st.what;
    Frame();  // drawn whole by the screenshot: the next change is partial again
    st.change(objects, 9);
    Frame();
    EXPECT_GT(presenter_->framesPartial(), partial) << st.what << ": drawn only where it changed";
  }
  Input::PointerUp(1, 1);
}

// Only the changed rectangles reach the window when it has kept the last
// picture after a present; a window whose picture is gone after a present
// (buffers flipped, or scribbled over) is sent the whole picture each time.
TEST_F(PresentFrameTest, TheWindowGetsOnlyTheChangeWhenItKeptThePicture) {
  struct Case {
    const char* name;
    bool windowLosesPicture;
  };
  const Case cases[] = {{"the window keeps its picture", false},
                        {"the window's picture is gone after a present", true}};
  for (const Case& c : cases) {
    presenter_.reset();
    presenter_ = std::make_unique<platform::SdlPresenter>(true, 200, 200);
    ASSERT_TRUE(presenter_->ok());
    presenter_->SetKeepPicture(true);
    SDL_Renderer* r = SDL_GetRenderer(presenter_->window());
    GameObject* back = Picture("square.svg", {-1, -1, 0}, 0);
    GameObject* mover = Picture("disc.svg", {-3, 1, 0}, 2);
    mover->localScale = {0.5f, 0.5f, 1};
    for (int i = 0; i < 12; ++i) {
      mover->localPosition = {-3 + 0.3f * static_cast<float>(i), 1, 0};
      Input::BeginFrame();
      w_.Step(1.0f / 60);
      presenter_->Render(w_);
      if (i == 11) break;  // the last frame is looked at before it is shown
      presenter_->Present();
      if (c.windowLosesPicture) {
        SDL_SetRenderDrawColor(r, 250, 0, 250, 255);
        SDL_RenderClear(r);
      }
    }
    EXPECT_GT(presenter_->framesPartial(), 5) << c.name;
    if (c.windowLosesPicture)
      EXPECT_EQ(presenter_->framesKept(), 0) << c.name;
    else
      EXPECT_GT(presenter_->framesKept(), 5) << c.name;
    EXPECT_EQ(DifferFromWholeRedraw(), 0) << c.name;
    back->SetActive(false);
    mover->SetActive(false);
  }
}

// Idle (nobody touching, nothing big moving): a wobble is drawn at 15 frames
// a second, a figure only breathing (moving a pixel to and fro) at 3.75, even
// just after a big change; a finger down, or a big change, is drawn every
// frame.
TEST_F(PresentFrameTest, AnIdleAnimationIsDrawnAtAQuarterRateUntilATouch) {
  presenter_->SetKeepPicture(true);
  GameObject* back = Picture("square.svg", {0, 0, 0});
  back->localScale = {3, 3, 1};
  GameObject* hint = Picture("disc.svg", {2, 2, 0}, 1);
  hint->localScale = {0.4f, 0.4f, 1};
  GameObject* figure = Picture("disc.svg", {-2, 2, 0}, 1);
  figure->localScale = {0.4f, 0.4f, 1};
  for (int i = 0; i < 70; ++i) Frame();  // a second without a touch
  enum class Moves { Wobble, Breath, BigThenBreath, Big };
  struct Case {
    const char* name;
    Moves moves;
    bool touching;
    int drawnMin, drawnMax;
  };
  const Case cases[] = {
      {"nobody touches", Moves::Wobble, false, 9, 11},
      {"a figure breathing", Moves::Breath, false, 2, 3},
      {"a figure breathing after a big change", Moves::BigThenBreath, false, 2, 3},
      {"a big picture moving", Moves::Big, false, 37, 40},
      {"a finger is down", Moves::Wobble, true, 40, 40},
      {"a figure breathing, a finger down", Moves::Breath, true, 9, 10}};
  for (const Case& c : cases) {
    for (int i = 0; i < 20; ++i) Frame();  // settled
    if (c.touching) Input::PointerDown(10, 10);
    int64_t before = presenter_->framesDrawn();
    for (int i = 0; i < 40; ++i) {
      float t = static_cast<float>(i);
      if (c.moves == Moves::Wobble)
        hint->localEulerAngles.z = 9 * std::sin(t);  // wobbles every frame
      else if (c.moves == Moves::Breath || c.moves == Moves::BigThenBreath)
        figure->localPosition = {-2, 2 + 0.05f * static_cast<float>(i / 4 % 2), 0};  // a pixel
      else
        back->localPosition = {0.5f * std::sin(t), 0, 0};  // a third of the window
      if (c.moves == Moves::BigThenBreath && i == 0) back->localPosition = {0.5f, 0, 0};
      Frame();
    }
    int64_t drawn = presenter_->framesDrawn() - before;
    EXPECT_GE(drawn, c.drawnMin) << c.name;
    EXPECT_LE(drawn, c.drawnMax) << c.name;
    back->localPosition = {0, 0, 0};
    figure->localPosition = {-2, 2, 0};
    if (c.touching) Input::PointerUp(10, 10);
    for (int i = 0; i < 70; ++i) Frame();  // a second without a touch again
  }
}

// Before anyone has touched the game, its first second is as quiet as any
// other: a figure breathing from the first frame is not drawn every frame.
TEST_F(PresentFrameTest, TheFirstSecondIsQuietUntilATouch) {
  presenter_->SetKeepPicture(true);
  GameObject* back = Picture("square.svg", {0, 0, 0});
  back->localScale = {3, 3, 1};
  GameObject* figure = Picture("disc.svg", {-2, 2, 0}, 1);
  figure->localScale = {0.4f, 0.4f, 1};
  for (int i = 0; i < 3; ++i) Frame();  // the window learns whether it keeps its picture
  int64_t before = presenter_->framesDrawn();
  for (int i = 0; i < 48; ++i) {
    figure->localPosition = {-2, 2 + 0.05f * static_cast<float>(i / 2 % 2), 0};
    Frame();
  }
  EXPECT_LE(presenter_->framesDrawn() - before, 4);
}

TEST_F(PresentFrameTest, ScalingFadingAndTurningAPictureMakesNoNewTexture) {
  GameObject* disc = Picture("disc.svg", {0, 0, 0});
  Frame();
  int64_t made = presenter_->graphics().texturesMade();
  auto* sr = disc->GetComponent<SpriteRenderer>();
  for (int i = 0; i <= 60; ++i) {
    float s = 0.1f + 0.05f * static_cast<float>(i);  // 0.1 to 3.1
    disc->localScale = {s, s, 1};
    disc->localEulerAngles.z = 7.0f * static_cast<float>(i);
    sr->color = {1, 1 - i / 80.0f, 1, 1 - i / 70.0f};
    Frame();
    ASSERT_TRUE(presenter_->drewLastFrame());
  }
  EXPECT_EQ(presenter_->graphics().texturesMade(), made);
}

}  // namespace
