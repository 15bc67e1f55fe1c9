// A soft picture over the whole window (the red flash) is rasterised at its
// raster scale: the prewarm, the big pictures and the draw list ask for the
// same smaller raster, so showing it makes no texture late, and its texture
// is a quarter of a window's.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "platform/SdlPresenter.h"

using namespace engine;

namespace {

TEST(SoftPicture, AHiddenGlowIsPreparedSmallerAndShownWithoutALateTexture) {
  constexpr int kW = 120, kH = 200;  // 20 pixels a unit
  Screen::SetSize(kW, kH);
  World w;
  auto* cam = w.CreateObject("Main Camera");
  cam->localPosition = {0, 0, -10};
  cam->AddComponent<Camera>()->orthographicSize = 5;
  auto* glow = w.CreateObject("Glow");
  auto* sr = glow->AddComponent<SpriteRenderer>();
  const std::string path = "art/effects/red_flash.svg";
  sr->sprite = Sprite::Get(path, 6, 10, {0.5f, 0.5f}, 0.5f);
  sr->color = {1, 1, 1, 0};  // hidden until a match
  platform::SdlPresenter p(true, kW, kH);
  ASSERT_TRUE(p.ok());
  for (int f = 0; f < 40; ++f) {
    w.Step(1.0f / 60);
    p.Render(w);
  }
  sr->color.a = 0.6f;
  for (int f = 0; f < 3; ++f) {
    w.Step(1.0f / 60);
    p.Render(w);
  }
  EXPECT_EQ(p.texturesMadeLate(), 0) << p.Stats();
  EXPECT_TRUE(p.graphics().HasSvg(path, kW / 2, kH / 2));
  EXPECT_FALSE(p.graphics().HasSvg(path, kW, kH)) << "no raster at the window's size";
}

}  // namespace
