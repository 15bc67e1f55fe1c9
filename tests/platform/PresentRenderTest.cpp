// What the headless window shows, read back from its screenshots: sprites at
// known world points on known pixels (pivot, mirroring, rotation, parent
// scale), drawing order, tint, the bands beside a narrow view, re-rasterising
// after a resize, and texts in the UI and in the world.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/PresenterFactory.h"
#include "platform/SdlPresenter.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Colour channels in the range 0 to 255; alpha is dropped, because the tests only look at finished
// pixels.
struct Rgb {
  int r, g, b;
};

class PresentRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pelmora_present_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "art");
    Write("art/square.svg", "#ffffff");
    oldAssets_ = Resources::assetsDirectory();
    Resources::SetAssetsDirectory(dir_.string());
    Input::Reset();
    presenter_ = std::make_unique<platform::SdlPresenter>(true, 200, 200);
    ASSERT_TRUE(presenter_->ok());
  }
  void TearDown() override {
    presenter_.reset();
    Resources::SetAssetsDirectory(oldAssets_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Write(const std::string& rel, const std::string& fill) {
    std::ofstream(dir_ / rel) << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' "
                                 "viewBox='0 0 100 100'><rect x='0' y='0' width='100' height='100' "
                                 "fill='"
                              << fill << "'/></svg>";
  }
  // Camera at the origin: 10 world units high, so 20 pixels a unit on 200 x 200.
  Camera* MakeCamera(World& w, Color bg = {0, 0, 0, 1}) {
    auto* cam = w.CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    auto* c = cam->AddComponent<Camera>();
    c->backgroundColor = bg;
    return c;
  }
  SpriteRenderer* Square(World& w, Vec3 pos, Color c = {1, 0, 0, 1}, Vec2 pivot = {0.5f, 0.5f},
                         float width = 1, float height = 1, GameObject* parent = nullptr) {
    auto* o = w.CreateObject("sq", parent);
    o->localPosition = pos;
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Get("art/square.svg", width, height, pivot);
    sr->color = c;
    return sr;
  }
  // Draws the world, writes the screenshot and reads it back.
  void Shoot(World& w) {
    w.Step(1.0f / 60);
    presenter_->Render(w);
    std::string png = (dir_ / "shot.png").string();
    ASSERT_TRUE(presenter_->SaveScreenshot(png));
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    shot_.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(raw);
    ASSERT_TRUE(shot_);
  }
  Rgb At(int x, int y) const {
    auto* px = static_cast<const Uint32*>(shot_->pixels);
    Uint32 v = px[y * (shot_->pitch / 4) + x];
    return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
            static_cast<int>(v & 255)};
  }
  bool IsRed(int x, int y) const {
    Rgb c = At(x, y);
    return c.r > 240 && c.g < 15 && c.b < 15;
  }
  int BrightPixels(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(shot_->h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(shot_->w, x1); ++x)
        if (At(x, y).r > 128) ++n;
    return n;
  }

  fs::path dir_;
  std::string oldAssets_;
  std::unique_ptr<platform::SdlPresenter> presenter_;
  struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  std::unique_ptr<SDL_Surface, FreeSurface> shot_;
};

// World (x, y) lands on pixel (100 + 20x, 100 - 20y). So (2, 1) is pixel (140, 80), and a centred
// unit square there covers 130 .. 150 by 70 .. 90. The probes sit a few pixels inside or outside
// such edges to stay clear of antialiasing.
TEST_F(PresentRenderTest, ASpriteAtAWorldPointLandsOnTheExpectedPixels) {
  struct Case {
    const char* name;
    Vec3 pos;
    Vec2 pivot;
    Vec3 scale;
    float rotation;
    bool flipX;
    std::vector<std::pair<int, int>> covered, clear;
  };
  const std::vector<Case> cases = {
      {"centred at (2, 1)",
       {2, 1, 0},
       {0.5f, 0.5f},
       {1, 1, 1},
       0,
       false,
       {{140, 80}, {131, 71}, {149, 89}},
       {{127, 80}, {153, 80}, {140, 67}, {140, 93}}},
      {"bottom-left pivot",
       {0, 0, 0},
       {0, 0},
       {1, 1, 1},
       0,
       false,
       {{110, 90}, {101, 81}},
       {{90, 90}, {110, 110}, {123, 90}}},
      {"negative x scale mirrors",
       {0, 0, 0},
       {0, 0},
       {-1, 1, 1},
       0,
       false,
       {{90, 90}, {81, 81}},
       {{110, 90}, {90, 110}}},
      {"flipX mirrors", {0, 0, 0}, {0, 0}, {1, 1, 1}, 0, true, {{90, 90}}, {{110, 90}}},
      {"turned 90 degrees",
       {0, 0, 0},
       {0, 0},
       {1, 1, 1},
       90,
       false,
       {{90, 90}, {82, 82}},
       {{110, 90}, {90, 110}}},
      {"scaled to 2 x 0.5",
       {0, 0, 0},
       {0.5f, 0.5f},
       {2, 0.5f, 1},
       0,
       false,
       {{100, 100}, {82, 100}, {118, 100}},
       {{100, 107}, {77, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    MakeCamera(w);
    auto* sr = Square(w, c.pos, {1, 0, 0, 1}, c.pivot);
    sr->flipX = c.flipX;
    sr->gameObject()->localScale = c.scale;
    // A positive angle turns counter-clockwise: the square right of its bottom-left pivot, 100 ..
    // 120, swings over to 80 .. 100.
    sr->gameObject()->localEulerAngles.z = c.rotation;
    Shoot(w);
    for (auto [x, y] : c.covered) EXPECT_TRUE(IsRed(x, y)) << x << "," << y;
    for (auto [x, y] : c.clear) EXPECT_FALSE(IsRed(x, y)) << x << "," << y;
  }
}

TEST_F(PresentRenderTest, SortingOrderThenDepthThenCreationDecideWhatIsOnTop) {
  World w;
  MakeCamera(w);
  auto* a = Square(w, {-3, 0, 0}, {1, 0, 0, 1});  // near, but a lower sorting order
  // The camera sits at z = -10, so a larger z is farther away; this one would be covered if depth
  // were compared before sorting order.
  auto* b = Square(w, {-3, 0, 5}, {0, 0, 1, 1});
  b->sortingOrder = 1;
  Square(w, {0, 0, 0}, {1, 0, 0, 1});  // same order: the nearer one is on top
  Square(w, {0, 0, 2}, {0, 0, 1, 1});
  Square(w, {3, 0, 0}, {0, 0, 1, 1});  // same order and depth: made later is on top
  Square(w, {3, 0, 0}, {1, 0, 0, 1});
  auto* hidden = Square(w, {0, 3, 0}, {1, 0, 0, 1});
  hidden->set_enabled(false);
  Shoot(w);
  EXPECT_EQ(At(40, 100).b, 255);
  EXPECT_TRUE(IsRed(100, 100));
  EXPECT_TRUE(IsRed(160, 100));
  EXPECT_FALSE(IsRed(100, 40));
  (void)a;
}

TEST_F(PresentRenderTest, TintAlphaAndTheBandsBesideANarrowView) {
  World w;
  Camera* cam = MakeCamera(w, {0.2f, 0.2f, 0.2f, 1});
  cam->SetAspect(0.5f);  // a view of 100 x 200 pixels in the middle of the window
  Square(w, {0, 0, 0}, {0, 1, 0, 0.5f});
  Square(w, {-3, 0, 0}, {1, 0, 0, 1});  // left of the view: in the band beside it
  Square(w, {-6, 0, 0}, {1, 0, 0, 1});  // left of the window: not drawn
  Shoot(w);
  Rgb band = At(20, 100), view = At(60, 20), tinted = At(100, 100);
  EXPECT_NEAR(band.r, 51, 1);  // the world goes on past the view: no black bar
  EXPECT_NEAR(band.g, 51, 1);
  EXPECT_NEAR(view.r, 51, 1);
  EXPECT_NEAR(tinted.g, 51 / 2 + 128, 3);  // half green over the grey background
  EXPECT_NEAR(tinted.r, 51 / 2, 3);
  // at the view's scale (20 pixels a unit): x = -3 is pixels 30 .. 50
  EXPECT_TRUE(IsRed(32, 100));
  EXPECT_TRUE(IsRed(48, 92));
  EXPECT_FALSE(IsRed(27, 100));
  EXPECT_EQ(BrightPixels(0, 0, 200, 200), 20 * 20);
  // the screen point in the band is the world point drawn there
  Vec3 p = cam->ScreenToWorldPoint({40, 100});
  EXPECT_NEAR(p.x, -3, 1e-4);
  EXPECT_NEAR(p.y, 0, 1e-4);
}

TEST_F(PresentRenderTest, APictureIsRasterisedAgainAtTheNewSizeAfterAResize) {
  World w;
  MakeCamera(w);
  Square(w, {2, 1, 0});
  Shoot(w);
  EXPECT_TRUE(IsRed(140, 80));
  // Counted before the resize, so that the last check can tell a freshly rasterised picture from
  // the old texture merely stretched.
  size_t before = presenter_->graphics().textureCount();
  SDL_SetWindowSize(presenter_->window(), 400, 400);
  presenter_->PollEvents(w.frameCount + 1, nullptr);
  Shoot(w);
  EXPECT_EQ(Screen::width(), 400);
  EXPECT_EQ(presenter_->pixelWidth(), 400);
  // 40 pixels a unit now: the square covers 260 .. 300 by 140 .. 180
  EXPECT_TRUE(IsRed(262, 142));
  EXPECT_TRUE(IsRed(298, 178));
  EXPECT_FALSE(IsRed(257, 160));
  EXPECT_GT(presenter_->graphics().textureCount(), before);
}

TEST_F(PresentRenderTest, TextsRenderInTheUIAndInTheWorld) {
  World w;
  MakeCamera(w);
  auto* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* label = w.CreateObject("Label", canvas);
  label->AddComponent<RectTransform>()->Set(RectTransform::Anchor::Top, {0, -10}, {400, 100});
  auto* t = label->AddComponent<Text>();
  t->text = "Pelmora";
  t->fontSize = 60;
  auto* mesh = w.CreateObject("Level");
  mesh->localPosition = {0, -3, 0};
  auto* tm = mesh->AddComponent<TextMesh>();
  tm->text = "88";
  tm->characterSize = 1.5f;
  Shoot(w);
  // canvas scale 0.25 on 200 x 200: the label spans x 50..150, y 2.5..27.5
  EXPECT_GT(BrightPixels(50, 2, 150, 28), 60);
  EXPECT_EQ(BrightPixels(0, 30, 200, 130), 0);
  // the text mesh is centred on (100, 160), about 30 pixels high
  EXPECT_GT(BrightPixels(80, 145, 120, 175), 60);
  EXPECT_EQ(BrightPixels(0, 178, 200, 200), 0);

  // an empty or fully clear text draws nothing
  t->text.clear();
  // Both ways of drawing nothing are covered at once: the label has an empty string, the mesh
  // keeps its "88" but has zero alpha.
  tm->color.a = 0;
  Shoot(w);
  EXPECT_EQ(BrightPixels(0, 0, 200, 200), 0);
}

TEST_F(PresentRenderTest, AWorldTextWithABoxIsDrawnSmallerToStayInIt) {
  // "8888" a line of 30 pixels high is some 70 pixels wide, centred on (100, 100)
  const struct {
    Vec2 box;
    bool inside;  // all of it within x 80..120
  } cases[] = {{{0, 0}, false}, {{2, 1.5f}, true}, {{6, 1.5f}, false}};
  for (const auto& c : cases) {
    World w;
    MakeCamera(w);
    auto* tm = w.CreateObject("Level")->AddComponent<TextMesh>();
    tm->text = "8888";
    tm->characterSize = 1.5f;
    tm->box = c.box;
    Shoot(w);
    const std::string at = "box " + std::to_string(c.box.x) + " x " + std::to_string(c.box.y);
    EXPECT_GT(BrightPixels(80, 85, 120, 115), 40) << at;
    const int outside = BrightPixels(0, 0, 79, 200) + BrightPixels(121, 0, 200, 200);
    if (c.inside)
      EXPECT_EQ(outside, 0) << at << ": the text runs out of its box";
    else
      EXPECT_GT(outside, 40) << at << ": the text was shrunk without need";
  }
}

TEST_F(PresentRenderTest, UIImagesFillFromTheirOriginAndAMissingPictureIsSkipped) {
  World w;
  MakeCamera(w);
  Screen::SetSize(200, 200);
  auto* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* bar = w.CreateObject("Bar", canvas);
  bar->AddComponent<RectTransform>()->Set(RectTransform::Anchor::StretchAll, {0, 0}, {0, 0});
  auto* img = bar->AddComponent<Image>();
  img->sprite = Sprite::Get("art/square.svg");
  img->color = {1, 0, 0, 1};
  img->fillAmount = 0.5f;
  auto* broken = w.CreateObject("Broken", canvas);
  broken->AddComponent<RectTransform>()->Set(RectTransform::Anchor::Center, {0, 0}, {50, 50});
  // No such file is written. At canvas scale 0.25 this image would cover about 94 .. 106 around
  // the centre, over the probes at 97 and 103, so anything drawn in its place would spoil the red
  // expected there.
  broken->AddComponent<Image>()->sprite = Sprite::Get("art/none.svg");
  Shoot(w);
  EXPECT_TRUE(IsRed(10, 100));
  EXPECT_TRUE(IsRed(97, 100));
  EXPECT_FALSE(IsRed(103, 100));
  // Filling now starts from the right edge, so the red half moves from 0 .. 100 to 100 .. 200 and
  // the two probes beside the middle swap.
  img->fillOrigin = 1;
  Shoot(w);
  EXPECT_FALSE(IsRed(97, 100));
  EXPECT_TRUE(IsRed(103, 100));
}

// Runs without the fixture: creating the presenter must by itself set Screen to the requested
// size.
TEST(PresentFactoryTest, HeadlessRunGivesAPresenter) {
  auto p = platform::CreatePresenter(true, 120, 80);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Screen::width(), 120);
  EXPECT_EQ(Screen::height(), 80);
}

}  // namespace
