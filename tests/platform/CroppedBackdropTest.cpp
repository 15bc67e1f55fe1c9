// A UI picture far bigger than the window (a backdrop covering a narrow
// window) is kept only where the window shows it, and draws the pixels of the
// whole picture; moved so that more of it shows, it is made again and still
// draws them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../TestDir.h"
#include "../support/Pictures.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/DrawLooks.h"
#include "platform/SdlPresenter.h"

using namespace engine;
namespace fs = std::filesystem;
using A = RectTransform::Anchor;

namespace {

TEST(ShownPart, APictureWiderThanTheWindowKeepsWhatTheWindowShows) {
  SDL_Rect part;
  // 1620 x 900 centred on a 540 x 900 window: its middle third, two pixels more each side
  ASSERT_TRUE(platform::ShownPart({-540, 0, 1620, 900}, 1620, 900, 540, 900, &part));
  EXPECT_EQ(part.x, 538);
  EXPECT_EQ(part.w, 544);
  EXPECT_EQ(part.y, 0);
  EXPECT_EQ(part.h, 900);
  // a picture the window shows nearly all of, or none of, is kept whole
  EXPECT_FALSE(platform::ShownPart({-20, 0, 580, 900}, 580, 900, 540, 900, &part));
  EXPECT_FALSE(platform::ShownPart({600, 0, 300, 300}, 300, 300, 540, 900, &part));
}

class CroppedBackdropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-cropped");
    fs::create_directories(dir_ / "art");
    // stripes and a soft spot across its whole width, so any part misplaced shows
    std::ofstream(dir_ / "art" / "wide.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='960' height='240' viewBox='0 0 960 "
           "240'><defs><radialGradient id='g'><stop offset='0' stop-color='#fff0a0'/><stop "
           "offset='1' stop-color='#3050c0'/></radialGradient></defs><rect width='960' "
           "height='240' fill='url(#g)'/><path d='M0 0 L960 240 M0 240 L960 0 M480 0 L480 240' "
           "stroke='#802040' stroke-width='7'/></svg>";
    oldAssets_ = Resources::assetsDirectory();
    Resources::SetAssetsDirectory(dir_.string());
    Screen::SetSize(240, 300);
    Input::Reset();
  }
  void TearDown() override {
    Resources::SetAssetsDirectory(oldAssets_);
    Input::Reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The backdrop (three windows wide, its centre `shift` units right of the
  // window's) drawn, then moved to `then` and drawn again; both read back.
  struct Drawn {
    testutil::Surface first{nullptr, SDL_FreeSurface}, second{nullptr, SDL_FreeSurface};
    size_t bytes = 0;  // the pictures held after the first
  };
  Drawn Draw(bool crop, float shift, float then) {
    World w;
    auto* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* o = w.CreateObject("Backdrop", canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->Set(A::Center, {shift, 0}, {1920, 480});  // 720 x 180 pixels: three windows wide
    o->AddComponent<Image>()->sprite = Sprite::Get("art/wide.svg");
    w.Step(1.0f / 60);
    platform::SdlPresenter p(true, 240, 300);
    EXPECT_TRUE(p.ok());
    p.graphics().TrimBorders(crop);
    p.Render(w);
    Drawn d;
    EXPECT_TRUE(p.SaveScreenshot((dir_ / "first.png").string()));
    d.first = testutil::LoadArgbPng((dir_ / "first.png").string());
    d.bytes = p.graphics().textureBytes() - p.graphics().textAtlas().bytes();
    rt->Set(A::Center, {then, 0}, {1920, 480});
    w.Step(1.0f / 60);
    p.Render(w);
    EXPECT_TRUE(p.SaveScreenshot((dir_ / "second.png").string()));
    d.second = testutil::LoadArgbPng((dir_ / "second.png").string());
    return d;
  }
  fs::path dir_;
  std::string oldAssets_;
};

TEST_F(CroppedBackdropTest, KeptWhereItShowsAndMadeAgainWhenMoreShows) {
  Drawn whole = Draw(false, 130, -250), cropped = Draw(true, 130, -250);
  ASSERT_TRUE(whole.first && whole.second && cropped.first && cropped.second);
  EXPECT_LT(cropped.bytes * 2, whole.bytes) << "only the part in the window is kept";
  EXPECT_EQ(testutil::DifferingPixels(whole.first.get(), cropped.first.get()), 0);
  EXPECT_EQ(testutil::DifferingPixels(whole.second.get(), cropped.second.get()), 0)
      << "moved, the part now shown is drawn too";
  EXPECT_NE(testutil::DifferingPixels(whole.first.get(), whole.second.get()), 0);
}

}  // namespace
