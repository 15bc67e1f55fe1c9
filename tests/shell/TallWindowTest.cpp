// A tall window narrows the play scene's camera, so its view is of another
// shape than the window: the world must still reach every edge of the window
// (no black bands), the red flash with it, the boosters must stand on the
// board's edge, and a tap must find the jewel drawn under the finger.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../board/BoardFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "platform/DrawList.h"
#include "platform/SdlPresenter.h"
#include "shell/ScreenAdaptation.h"

namespace {

struct Shape {
  int w, h;
  const char* what;
};
// 412 x 915: the view is shorter than the window (bands above and below);
// 400 x 800 (a ratio of 2.00): narrower (bands left and right)
constexpr Shape kTall[] = {{412, 915, "bands above and below"}, {400, 800, "bands left and right"}};

struct FreeSurface {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, FreeSurface>;

struct Mean {
  double r = 0, g = 0, b = 0;
  int black = 0;  // pixels of pure black
};

// The mean colour of the picture's pixels in [x0, x1) x [y0, y1).
Mean MeanOf(const SDL_Surface& p, int x0, int y0, int x1, int y1) {
  Mean m;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Uint32 v = static_cast<const Uint32*>(p.pixels)[y * (p.pitch / 4) + x];
      const int r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
      m.r += r;
      m.g += g;
      m.b += b;
      if (r + g + b == 0) ++m.black;
      ++n;
    }
  if (n > 0) {
    m.r /= n;
    m.g /= n;
    m.b /= n;
  }
  return m;
}

class TallWindow : public boardtest::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    oldW_ = engine::Screen::width();
    oldH_ = engine::Screen::height();
  }
  void TearDown() override {
    presenter_.reset();
    engine::Screen::SetSize(oldW_, oldH_);
    BoardTest::TearDown();
  }
  // The play scene of `level` on a plain board in a headless window of shape `s`.
  void Open(const Shape& s, int level = 2) {
    presenter_.reset();
    presenter_ = std::make_unique<platform::SdlPresenter>(true, s.w, s.h);
    ASSERT_TRUE(presenter_->ok());
    ASSERT_EQ(engine::Screen::width(), s.w);
    ASSERT_TRUE(Load(boardtest::PlainMap(), "", 1, level));
    Frames(1);
  }
  Picture Shoot() {
    presenter_->Render(world());
    const std::string png =
        testing::TempDir() + "pelmora-tall-" + std::to_string(::getpid()) + ".png";
    EXPECT_TRUE(presenter_->SaveScreenshot(png));
    SDL_Surface* raw = IMG_Load(png.c_str());
    std::filesystem::remove(png);
    if (!raw) return nullptr;
    Picture p(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(raw);
    return p;
  }
  struct Band {
    const char* name;
    std::array<int, 4> band, inside;  // x0, y0, x1, y1: the band, the view's strip beside it
    bool underHud = false;            // the HUD's canvas covers it
  };
  // The bands beside the camera's view, each with the strip of the view next
  // to it, as wide as the band.
  static std::vector<Band> Bands(int W, int H) {
    const auto r = engine::Camera::main()->pixelRect();
    const int top = static_cast<int>(std::lround(r.y)), left = static_cast<int>(std::lround(r.x));
    if (top >= 3)
      return {{"bottom", {0, H - top, W, H}, {0, H - 2 * top, W, H - top}},
              {"top", {0, 0, W, top}, {0, top, W, 2 * top}, true}};
    if (left >= 3)
      return {{"left", {0, 0, left, H}, {left, 0, 2 * left, H}},
              {"right", {W - left, 0, W, H}, {W - 2 * left, 0, W - left, H}}};
    return {};
  }
  static Mean In(const SDL_Surface& p, const std::array<int, 4>& a) {
    return MeanOf(p, a[0], a[1], a[2], a[3]);
  }

  std::unique_ptr<platform::SdlPresenter> presenter_;

 private:
  int oldW_ = 0, oldH_ = 0;
};

TEST_F(TallWindow, TheLevelBackgroundAndTheRedFlashReachEveryEdge) {
  for (const Shape& s : kTall) {
    Open(s);
    if (HasFatalFailure()) return;
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h) + " (" + s.what + ")";
    ASSERT_FLOAT_EQ(engine::Camera::main()->aspect(), TallScreen::ASPECT) << at;
    const std::vector<Band> bands = Bands(s.w, s.h);
    ASSERT_EQ(bands.size(), 2u) << at << ": the view fills the window";
    Picture calm = Shoot();
    ASSERT_TRUE(calm) << at;
    // the red flash at its strongest
    auto* flash = world().FindObject("RedGlass")->GetComponent<engine::SpriteRenderer>();
    flash->color.a = 0.6f;
    Picture red = Shoot();
    flash->color.a = 0;
    ASSERT_TRUE(red) << at;
    for (const Band& b : bands) {
      EXPECT_EQ(In(*calm, b.band).black, 0) << at << ": black in the " << b.name << " band";
      if (b.underHud) continue;
      // the flash's vignette grows redder towards the window's edge: it
      // reddens the band at least as much as the view's strip beside it
      const double inBand = In(*red, b.band).r - In(*calm, b.band).r;
      const double inView = In(*red, b.inside).r - In(*calm, b.inside).r;
      EXPECT_GT(inView, 10) << at << " " << b.name << ": the flash is not seen";
      EXPECT_GE(inBand, inView * 0.9) << at << ": the flash stops at the " << b.name << " band";
    }
  }
}

// The boosters' row stands on the board's top edge, 8 canvas units above
// its frame, on every window shape.
TEST_F(TallWindow, TheBoostersStandOnTheBoardsEdge) {
  constexpr float kFrameTop = 8.5f + 0.12f;  // the frame's top edge above the board's origin
  for (const Shape& s : {Shape{540, 900, "the usual phone"}, kTall[0], kTall[1]}) {
    engine::Screen::SetSize(s.w, s.h);
    ASSERT_TRUE(Load(boardtest::PlainMap(), "", 1, 2));
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    engine::GameObject* bar = world().FindObject("BoosterBar");
    ASSERT_TRUE(bar) << at;
    const engine::UIRect r = bar->GetComponent<engine::RectTransform>()->ScreenRect();
    const float scale =
        world().FindObject("BoosterCanvas")->GetComponent<engine::Canvas>()->scaleFactor();
    const float edge =
        engine::Camera::main()
            ->WorldToScreenPoint({0, world().FindObject("Board")->position().y + kFrameTop, 0})
            .y;
    EXPECT_NEAR(r.y + r.h, edge - 8 * scale, 1.0f)
        << at << ": the boosters' row ends " << edge - (r.y + r.h) << " px above the frame";
  }
}

// Where the frame draws a jewel, a tap finds that jewel: at the corners of the
// board and on its bottom row, close to the band below the view.
TEST_F(TallWindow, ATapFindsTheJewelDrawnUnderIt) {
  for (const Shape& s : kTall) {
    Open(s, 4);
    if (HasFatalFailure()) return;
    platform::DrawList list(presenter_->graphics());
    for (const std::array<int, 2> cell :
         {std::array{0, 0}, std::array{3, 0}, std::array{6, 0}, std::array{6, 8}}) {
      const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h) + " cell (" +
                             std::to_string(cell[0]) + ", " + std::to_string(cell[1]) + ")";
      JewelObj* j = J(cell[0], cell[1]);
      ASSERT_TRUE(j && j->render) << at;
      // a tint no other picture has picks the jewel's drawing call out
      const engine::Color was = j->render->color;
      j->render->color = {1, 0.5f, 0.25f, 1};
      std::vector<platform::DrawOp> ops;
      list.Collect(world(), s.w, s.h, &ops);
      j->render->color = was;
      auto op = std::find_if(ops.begin(), ops.end(), [](const platform::DrawOp& o) {
        return o.texture && o.r == 255 && o.g == 128 && o.b == 64;
      });
      ASSERT_NE(op, ops.end()) << at << ": the jewel is not drawn";
      const engine::Vec2 centre{static_cast<float>(op->dst.x) + static_cast<float>(op->dst.w) / 2,
                                static_cast<float>(op->dst.y) + static_cast<float>(op->dst.h) / 2};
      engine::GameObject* hit = GC().JewelTouchChecker(centre);
      EXPECT_EQ(hit, j->gameObject()) << at << ": a tap at (" << centre.x << ", " << centre.y
                                      << ") finds " << (hit ? hit->name : "nothing");
    }
  }
}

}  // namespace
