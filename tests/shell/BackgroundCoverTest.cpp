// The painted backgrounds reach every edge of the view on every window shape:
// the play scene's level background, and at their own shape (cropped, never
// stretched) the map's painting and the loading and home backdrops; the map's
// camera fills the window and keeps its buttons clear of the edges and of the
// Home button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../board/BoardFixture.h"
#include "SceneFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "platform/DrawList.h"
#include "platform/Graphics.h"
#include "progress/CameraMovement.h"
#include "shell/ScreenAdaptation.h"

namespace {

struct Shape {
  int w, h;
};
// the usual phone, a tall phone (narrowed camera), a square window, full HD,
// a wide window and a tall narrow one
constexpr Shape kShapes[] = {{540, 900},   {540, 1170}, {900, 900},
                             {1080, 1920}, {1200, 600}, {400, 866}};

// Expects the sprite of `o` to cover what the main camera shows (its view and
// the bands beside it on a tall window) left to right, and top to bottom
// unless `widthOnly`.
void ExpectCovers(engine::GameObject* o, bool widthOnly, const Shape& s) {
  ASSERT_NE(o, nullptr);
  auto* sr = o->GetComponent<engine::SpriteRenderer>();
  auto* cam = engine::Camera::main();
  ASSERT_TRUE(sr && sr->sprite && cam);
  const engine::Vec3 c = cam->gameObject()->position(), p = o->position(), k = o->lossyScale();
  const float halfW = cam->shownHalfSize().x, halfH = cam->shownHalfSize().y;
  const float bw = sr->sprite->width * k.x / 2, bh = sr->sprite->height * k.y / 2;
  const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h) + " " + o->name;
  EXPECT_LE(p.x - bw, c.x - halfW + 1e-3f) << at << ": left edge uncovered";
  EXPECT_GE(p.x + bw, c.x + halfW - 1e-3f) << at << ": right edge uncovered";
  if (widthOnly) return;
  EXPECT_LE(p.y - bh, c.y - halfH + 1e-3f) << at << ": bottom edge uncovered";
  EXPECT_GE(p.y + bh, c.y + halfH - 1e-3f) << at << ": top edge uncovered";
}

class PlayBackgroundCover : public boardtest::BoardTest {};

TEST_F(PlayBackgroundCover, TheLevelBackgroundCoversTheViewOnEveryShape) {
  const int oldW = engine::Screen::width(), oldH = engine::Screen::height();
  for (const Shape& s : kShapes) {
    engine::Screen::SetSize(s.w, s.h);
    ASSERT_TRUE(Load(boardtest::PlainMap(), "", 1, 2));
    ExpectCovers(world().FindObject("Background"), false, s);
  }
  // a window made wider while playing is covered again from the next step
  engine::Screen::SetSize(1200, 900);
  Frames(1);
  ExpectCovers(world().FindObject("Background"), false, {1200, 900});
  engine::Screen::SetSize(oldW, oldH);
}

// What the frame draws of the level background: the picture's drawing call
// must cover the window at the painting's own shape (480 x 800), cropped and
// never stretched, on the usual phone, wide windows and a tall one.
TEST_F(PlayBackgroundCover, TheDrawnLevelBackgroundKeepsThePaintingsShape) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  ASSERT_TRUE(renderer);
  {
    platform::Graphics graphics(renderer);
    platform::DrawList list(graphics);
    const int oldW = engine::Screen::width(), oldH = engine::Screen::height();
    for (const Shape& s :
         {Shape{540, 900}, Shape{1200, 600}, Shape{1920, 1080}, Shape{400, 866}, Shape{900, 900}}) {
      engine::Screen::SetSize(s.w, s.h);
      ASSERT_TRUE(Load(boardtest::PlainMap(), "", 1, 2));
      Frames(1);
      const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
      std::vector<platform::DrawOp> ops;
      list.Collect(world(), s.w, s.h, &ops);
      // the background is the first picture drawn (behind everything)
      auto first = std::find_if(ops.begin(), ops.end(), [](const platform::DrawOp& op) {
        return op.kind == platform::DrawOp::Kind::Copy;
      });
      ASSERT_NE(first, ops.end()) << at << ": no picture behind the board";
      const SDL_Rect d = first->dst;
      const SDL_Rect view = first->clip;
      EXPECT_LE(d.x, view.x) << at;
      EXPECT_LE(d.y, view.y) << at;
      EXPECT_GE(d.x + d.w, view.x + view.w) << at;
      EXPECT_GE(d.y + d.h, view.y + view.h) << at;
      // within a pixel of the painting's shape at each side
      EXPECT_NEAR(static_cast<float>(d.w) / static_cast<float>(d.h), 480.0f / 800.0f,
                  2.0f / static_cast<float>(d.h))
          << at << ": the background is drawn " << d.w << " x " << d.h << ", stretched";
    }
    engine::Screen::SetSize(oldW, oldH);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

class MapPaintCover : public SceneFixture {};

TEST_F(MapPaintCover, TheMapPaintingCoversTheWindowAndTheButtonsStayInView) {
  for (const Shape& s : kShapes) {
    engine::Screen::SetSize(s.w, s.h);
    Load("MapScene");
    Frames(3);
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    auto* cam = engine::Camera::main();
    ASSERT_TRUE(cam);
    // no bars: the camera draws into the whole window
    const auto r = cam->pixelRect();
    EXPECT_FLOAT_EQ(r.w, static_cast<float>(s.w)) << at;
    EXPECT_FLOAT_EQ(r.h, static_cast<float>(s.h)) << at;
    // the painting and its side copies span the view; nothing is stretched
    const engine::Vec3 c = cam->gameObject()->position();
    const float halfW = cam->orthographicSize * cam->aspect();
    for (const char* tile : {"Tile0", "Tile3"}) {
      float left = 1e9f, right = -1e9f;
      for (std::string part : {"", "L", "R"}) {
        engine::GameObject* paint = w().FindObject("MapPaint");
        ASSERT_TRUE(paint);
        engine::GameObject* o =
            part.empty() ? paint->Find(tile) : paint->Find("MapPaintSides")->Find(tile + part);
        ASSERT_TRUE(o) << tile << part;
        if (!o->activeInHierarchy()) continue;
        auto* sr = o->GetComponent<engine::SpriteRenderer>();
        const engine::Vec3 k = o->lossyScale();
        EXPECT_FLOAT_EQ(std::abs(k.x), 1.0f) << at << " " << tile << part << " is stretched";
        left = std::min(left, o->position().x - sr->sprite->width / 2);
        right = std::max(right, o->position().x + sr->sprite->width / 2);
      }
      EXPECT_LE(left, c.x - halfW + 1e-3f) << at << " " << tile << ": left edge uncovered";
      EXPECT_GE(right, c.x + halfW - 1e-3f) << at << " " << tile << ": right edge uncovered";
    }
    // above the top row the painting goes on (a tall window sees past it)
    EXPECT_GE(w().FindObject("TileAbove")->position().y + 5,
              CameraMovement::TOP_POS + cam->orthographicSize)
        << at;
    // the five columns of buttons and the Home button's corner fit side by side
    auto* home = w().FindObject("HomeButton")->GetComponent<engine::RectTransform>();
    const engine::UIRect hr = home->ScreenRect();
    const float leftButton = cam->WorldToScreenPoint({-2.44f, 0, 0}).x;
    const float rightButton = cam->WorldToScreenPoint({2.44f, 0, 0}).x;
    EXPECT_GT(leftButton, hr.x + hr.w) << at << ": the Home button covers the left column";
    EXPECT_LT(rightButton, static_cast<float>(s.w)) << at << ": the right column leaves the window";
  }
}

class BackdropCover : public SceneFixture {};

TEST_F(BackdropCover, TheLoadingAndHomeBackdropsCoverTheWindowAtTheirOwnShape) {
  for (const char* scene : {"Loading", "HomeScene"}) {
    for (const Shape& s : kShapes) {
      engine::Screen::SetSize(s.w, s.h);
      Load(scene);
      Frames(2);
      const std::string at =
          std::string(scene) + " " + std::to_string(s.w) + "x" + std::to_string(s.h);
      auto* bg = w().FindObject("Background");
      ASSERT_TRUE(bg) << at;
      const engine::UIRect r = bg->GetComponent<engine::RectTransform>()->ScreenRect();
      EXPECT_LE(r.x, 0.5f) << at;
      EXPECT_LE(r.y, 0.5f) << at;
      EXPECT_GE(r.x + r.w, static_cast<float>(s.w) - 0.5f) << at;
      EXPECT_GE(r.y + r.h, static_cast<float>(s.h) - 0.5f) << at;
      EXPECT_NEAR(r.w / r.h, 1440.0f / 800.0f, 0.01f) << at << ": the backdrop is stretched";
    }
  }
}

}  // namespace
