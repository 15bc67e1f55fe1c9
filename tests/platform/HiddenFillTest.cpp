// The camera's colour is not filled where the first picture drawn hides it
// with fully opaque pixels, and leaving it out changes no pixel: a picture
// with a pixel that is not quite opaque keeps the fill under that pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../TestDir.h"
#include "../support/Pictures.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/DrawList.h"
#include "platform/Graphics.h"
#include "platform/Painter.h"
#include "platform/TrimmedDraw.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An 8 x 6 picture, opaque but where `alpha` says otherwise.
testutil::Surface Picture(const std::vector<std::pair<SDL_Point, Uint8>>& alpha) {
  // The alpha list is applied in order over a picture that starts fully opaque, so a pixel named
  // twice ends with its last alpha. Points must lie inside 8 x 6, since nothing checks them before
  // the write.
  testutil::Surface s(SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_ARGB8888),
                      SDL_FreeSurface);
  auto* px = static_cast<Uint32*>(s->pixels);
  // The pitch is in bytes and a pixel takes four, so pitch / 4 is the step from one row to the
  // next, even where rows are padded.
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) px[y * s->pitch / 4 + x] = 0xff336699u;
  // The old alpha is masked off before the new one is put in the top byte: 0xff336699 with alpha
  // 128 becomes 0x80336699, its colour unchanged.
  for (const auto& [p, a] : alpha)
    px[p.y * s->pitch / 4 + p.x] = (px[p.y * s->pitch / 4 + p.x] & 0xffffffu) | Uint32{a} << 24;
  return s;
}

// The six rows match the height of the surface made by Picture; the two must change together.
std::vector<std::pair<SDL_Point, Uint8>> Column(int x, Uint8 a) {
  std::vector<std::pair<SDL_Point, Uint8>> out;
  for (int y = 0; y < 6; ++y) out.push_back({{x, y}, a});
  return out;
}

TEST(OpaqueBoxTest, HoldsOnlyFullyOpaquePixels) {
  // The corner (7, 5) is in both the column and the row and ends at 128, the row being added last.
  auto rightAndBottom = Column(7, 242);
  for (int x = 0; x < 8; ++x) rightAndBottom.push_back({{x, 5}, 128});
  // Columns 5, 6 and 7 are all in part. The box expected is empty, not 5 x 6: only a thin edge is
  // trimmed away, and a deeper one makes the picture count as hiding nothing.
  auto threeColumns = Column(7, 200);
  for (int x : {5, 6})
    for (auto& p : Column(x, 200)) threeColumns.push_back(p);
  // Boxes are x, y, width and height. The corner pixel could be avoided by giving up its row (8 x
  // 5 = 40 pixels) or its column (7 x 6 = 42); the larger box is expected. A pixel inside, away
  // from the edges, leaves no box at all, even at alpha 254.
  struct Case {
    const char* name;
    std::vector<std::pair<SDL_Point, Uint8>> alpha;
    SDL_Rect box;
  } cases[] = {
      {"opaque", {}, {0, 0, 8, 6}},
      {"last column in part", Column(7, 242), {0, 0, 7, 6}},
      {"last column and row in part", rightAndBottom, {0, 0, 7, 5}},
      {"a corner pixel", {{{7, 0}, 254}}, {0, 0, 7, 6}},
      {"a first column", Column(0, 0), {1, 0, 7, 6}},
      {"one pixel inside", {{{3, 3}, 254}}, {0, 0, 0, 0}},
      {"deeper than an edge", threeColumns, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testutil::Surface s = Picture(c.alpha);
    SDL_Rect box = platform::OpaqueBox(s.get());
    EXPECT_EQ(box.x, c.box.x);
    EXPECT_EQ(box.y, c.box.y);
    EXPECT_EQ(box.w, c.box.w);
    EXPECT_EQ(box.h, c.box.h);
  }
  // SDL clears a new surface to zero, so each pixel here has alpha 0 without being written.
  testutil::Surface clear(SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_ARGB8888),
                          SDL_FreeSurface);
  EXPECT_EQ(platform::OpaqueBox(clear.get()).w, 0) << "a transparent picture hides nothing";
}

TEST(UncoveredTest, TheBandsAroundWhatIsHidden) {
  const SDL_Rect area{0, 0, 60, 100};
  auto parts = platform::Uncovered(area, {10, 20, 30, 40});
  // The bands must add up to 6000 - 1200 = 4800 pixels while none touches the hidden part. A
  // missing band would make the sum too small, and one reaching into the hidden part fails the
  // intersection check.
  long long pixels = 0;
  for (const SDL_Rect& r : parts) {
    pixels += static_cast<long long>(r.w) * r.h;
    SDL_Rect hidden{10, 20, 30, 40};
    EXPECT_FALSE(SDL_HasIntersection(&r, &hidden));
  }
  EXPECT_EQ(parts.size(), 4u);
  EXPECT_EQ(pixels, 60 * 100 - 30 * 40);
  EXPECT_TRUE(platform::Uncovered(area, {-5, -5, 70, 110}).empty());
  // A hidden part wholly outside the area takes nothing away, so the area comes back as one piece.
  // The size is asserted first because the next line reads element 0.
  ASSERT_EQ(platform::Uncovered(area, {70, 0, 5, 5}).size(), 1u);
  EXPECT_EQ(platform::Uncovered(area, {70, 0, 5, 5})[0].w, 60);
  // Hiding columns 0 to 58 leaves a single band, the column at x = 59.
  ASSERT_EQ(platform::Uncovered(area, {0, 0, 59, 100}).size(), 1u);
  EXPECT_EQ(platform::Uncovered(area, {0, 0, 59, 100})[0].x, 59);
}

TEST(DropHiddenTest, OnlyAnUnblendedOpaqueCopyOverTheWholeWindowHidesWhatCameBefore) {
  using platform::DrawOp;
  auto copy = [](SDL_Rect dst, SDL_BlendMode blend, Uint8 a, const SDL_Rect* clip = nullptr) {
    DrawOp op = platform::NewOp(DrawOp::Kind::Copy, clip);
    op.dst = dst;
    op.blend = blend;
    op.a = a;
    return op;
  };
  // The first stops at x = 50 in a window 60 wide, so clipping to it leaves ten columns open. The
  // second runs from -60 to 120 and from -5 to 105, past the window on all four sides.
  const SDL_Rect inside{0, 0, 50, 100}, beyond{-60, -5, 180, 110};
  const auto none = SDL_BLENDMODE_NONE;
  struct Case {
    const char* name;
    std::vector<DrawOp> covers;  // between the fill and a small picture
    // The list starts with the covers plus two calls, the fill and the small picture. One cover
    // makes 3, so 2 left means the fill went; two tiles make 4. The tiles meet when the first ends
    // at -1 + 60 = 59 and the second starts there; starting at 60 leaves row 59 open, and all 4
    // stay.
    size_t left;                 // calls left
  } cases[] = {
      {"over the whole window", {copy(beyond, none, 255)}, 2},
      {"blended", {copy(beyond, SDL_BLENDMODE_BLEND, 255)}, 3},
      {"faded", {copy(beyond, none, 254)}, 3},
      {"short of the window", {copy({0, 0, 60, 99}, none, 255)}, 3},
      {"clipped short of it", {copy(beyond, none, 255, &inside)}, 3},
      // two tiles that meet: the fill under them goes, both tiles stay
      {"two tiles", {copy({-5, -1, 70, 60}, none, 255), copy({-5, 59, 70, 60}, none, 255)}, 3},
      {"two tiles a row apart",
       {copy({-5, -1, 70, 60}, none, 255), copy({-5, 60, 70, 60}, none, 255)},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawOp fill = platform::NewOp(DrawOp::Kind::Fill, nullptr);
    fill.dst = {0, 0, 60, 100};
    std::vector<DrawOp> ops{fill};
    ops.insert(ops.end(), c.covers.begin(), c.covers.end());
    // Being small and blended, this last call hides nothing itself; it shows that what comes after
    // a cover is kept.
    ops.push_back(copy({5, 5, 10, 10}, SDL_BLENDMODE_BLEND, 255));
    platform::DropHidden(&ops, 60, 100);
    ASSERT_EQ(ops.size(), c.left);
    // The small picture is last, so the call before it must be the last cover. This tells a
    // dropped fill from a dropped cover, which the count alone would not.
    EXPECT_TRUE(platform::SameCall(ops[ops.size() - 2], c.covers.back()));
  }
}

// A 60 x 100 window (10 pixels a unit) whose camera's colour is magenta,
// over a backdrop exactly the window's size, drawn by the software renderer
// over a green window.
class HiddenFillTest : public ::testing::Test {
 protected:
  static constexpr int kW = 60, kH = 100;
  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-hiddenfill");
    fs::create_directories(dir_ / "art");
    oldAssets_ = Resources::assetsDirectory();
    Resources::SetAssetsDirectory(dir_.string());
    // The screen size and the assets directory are shared by the whole process, so the old values
    // are read before they are replaced and put back in TearDown.
    oldW_ = Screen::width();
    oldH_ = Screen::height();
    Screen::SetSize(kW, kH);
  }
  void TearDown() override {
    Screen::SetSize(oldW_, oldH_);
    Resources::SetAssetsDirectory(oldAssets_);
    // With an error code, remove_all reports a failed removal there instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  struct Drawn {
    testutil::Surface picture{nullptr, SDL_FreeSurface};
    long long filled = 0;   // pixels of the camera's colour filled
    int64_t allFilled = 0;  // every call's pixels, as the painter counts them
    size_t calls = 0;       // the calls listed
  };
  // The backdrop `body` (inside a 60 x 100 svg) drawn once, the fill under
  // it left out where hidden when `skip`.
  Drawn Draw(const std::string& body, bool flip, bool skip, const std::string& ui = "") {
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before Sprite::Get asks for it.
    std::ofstream(dir_ / "art" / "back.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='100' viewBox='0 0 60 "
           "100'>"
        << body << "</svg>";
    World w;
    auto* cam = w.CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    auto* c = cam->AddComponent<Camera>();
    // Half the height seen, in units: 10 units over 100 pixels gives 10 pixels a unit, so the 6 x
    // 10 sprite below covers the window exactly.
    c->orthographicSize = 5;
    // Magenta appears in none of the pictures these tests draw, which lets the count below pick
    // out the camera's fill by its colour.
    c->backgroundColor = {1, 0, 1, 1};
    auto* back = w.CreateObject("Backdrop")->AddComponent<SpriteRenderer>();
    back->sprite = Sprite::Get("art/back.svg", 6, 10);
    back->flipX = flip;
    auto* spot = w.CreateObject("Spot");  // something drawn over it
    spot->localPosition = {1, 1, 0};
    spot->AddComponent<SpriteRenderer>()->sprite = Sprite::Get("art/back.svg", 1, 1);
    spot->GetComponent<SpriteRenderer>()->sortingOrder = 1;

    if (!ui.empty()) {  // a UI backdrop over the world, a pixel wider each side
      std::ofstream(dir_ / "art" / "ui.svg")
          << "<svg xmlns='http://www.w3.org/2000/svg' width='62' height='100' viewBox='0 0 62 "
             "100'>"
          << ui << "</svg>";
      auto* canvas = w.CreateObject("Canvas");
      auto* units = canvas->AddComponent<Canvas>();
      units->referenceWidth = kW;  // a unit a pixel
      units->referenceHeight = kH;
      auto* o = w.CreateObject("UiBackdrop", canvas);
      // 62 units centred on a window 60 wide run from x = -1 to 61, so the picture's outermost
      // columns fall outside the window.
      o->AddComponent<RectTransform>()->Set(RectTransform::Anchor::Center, {0, 0}, {62, 100});
      o->AddComponent<Image>()->sprite = Sprite::Get("art/ui.svg");
      w.Step(1.0f / 60);
    }
    Drawn d;
    d.picture.reset(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
    // Green stands for pixels nobody drew. If the fill were left out where the backdrop does not
    // fully cover, green would show instead of magenta and the two pictures would differ.
    SDL_FillRect(d.picture.get(), nullptr, 0xff00ff00u);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(d.picture.get());
    {
      // The inner block ends the graphics, the list and the painter while the renderer they were
      // given still exists; it is destroyed only after them.
      platform::Graphics g(r);
      platform::DrawList list(g);
      list.SkipHidden(skip);
      std::vector<platform::DrawOp> ops;
      g.BeginFrame(1);
      list.Collect(w, kW, kH, &ops);
      d.calls = ops.size();
      // The fill may come as several bands, so their areas are summed. The sum equals the pixels
      // covered only as long as the bands do not overlap.
      for (const platform::DrawOp& op : ops)
        if (op.kind == platform::DrawOp::Kind::Fill && op.r == 255 && op.g == 0 && op.b == 255)
          d.filled += static_cast<long long>(op.dst.w) * op.dst.h;
      platform::Painter painter(r);
      painter.DrawWhole({ops, kW, kH, false});
      d.allFilled = painter.pixelsFilled();
    }
    SDL_DestroyRenderer(r);
    return d;
  }
  fs::path dir_;
  std::string oldAssets_;
  int oldW_ = 0, oldH_ = 0;
};

// A width of 59.5 leaves column 59 half covered, so 1 x 100 = 100 pixels stay filled; flipped,
// that column is at x = 0 and the count is the same. The hole is inside, where no edge can be
// trimmed, and an opacity of 0.99 is below full alpha everywhere, so both keep all 6000.
TEST_F(HiddenFillTest, TheFillGoesOnlyWhereTheBackdropIsNotOpaqueAndNoPixelChanges) {
  struct Case {
    const char* name;
    std::string body;
    bool flip;
    long long filled;  // pixels of the camera's colour still filled
  } cases[] = {
      {"opaque", "<rect width='60' height='100' fill='#204080'/>", false, 0},
      // its last column only half covered: the fill stays under that column
      {"last column in part", "<rect width='59.5' height='100' fill='#204080'/>", false, 100},
      {"flipped", "<rect width='59.5' height='100' fill='#204080'/>", true, 100},
      // one fully transparent pixel in its middle: the fill stays whole
      {"a hole", "<path fill-rule='evenodd' fill='#204080' d='M0 0H60V100H0Z M30 50h1v1h-1Z'/>",
       false, kW * kH},
      {"nearly opaque", "<rect width='60' height='100' fill='#204080' fill-opacity='0.99'/>", false,
       kW * kH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawn whole = Draw(c.body, c.flip, false), skipped = Draw(c.body, c.flip, true);
    ASSERT_TRUE(whole.picture && skipped.picture);
    EXPECT_EQ(whole.filled, kW * kH);
    EXPECT_EQ(skipped.filled, c.filled);
    // Both drawings otherwise make the same calls, so the painter's totals differ by just the fill
    // left out: 6000 - 100 = 5900 for the half-covered column.
    EXPECT_EQ(whole.allFilled - skipped.allFilled, kW * kH - c.filled)
        << "the painter counts the pixels left out";
    EXPECT_EQ(testutil::DifferingPixels(whole.picture.get(), skipped.picture.get()), 0);
  }
}

TEST_F(HiddenFillTest, AnOpaqueUiBackdropHidesTheWorldAndNoPixelChanges) {
  const std::string back = "<rect width='60' height='100' fill='#204080'/>";
  // An opaque UI backdrop hides the three calls before it and leaves 1. With a hole it hides
  // nothing, yet the opaque world backdrop still hides the camera's fill, so 4 - 1 = 3 are left.
  struct Case {
    const char* name;
    std::string ui;
    size_t calls;  // calls left
  } cases[] = {
      {"opaque", "<rect width='62' height='100' fill='#80a040'/>", 1},
      {"with a hole",
       "<path fill-rule='evenodd' fill='#80a040' d='M0 0H62V100H0Z M30 50h1v1h-1Z'/>", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawn whole = Draw(back, false, false, c.ui), skipped = Draw(back, false, true, c.ui);
    ASSERT_TRUE(whole.picture && skipped.picture);
    EXPECT_EQ(whole.calls, 4u) << "the fill, the backdrop, the spot and the UI backdrop";
    EXPECT_EQ(skipped.calls, c.calls);
    EXPECT_EQ(testutil::DifferingPixels(whole.picture.get(), skipped.picture.get()), 0);
  }
}

}  // namespace
