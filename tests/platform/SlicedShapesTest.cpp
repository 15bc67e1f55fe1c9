// Big rounded rectangles kept in pieces draw the pixels of the whole: the
// pieces are cut only from an even middle, and a UI of panels, a filling bar
// and a clipped panel drawn from pieces equals the one drawn from whole
// rectangles, with much smaller textures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../TestDir.h"
#include "../support/Pictures.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/RasterCache.h"
#include "platform/SdlPresenter.h"
#include "platform/TrimmedDraw.h"

using namespace engine;
namespace fs = std::filesystem;
using A = RectTransform::Anchor;

namespace {

constexpr float kStep = 1.0f / 60;

Uint32 Pixel(const SDL_Surface* s, int x, int y) {
  return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
}

TEST(SlicedShapes, PiecesAreCutOnlyFromAnEvenMiddle) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='40' viewBox='0 0 60 40'><rect "
      "width='60' height='40' rx='6' fill='#3080c0'/></svg>";
  SDL_Surface* s = platform::RasteriseSvg(svg, 60, 40);
  ASSERT_NE(s, nullptr);
  SDL_Surface* pieces = platform::SlicesOf(s, 6);
  ASSERT_NE(pieces, nullptr);
  EXPECT_EQ(pieces->w, 15);
  EXPECT_EQ(pieces->h, 15);
  // the corners are the whole's own, the middle its even colour
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(Pixel(pieces, x, y), Pixel(s, x, y));
      EXPECT_EQ(Pixel(pieces, 9 + x, 9 + y), Pixel(s, 54 + x, 34 + y));
      EXPECT_EQ(Pixel(pieces, 9 + x, y), Pixel(s, 54 + x, y));
    }
  EXPECT_EQ(Pixel(pieces, 7, 7), Pixel(s, 30, 20));
  SDL_FreeSurface(pieces);
  // a corner said smaller than the shape's leaves its curve in the middle
  EXPECT_EQ(platform::SlicesOf(s, 2), nullptr);
  // a shape no bigger than its pieces is not cut
  EXPECT_EQ(platform::SlicesOf(s, 20), nullptr);
  // one pixel off in the middle keeps it whole
  static_cast<Uint32*>(s->pixels)[20 * s->pitch / 4 + 40] ^= 1;
  EXPECT_EQ(platform::SlicesOf(s, 6), nullptr);
  SDL_FreeSurface(s);
}

TEST(SlicedShapes, ThePiecesAreWhatIsKeptOnDisk) {
  const fs::path dir = testutil::FreshTestDir("pelmora-sliced-kept");
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(r, nullptr);
  auto make = [&](int64_t* hits) {
    platform::Graphics g(r);
    g.SliceShapes(true);
    g.KeepRastersIn(dir.string());
    const platform::CachedTexture* t = g.RoundedRect(400, 560, 30, 0x261452faU);
    EXPECT_TRUE(t && t->sliced);
    *hits = g.rasterCache()->hits();
  };
  int64_t first = 0, again = 0;
  make(&first);
  make(&again);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(again, 1) << "a later start reads the pieces back";
  uintmax_t kept = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".px") kept += fs::file_size(e.path());
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 400u * 560 * 4 / 20) << "the pieces, not the whole rectangle";
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

class SlicedSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-sliced");
    fs::create_directories(dir_);
    Screen::SetSize(540, 900);
    Input::Reset();
  }
  void TearDown() override {
    Input::Reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static GameObject* Ui(World& w, const char* name, GameObject* parent, A a, Vec2 pos, Vec2 size) {
    auto* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Set(a, pos, size);
    return o;
  }
  static Image* Rounded(GameObject* o, Color c, float radius) {
    auto* img = o->AddComponent<Image>();
    img->color = c;
    img->cornerRadius = radius;
    return img;
  }
  // The UI drawn once, read back; `bytes`: what its rectangles' textures hold.
  testutil::Surface Draw(bool slice, const std::string& png, size_t* bytes) {
    World w;
    auto* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // a big opaque panel, and a smaller one on it (blended over it)
    Rounded(Ui(w, "Panel", canvas, A::Center, {0, 0}, {400, 560}), {0.15f, 0.1f, 0.35f, 1}, 30);
    Rounded(Ui(w, "Card", canvas, A::Center, {10, 120}, {300, 200}), {0.9f, 0.75f, 0.3f, 1}, 22);
    // a bar filled from the left, half way (its filled part a cut of the whole, at
    // its own size)
    Rounded(Ui(w, "Bar", canvas, A::Center, {0, -120}, {330, 190}), {0.2f, 0.7f, 0.4f, 1}, 40)
        ->fillAmount = 0.5f;
    // a panel inside a clipping view, showing only its top
    auto* view = Ui(w, "View", canvas, A::Center, {0, -330}, {360, 70});
    view->AddComponent<Image>()->color = {0, 0, 0, 1};
    auto* content = Ui(w, "Content", view, A::StretchAll, {0, 0}, {0, 0});
    view->AddComponent<ScrollView>()->content = content->GetComponent<RectTransform>();
    Rounded(Ui(w, "Inside", content, A::Center, {0, -60}, {340, 220}), {0.8f, 0.2f, 0.3f, 1}, 26);
    w.Step(kStep);
    platform::SdlPresenter p(true, 540, 900);
    EXPECT_TRUE(p.ok());
    p.graphics().SliceShapes(slice);
    p.Render(w);
    EXPECT_TRUE(p.SaveScreenshot(png));
    *bytes = p.graphics().textureBytes() - p.graphics().textAtlas().bytes();
    return testutil::LoadArgbPng(png);
  }
  fs::path dir_;
};

TEST_F(SlicedSceneTest, PanelsInPiecesDrawTheSamePixels) {
  size_t wholeBytes = 0, slicedBytes = 0;
  auto whole = Draw(false, (dir_ / "whole.png").string(), &wholeBytes);
  auto sliced = Draw(true, (dir_ / "sliced.png").string(), &slicedBytes);
  ASSERT_TRUE(whole && sliced);
  EXPECT_LT(slicedBytes * 5, wholeBytes) << "the big rectangles are kept in pieces";
  EXPECT_EQ(testutil::DifferingPixels(whole.get(), sliced.get()), 0);
  // what is drawn: the panel's colour in its middle, the bar's cut end
  const Uint32 back = Pixel(whole.get(), 2, 2);
  EXPECT_NE(Pixel(whole.get(), 270, 450), back);
  EXPECT_NE(Pixel(whole.get(), 200, 450 + 135), Pixel(whole.get(), 400, 450 + 135))
      << "the bar is filled only part of the way";
}

}  // namespace
