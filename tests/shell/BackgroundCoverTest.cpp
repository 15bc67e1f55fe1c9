// The painted backgrounds reach every edge of the view on every window shape:
// the play scene's level background and the map's painting.
#include <gtest/gtest.h>

#include "../board/BoardFixture.h"
#include "SceneFixture.h"
#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "shell/ScreenAdaptation.h"

namespace {

struct Shape {
  int w, h;
};
// the usual phone, a tall phone (narrowed camera), a square window, full HD
constexpr Shape kShapes[] = {{540, 900}, {540, 1170}, {900, 900}, {1080, 1920}};

// Expects the sprite of `o` to cover the main camera's view left to right, and
// top to bottom unless `widthOnly`.
void ExpectCovers(engine::GameObject* o, bool widthOnly, const Shape& s) {
  ASSERT_NE(o, nullptr);
  auto* sr = o->GetComponent<engine::SpriteRenderer>();
  auto* cam = engine::Camera::main();
  ASSERT_TRUE(sr && sr->sprite && cam);
  const engine::Vec3 c = cam->gameObject()->position(), p = o->position(), k = o->lossyScale();
  const float halfW = cam->orthographicSize * cam->aspect(), halfH = cam->orthographicSize;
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

class MapPaintCover : public SceneFixture {};

TEST_F(MapPaintCover, TheMapPaintingSpansTheViewOnEveryShape) {
  for (const Shape& s : kShapes) {
    engine::Screen::SetSize(s.w, s.h);
    Load("MapScene");
    Frames(3);
    // the painting scrolls up and down under the camera: every tile spans the width
    for (const char* tile : {"Tile0", "Tile3"}) ExpectCovers(w().FindObject(tile), true, s);
  }
}

}  // namespace
