// The static layer: which calls it holds, which of its tiles a region may
// copy, and (on the software renderer's window) that a picture drawn through
// it is the picture drawn without it.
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
#include "platform/StaticLayer.h"

namespace {

using platform::DrawOp;
using platform::StaticLayer;
using Op = DrawOp;

constexpr int kW = 256, kH = 256, kT = StaticLayer::kTile;

SDL_Texture* FakeTexture(int n) {
  return reinterpret_cast<SDL_Texture*>(static_cast<uintptr_t>(0x1000 * n));
}

Op Copy(int x, int y, int w, int h, int texture, SDL_BlendMode blend = SDL_BLENDMODE_BLEND) {
  Op op;
  std::memset(&op, 0, sizeof op);
  op.kind = Op::Kind::Copy;
  op.r = op.g = op.b = op.a = 255;
  op.blend = blend;
  op.texture = FakeTexture(texture);
  op.dst = {x, y, w, h};
  return op;
}

Op Background() {
  return Copy(0, 0, kW, kH, 1, SDL_BLENDMODE_NONE);
}

// A background, four cells in a row along the top (each its own picture), a
// jewel on the second.
std::vector<Op> Board() {
  std::vector<Op> ops{Background()};
  for (int i = 0; i < 4; ++i) ops.push_back(Copy(i * 64, 0, 64, 64, 10 + i));
  ops.push_back(Copy(70, 6, 50, 50, 3));
  return ops;
}

std::vector<int64_t> Ages(size_t n, int64_t age) {
  return std::vector<int64_t>(n, age);
}

const SDL_Rect kAll{0, 0, kW, kH};

class StaticLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { layer_.Reset(kW, kH); }
  // Takes `ops`, all of them rested but the last `moving`, twice (a batch
  // of calls joins once no more of them come), and fills every tile.
  void Settle(const std::vector<Op>& ops, size_t moving = 0) {
    auto ages = Ages(ops.size(), 100);
    for (size_t i = ops.size() - moving; i < ops.size(); ++i) ages[i] = 0;
    layer_.Update(ops, ages, 8);
    layer_.Update(ops, ages, 8);
    layer_.MarkValid(kAll);
  }
  int InvalidTiles() const { return kW / kT * (kH / kT) - layer_.validTiles(); }
  StaticLayer layer_;
};

TEST_F(StaticLayerTest, CallsThatRestedJoinTogetherAndAMovingOneStaysOut) {
  std::vector<Op> ops = Board();
  auto ages = Ages(ops.size(), 100);
  ages.back() = 3;  // the jewel is moving
  layer_.Update(ops, ages, 8);
  EXPECT_TRUE(layer_.empty()) << "the first frame they can join: wait for the rest";
  layer_.Update(ops, ages, 8);
  ASSERT_EQ(layer_.calls().size(), ops.size() - 1);
  for (size_t i = 0; i + 1 < ops.size(); ++i) EXPECT_TRUE(layer_.inLayer(i)) << i;
  EXPECT_FALSE(layer_.inLayer(ops.size() - 1));
  EXPECT_EQ(layer_.validTiles(), 0) << "nothing is drawn in it yet";
}

// A call of the layer that changes, goes, or drew from a freed texture
// leaves it, and only the tiles it touched must be drawn again.
TEST_F(StaticLayerTest, ACallThatChangesGoesOrIsStaleLeavesAndItsTilesAreDrawnAgain) {
  struct Case {
    const char* name;
    void (*change)(std::vector<Op>& ops);
    bool stale;  // the third cell's texture was freed
  };
  // (the last cell: drawn under no other call of the layer once it has left)
  const Case cases[] = {
      {"a cell moved", [](std::vector<Op>& ops) { ops[4].dst.x += 1; }, false},
      {"a cell tinted", [](std::vector<Op>& ops) { ops[4].a = 128; }, false},
      {"a cell gone", [](std::vector<Op>& ops) { ops.erase(ops.begin() + 4); }, false},
      {"a cell's texture freed (the same call may draw another picture)", [](std::vector<Op>&) {},
       true},
  };
  for (const Case& c : cases) {
    layer_.Reset(kW, kH);
    std::vector<Op> ops = Board();
    Settle(ops, 1);
    ASSERT_EQ(InvalidTiles(), 0) << c.name;
    const Op last = ops[4];
    c.change(ops);
    auto stale = [&](const Op& op) { return c.stale && op.texture == last.texture; };
    layer_.Update(ops, Ages(ops.size(), 100), 8,
                  c.stale ? std::function<bool(const Op&)>(stale) : nullptr);
    // its tiles (x 192-256 and a pixel either side, y 0-64) are invalid
    for (int tx = 0; tx < kW / kT; ++tx)
      for (int ty = 0; ty < kH / kT; ++ty) {
        bool touched = tx >= 5 && ty <= 2;
        if (!touched) {
          EXPECT_TRUE(layer_.Valid(tx, ty)) << c.name << " " << tx << "," << ty;
        }
      }
    EXPECT_FALSE(layer_.Valid(6, 0)) << c.name;
    EXPECT_FALSE(layer_.Valid(7, 1)) << c.name;
    // a region over it copies nothing there until its tiles are filled again
    SDL_Rect region{194, 0, 60, 60};
    auto pieces = layer_.Plan(ops, region, false);
    ASSERT_EQ(pieces.size(), 1u) << c.name;
    EXPECT_FALSE(pieces[0].fromLayer) << c.name;
    pieces = layer_.Plan(ops, region, true);
    ASSERT_EQ(pieces.size(), 1u) << c.name;
    EXPECT_TRUE(pieces[0].fromLayer) << c.name;
    EXPECT_TRUE(SDL_HasIntersection(&pieces[0].fill, &region)) << c.name;
    // elsewhere the layer is copied as it is
    pieces = layer_.Plan(ops, SDL_Rect{0, 100, 256, 100}, false);
    ASSERT_EQ(pieces.size(), 1u) << c.name;
    EXPECT_TRUE(pieces[0].fromLayer) << c.name;
    EXPECT_EQ(pieces[0].fill.w, 0) << c.name;
  }
}

// Every pixel of the layer must come from its calls: it begins with a call
// that writes the whole window, or it is not used at all.
TEST_F(StaticLayerTest, TheLayerIsUsedOnlyWhenItsFirstCallCoversTheWindow) {
  struct Case {
    const char* name;
    Op first;
    bool used;
  };
  Op clear = Copy(0, 0, 0, 0, 0);
  clear.kind = Op::Kind::Clear;
  clear.texture = nullptr;
  Op fill = Copy(0, 0, kW, kH, 0, SDL_BLENDMODE_NONE);
  fill.kind = Op::Kind::Fill;
  fill.texture = nullptr;
  Op clippedSmall = Background();
  clippedSmall.clipped = true;
  clippedSmall.clip = {0, 0, kW, kH - 10};
  Op turned = Background();
  turned.kind = Op::Kind::CopyEx;
  const Case cases[] = {
      {"a clear", clear, true},
      {"an opaque fill of the window", fill, true},
      {"an opaque copy over the window", Background(), true},
      {"an opaque copy larger than the window",
       Copy(-5, -5, kW + 10, kH + 10, 1, SDL_BLENDMODE_NONE), true},
      {"a blended copy over the window", Copy(0, 0, kW, kH, 1), false},
      {"an opaque copy short of the window", Copy(0, 1, kW, kH - 1, 1, SDL_BLENDMODE_NONE), false},
      {"an opaque copy clipped short of the window", clippedSmall, false},
      {"a turned copy", turned, false},
  };
  for (const Case& c : cases) {
    layer_.Reset(kW, kH);
    std::vector<Op> ops = Board();
    ops[0] = c.first;
    Settle(ops, 1);
    EXPECT_EQ(!layer_.empty(), c.used) << c.name;
    auto pieces = layer_.Plan(ops, SDL_Rect{0, 0, 200, 200}, true);
    ASSERT_EQ(pieces.size(), 1u) << c.name;
    EXPECT_EQ(pieces[0].fromLayer, c.used) << c.name;
  }
  // a layer whose covering call changes is dropped whole
  std::vector<Op> ops = Board();
  layer_.Reset(kW, kH);
  Settle(ops, 1);
  ops[0].r = 200;  // the background tinted
  layer_.Update(ops, Ages(ops.size(), 100), 8);
  EXPECT_TRUE(layer_.empty());
  EXPECT_EQ(layer_.validTiles(), 0);
}

// A region copies only tiles that hold the layer's calls and under which no
// other call is drawn; the rows where that fails are drawn whole.
TEST_F(StaticLayerTest, ARegionPartlyOutsideTheValidPartIsDrawnWholeThere) {
  std::vector<Op> ops = Board();
  Settle(ops, 1);
  layer_.Invalidate({0, 100, 40, 20});  // the first two tiles of row 3
  SDL_Rect region{0, 0, 256, 192};
  auto pieces = layer_.Plan(ops, region, false);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_TRUE(pieces[0].fromLayer);
  EXPECT_EQ(pieces[0].rect.y + pieces[0].rect.h, 96);
  EXPECT_FALSE(pieces[1].fromLayer) << "the row with an invalid tile";
  EXPECT_EQ(pieces[1].rect.y, 96);
  EXPECT_EQ(pieces[1].rect.h, 32);
  EXPECT_TRUE(pieces[2].fromLayer);
  // allowed to fill: one piece from the layer, its invalid tile filled first
  pieces = layer_.Plan(ops, region, true);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_TRUE(pieces[0].fromLayer);
  EXPECT_EQ(pieces[0].fill.x, 0);
  EXPECT_EQ(pieces[0].fill.y, 96);
  EXPECT_EQ(pieces[0].fill.w, 64);
  EXPECT_EQ(pieces[0].fill.h, 32);
  layer_.MarkValid(pieces[0].fill);
  EXPECT_EQ(InvalidTiles(), 0);

  // a call not in the layer drawn before one that is (a figure standing
  // behind the board): its rows are drawn whole, the rest copied
  ops = Board();
  ops.insert(ops.begin() + 1, Copy(10, 150, 20, 20, 4));  // under the cell below
  ops.push_back(Copy(0, 160, 64, 64, 2));                 // a lower cell
  layer_.Reset(kW, kH);
  auto ages = Ages(ops.size(), 100);
  ages[1] = 0;
  ages[ops.size() - 2] = 0;  // the jewel moves
  layer_.Update(ops, ages, 8);
  layer_.Update(ops, ages, 8);
  ASSERT_FALSE(layer_.empty());
  ASSERT_FALSE(layer_.inLayer(1));
  layer_.MarkValid(kAll);
  pieces = layer_.Plan(ops, kAll, false);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_TRUE(pieces[0].fromLayer);
  EXPECT_FALSE(pieces[1].fromLayer);
  EXPECT_LE(pieces[1].rect.y, 149);
  EXPECT_GE(pieces[1].rect.y + pieces[1].rect.h, 171);
  EXPECT_TRUE(pieces[2].fromLayer);
}

TEST_F(StaticLayerTest, CallsAreMatchedInOrderAfterOthersComeAndGo) {
  std::vector<Op> ops = Board();
  Settle(ops, 1);
  // bursts come before the cells' copies are listed again (the list grows in
  // the middle) and the jewel goes: the layer's calls are all still found
  std::vector<Op> now = ops;
  now.pop_back();
  now.insert(now.begin() + 2, Copy(200, 200, 30, 30, 7));
  now.insert(now.begin() + 4, Copy(220, 200, 30, 30, 7));
  layer_.Update(now, Ages(now.size(), 0), 8);
  EXPECT_EQ(layer_.calls().size(), ops.size() - 1);
  EXPECT_EQ(InvalidTiles(), 0);
  EXPECT_FALSE(layer_.inLayer(2));
  EXPECT_TRUE(layer_.inLayer(3));

  // how long each call has stayed the same
  std::vector<int64_t> since;
  platform::CarryAges(ops, std::vector<int64_t>(ops.size(), 5), now, 40, &since);
  ASSERT_EQ(since.size(), now.size());
  EXPECT_EQ(since[0], 5);
  EXPECT_EQ(since[2], 40) << "a new call";
  EXPECT_EQ(since[3], 5) << "a cell after it, found";
  platform::CarryAges(ops, std::vector<int64_t>(ops.size(), 5), now, 40, &since,
                      [](const Op& op) { return op.texture == FakeTexture(11); });
  EXPECT_EQ(since[3], 40) << "a cell whose texture was freed starts again";
}

// On the software renderer's target: frames drawn in changed regions through
// the layer show what the same frames drawn whole without it show.
class StaticLayerPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-layer");
    std::filesystem::create_directories(dir_ / "art");
    std::ofstream(dir_ / "art" / "disc.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 "
           "100'><circle cx='50' cy='50' r='45' fill='#30c060' fill-opacity='0.8' "
           "stroke='#ffffff' stroke-width='6'/></svg>";
    std::ofstream(dir_ / "art" / "back.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 "
           "100'><rect width='100' height='100' fill='#203050'/><circle cx='30' cy='60' r='40' "
           "fill='#8040a0'/></svg>";
    oldAssets_ = engine::Resources::assetsDirectory();
    engine::Resources::SetAssetsDirectory(dir_.string());
    engine::Input::Reset();
    presenter_ = std::make_unique<platform::SdlPresenter>(true, 300, 300);
    ASSERT_TRUE(presenter_->ok());
    presenter_->SetKeepPicture(true);
    presenter_->SetStaticLayer(true);
    auto* cam = w_.CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<engine::Camera>()->backgroundColor = {0.1f, 0.1f, 0.2f, 1};
  }
  void TearDown() override {
    presenter_.reset();
    engine::Resources::SetAssetsDirectory(oldAssets_);
    engine::Input::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  engine::GameObject* Picture(const char* file, engine::Vec3 pos, float size, int order) {
    auto* o = w_.CreateObject(file);
    o->localPosition = pos;
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::Get(std::string("art/") + file, size, size);
    sr->sortingOrder = order;
    return o;
  }
  void Frame() {
    engine::Input::BeginFrame();
    w_.Step(1.0f / 60);
    presenter_->Render(w_);
    presenter_->Present();
  }
  // Pixels that differ between what the window shows and the frame drawn
  // whole without the layer.
  int DifferFromDrawingWithoutLayer() {
    std::string shown = (dir_ / "shown.png").string(), whole = (dir_ / "whole.png").string();
    bool ok = presenter_->SaveShown(shown);
    presenter_->SetStaticLayer(false);
    ok = ok && presenter_->SaveScreenshot(whole);
    presenter_->SetStaticLayer(true);
    if (!ok) return -1;
    return testutil::DifferingPixels(testutil::LoadArgbPng(shown).get(),
                                     testutil::LoadArgbPng(whole).get());
  }

  std::filesystem::path dir_;
  std::string oldAssets_;
  engine::World w_;
  std::unique_ptr<platform::SdlPresenter> presenter_;
};

TEST_F(StaticLayerPictureTest, APictureDrawnThroughTheLayerIsThePictureDrawnWithoutIt) {
  Picture("back.svg", {0, 0, 0}, 10, -10);  // over the whole window
  // a picture behind the cells, not in the layer: the rows it shares with
  // them are never copied from the layer
  engine::GameObject* figure = Picture("disc.svg", {0.4f, 0.3f, 0}, 1.5f, -5);
  std::vector<engine::GameObject*> cells;
  for (int i = 0; i < 16; ++i)
    cells.push_back(
        Picture("disc.svg",
                {-3 + 2.0f * static_cast<float>(i % 4), -3 + 2.0f * static_cast<float>(i / 4), 0},
                1.9f, 0));
  engine::GameObject* jewel = Picture("disc.svg", {0, 0, 0}, 5, 5);  // big: a big region
  struct Step {
    const char* what;
    int frames;
    void (*change)(engine::GameObject* jewel, engine::GameObject* figure,
                   std::vector<engine::GameObject*>& cells, int i);
  };
  const Step steps[] = {
      {"the jewel sweeps over the cells", 40,
       [](engine::GameObject* j, engine::GameObject* f, std::vector<engine::GameObject*>&, int i) {
         j->localPosition = {-2.5f + 0.13f * static_cast<float>(i), 0.9f * std::sin(0.3f * i), 0};
       }},
      {"a cell of the layer changes under it", 20,
       [](engine::GameObject* j, engine::GameObject*, std::vector<engine::GameObject*>& c, int i) {
         j->localEulerAngles.z = 9.0f * static_cast<float>(i);
         if (i == 3) c[5]->GetComponent<engine::SpriteRenderer>()->color.a = 0.4f;
         if (i == 9) c[6]->SetActive(false);
       }},
      {"it rests, then moves again", 30,
       [](engine::GameObject* j, engine::GameObject*, std::vector<engine::GameObject*>&, int i) {
         if (i > 15) j->localPosition = {0.2f * static_cast<float>(i - 15), -1, 0};
       }},
  };
  for (int i = 0; i < 12; ++i) Frame();  // the board rests: its calls join the layer
  int64_t copies = presenter_->layerCopies();
  for (const Step& st : steps) {
    for (int i = 1; i <= st.frames; ++i) {
      st.change(jewel, figure, cells, i);
      // it comes in the last frames (too young to join), under the jewel's region
      figure->SetActive(i > st.frames - 3);
      Frame();
    }
    EXPECT_EQ(DifferFromDrawingWithoutLayer(), 0) << st.what;
    EXPECT_GT(presenter_->layerCopies(), copies) << st.what << ": drawn through the layer";
    copies = presenter_->layerCopies();
    for (int i = 0; i < 12; ++i) Frame();  // the layer joined again after the screenshot
  }
  EXPECT_GT(presenter_->layerTilesFilled(), 0);
}

}  // namespace
