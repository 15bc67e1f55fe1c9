// Pictures kept without their transparent borders draw the pixels of the
// whole picture: every drawing call made for the whole raster, moved to the
// kept part, puts each kept texel at the same place on the screen, and a
// scene drawn from trimmed rasters equals the scene drawn from whole ones.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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
#include "platform/TrimmedDraw.h"

using namespace engine;
using platform::CachedTexture;
using platform::TrimOp;
using Op = platform::SdlPresenter::DrawOp;
namespace fs = std::filesystem;

namespace {

// Where texel point (u, v) of the whole raster lands on the screen under `op`
// (the texture of a trimmed op holds the raster's part `trim`).
SDL_FPoint Place(const Op& op, float u, float v, const SDL_Rect& whole, const SDL_Rect* trim) {
  if (trim) {
    u -= static_cast<float>(trim->x);
    v -= static_cast<float>(trim->y);
  }
  SDL_Rect tex = trim ? SDL_Rect{0, 0, trim->w, trim->h} : whole;
  SDL_Rect s = op.hasSrc ? op.src : tex;
  SDL_FRect d = op.kind == Op::Kind::CopyExF
                    ? op.fdst
                    : SDL_FRect{static_cast<float>(op.dst.x), static_cast<float>(op.dst.y),
                                static_cast<float>(op.dst.w), static_cast<float>(op.dst.h)};
  float kx = d.w / static_cast<float>(s.w), ky = d.h / static_cast<float>(s.h);
  float lx = (op.flip & SDL_FLIP_HORIZONTAL ? static_cast<float>(s.x + s.w) - u
                                            : u - static_cast<float>(s.x)) *
             kx;
  float ly = (op.flip & SDL_FLIP_VERTICAL ? static_cast<float>(s.y + s.h) - v
                                          : v - static_cast<float>(s.y)) *
             ky;
  SDL_FPoint c = op.kind == Op::Kind::CopyExF ? op.centre : SDL_FPoint{d.w / 2, d.h / 2};
  double a = (op.kind == Op::Kind::Copy ? 0 : op.angle) * 3.14159265358979 / 180.0;
  float ca = static_cast<float>(std::cos(a)), sa = static_cast<float>(std::sin(a));
  float rx = lx - c.x, ry = ly - c.y;
  return {d.x + c.x + rx * ca - ry * sa, d.y + c.y + rx * sa + ry * ca};
}

Op Call(Op::Kind kind) {
  Op op;
  std::memset(&op, 0, sizeof op);
  op.kind = kind;
  op.r = op.g = op.b = op.a = 255;
  op.blend = SDL_BLENDMODE_BLEND;
  return op;
}

TEST(TrimmedDraw, EveryKeptTexelLandsWhereTheWholePictureDrewIt) {
  // a 100 x 80 raster whose visible part is the box (30, 12) 25 x 40
  CachedTexture t;
  t.w = 100;
  t.h = 80;
  t.trimmed = true;
  t.trim = {30, 12, 25, 40};
  const SDL_Rect whole{0, 0, t.w, t.h};
  struct Case {
    const char* what;
    Op op;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, Op op) { cases.push_back({what, op}); };
  Op at = Call(Op::Kind::Copy);
  at.dst = {17, 9, 100, 80};
  add("at its own size", at);
  Op scaled = Call(Op::Kind::Copy);
  scaled.dst = {-5, 40, 63, 51};
  add("scaled", scaled);
  Op flipped = Call(Op::Kind::CopyEx);
  flipped.dst = {10, 10, 100, 80};
  flipped.flip = SDL_FLIP_HORIZONTAL;
  add("mirrored at its own size", flipped);
  Op both = flipped;
  both.flip = SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
  add("mirrored both ways", both);
  Op turned = Call(Op::Kind::CopyEx);
  turned.dst = {40, 30, 100, 80};
  turned.angle = 34;
  add("turned about its middle", turned);
  Op any = Call(Op::Kind::CopyExF);
  any.fdst = {12.3f, 7.6f, 141.4f, 113.1f};
  any.centre = {20.5f, 100};  // a pivot low on the left
  any.angle = -71;
  any.flip = SDL_FLIP_HORIZONTAL;
  add("scaled, turned about a pivot and mirrored", any);
  Op part = Call(Op::Kind::Copy);  // a bar filled to 40 % from the left
  part.hasSrc = true;
  part.src = {0, 0, 40, 80};
  part.dst = {3, 4, 80, 160};
  add("a part of it, scaled", part);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Op trimmed = c.op;
    ASSERT_TRUE(TrimOp(trimmed, t));
    EXPECT_EQ(trimmed.texture, t.texture);
    SDL_Rect drawn = c.op.hasSrc ? c.op.src : whole, kept;
    ASSERT_TRUE(SDL_IntersectRect(&drawn, &t.trim, &kept));
    // the kept part's corners and a point inside it
    const float xs[] = {static_cast<float>(kept.x), static_cast<float>(kept.x + kept.w),
                        static_cast<float>(kept.x) + 7.25f};
    const float ys[] = {static_cast<float>(kept.y), static_cast<float>(kept.y + kept.h),
                        static_cast<float>(kept.y) + 3.5f};
    for (float u : xs)
      for (float v : ys) {
        SDL_FPoint a = Place(c.op, u, v, whole, nullptr);
        SDL_FPoint b = Place(trimmed, u, v, whole, &t.trim);
        EXPECT_NEAR(a.x, b.x, 1e-3f) << u << "," << v;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << u << "," << v;
      }
  }

  // a call that draws only what was cut away draws nothing
  Op empty = Call(Op::Kind::Copy);
  empty.hasSrc = true;
  empty.src = {0, 0, 20, 80};
  empty.dst = {0, 0, 20, 80};
  EXPECT_FALSE(TrimOp(empty, t));
  // a picture kept whole is drawn as asked
  CachedTexture full = t;
  full.trimmed = false;
  Op same = at;
  ASSERT_TRUE(TrimOp(same, full));
  EXPECT_EQ(std::memcmp(&same, &at, sizeof same), 0);
}

TEST(TrimmedDraw, TheVisibleBoxKeepsAPixelOfNothingAround) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, 0x00ffffff);  // white, but fully transparent: nothing
  auto set = [&](int x, int y, Uint32 px) {
    static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = px;
  };
  SDL_Rect box = platform::VisibleBox(s, 1);
  EXPECT_EQ(box.w, 0) << "nothing visible";
  set(5, 3, 0x01000000);  // the faintest pixel counts
  set(9, 6, 0xff102030);
  box = platform::VisibleBox(s, 1);
  EXPECT_EQ(box.x, 4);
  EXPECT_EQ(box.y, 2);
  EXPECT_EQ(box.w, 7);
  EXPECT_EQ(box.h, 6);
  set(0, 9, 0x80000000);  // at the edge: the margin stops at the surface
  box = platform::VisibleBox(s, 1);
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.y, 2);
  EXPECT_EQ(box.w, 11);
  EXPECT_EQ(box.h, 8);
  SDL_FreeSurface(s);
}

// The same scene drawn from whole rasters and from trimmed ones.
class TrimmedSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-trimmed");
    fs::create_directories(dir_ / "art");
    // a soft glow in the middle of a wide transparent box, off centre
    std::ofstream(dir_ / "art" / "glow.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 "
           "100'><defs><radialGradient id='g'><stop offset='0' stop-color='#fff0a0'/><stop "
           "offset='1' stop-color='#ff6020' stop-opacity='0'/></radialGradient></defs><circle "
           "cx='42' cy='55' r='22' fill='url(#g)'/><rect x='40' y='30' width='14' height='8' "
           "fill='#3060ff'/></svg>";
    oldAssets_ = Resources::assetsDirectory();
    Resources::SetAssetsDirectory(dir_.string());
    Input::Reset();
  }
  void TearDown() override {
    Resources::SetAssetsDirectory(oldAssets_);
    Input::Reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  using Surface = testutil::Surface;
  // The scene drawn once, read back.
  Surface Draw(bool trim, const std::string& png, size_t* bytes) {
    World w;
    auto* cam = w.CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.2f, 1};
    auto picture = [&](Vec3 at, Vec3 scale, float turn, bool mirror) {
      auto* o = w.CreateObject("glow");
      o->localPosition = at;
      o->localScale = scale;
      o->localEulerAngles = {0, 0, turn};
      auto* sr = o->AddComponent<SpriteRenderer>();
      sr->sprite = Sprite::Get("art/glow.svg", 2, 2);
      sr->flipX = mirror;
    };
    picture({-2.5f, 2.5f, 0}, {1, 1, 1}, 0, false);   // at rest
    picture({2.5f, 2.5f, 0}, {1, 1, 1}, 0, true);     // mirrored
    picture({-2.5f, -2.5f, 0}, {1, -1, 1}, 0, true);  // mirrored both ways
    picture({2.5f, -2.5f, 0}, {1, 1, 1}, 90, false);  // turned a quarter
    platform::SdlPresenter p(true, 240, 240);
    EXPECT_TRUE(p.ok());
    p.graphics().TrimBorders(trim);
    p.Render(w);
    EXPECT_TRUE(p.SaveScreenshot(png));
    *bytes = p.graphics().textureBytes() - p.graphics().textAtlas().bytes();  // the pictures
    return testutil::LoadArgbPng(png);
  }
  fs::path dir_;
  std::string oldAssets_;
};

TEST_F(TrimmedSceneTest, TrimmedPicturesDrawTheSamePixels) {
  size_t wholeBytes = 0, trimmedBytes = 0;
  Surface whole = Draw(false, (dir_ / "whole.png").string(), &wholeBytes);
  Surface trimmed = Draw(true, (dir_ / "trimmed.png").string(), &trimmedBytes);
  EXPECT_LT(trimmedBytes * 2, wholeBytes) << "the glow's raster lost its empty border";
  ASSERT_TRUE(whole && trimmed);
  ASSERT_EQ(whole->w, trimmed->w);
  ASSERT_EQ(whole->h, trimmed->h);
  int differ = 0, lit[4] = {0, 0, 0, 0};
  const Uint32 back = static_cast<Uint32*>(whole->pixels)[0];
  for (int y = 0; y < whole->h; ++y)
    for (int x = 0; x < whole->w; ++x) {
      Uint32 a = static_cast<Uint32*>(whole->pixels)[y * whole->pitch / 4 + x];
      Uint32 b = static_cast<Uint32*>(trimmed->pixels)[y * trimmed->pitch / 4 + x];
      differ += a != b;
      lit[(y * 2 / whole->h) * 2 + x * 2 / whole->w] += a != back;
    }
  for (int q = 0; q < 4; ++q) EXPECT_GT(lit[q], 200) << "glow " << q << " is drawn";
  EXPECT_EQ(differ, 0);
}

}  // namespace
