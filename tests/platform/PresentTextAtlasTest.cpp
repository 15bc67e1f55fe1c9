// Texts kept on the pages of the text atlas: a text copied out of its page is
// pixel for pixel what SDL_ttf renders for the whole string, texts that come
// and go (a score, the clock) reuse the room of old ones without touching the
// ones still shown, and a scene that opens a hidden panel, pops a popup and
// counts its score up makes no texture after its first frame.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/Graphics.h"
#include "platform/SdlPresenter.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A software renderer drawing into a surface: what a text's place on its page holds.
class TextAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_.reset(SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(target_);
    renderer_ = SDL_CreateSoftwareRenderer(target_.get());
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    graphics_ = std::make_unique<platform::Graphics>(renderer_);
    if (!graphics_->fontsAvailable()) GTEST_SKIP() << "no font on this machine";
  }
  void TearDown() override {
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    graphics_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
  }
  // What SDL_ttf makes of the whole string (the reference).
  Surface Whole(const std::string& s, int px, bool bold, int wrap, uint32_t rgb) {
    auto key = std::make_pair(px, bold);
    if (!fonts_.count(key)) fonts_[key] = TTF_OpenFont(graphics_->fontPath(bold).c_str(), px);
    TTF_Font* f = fonts_[key];
    if (!f) return nullptr;
    SDL_Color ink{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                  static_cast<Uint8>(rgb), 255};
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    SDL_Surface* out = nullptr;
    if (wrap > 0 && w > wrap) {
      TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
      out = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), ink, static_cast<Uint32>(wrap));
    } else {
      out = TTF_RenderUTF8_Blended(f, s.c_str(), ink);
    }
    if (!out) return nullptr;
    Surface argb(SDL_ConvertSurfaceFormat(out, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(out);
    return argb;
  }
  // The text's place on its page, copied out unblended.
  Surface Placed(const platform::CachedTexture* t) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(t->texture, &mode);
    SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_NONE);
    SDL_Rect dst{0, 0, t->w, t->h};
    SDL_RenderCopy(renderer_, t->texture, t->inAtlas ? &t->src : nullptr, &dst);
    SDL_SetTextureBlendMode(t->texture, mode);
    SDL_RenderFlush(renderer_);
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, t->w, t->h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Rect src{0, 0, t->w, t->h};
    SDL_SetSurfaceBlendMode(target_.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(target_.get(), &src, out.get(), nullptr);
    return out;
  }
  // Pixels that differ between the two (their sizes must agree).
  static int Differing(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return -1;
    int n = 0;
    for (int y = 0; y < a->h; ++y)
      for (int x = 0; x < a->w; ++x) {
        Uint32 pa = static_cast<const Uint32*>(a->pixels)[y * a->pitch / 4 + x];
        Uint32 pb = static_cast<const Uint32*>(b->pixels)[y * b->pitch / 4 + x];
        if ((pa >> 24) != (pb >> 24) || ((pa >> 24) != 0 && pa != pb)) ++n;
      }
    return n;
  }
  void ExpectSameAsWhole(const std::string& s, int px, bool bold, int wrap, uint32_t rgb) {
    SCOPED_TRACE(s + " at " + std::to_string(px));
    const platform::CachedTexture* t =
        graphics_->Text(s, px, bold, wrap, platform::Graphics::Align::Center, rgb);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->inAtlas);
    Surface want = Whole(s, px, bold, wrap, rgb);
    Surface got = Placed(t);
    ASSERT_TRUE(want);
    EXPECT_EQ(Differing(want.get(), got.get()), 0);
  }

  Surface target_;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<platform::Graphics> graphics_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

TEST_F(TextAtlasTest, ATextOnItsPageIsTheWholeStringAsSdlTtfRendersIt) {
  graphics_->BeginFrame(1);
  struct Case {
    std::string text;
    int px;
    bool bold;
    int wrap;
    uint32_t rgb;
  };
  const std::vector<Case> cases = {
      {"0", 24, true, 0, 0xffffff},
      {"123450", 27, true, 0, 0xffd24a},
      {"4:29", 38, true, 0, 0xffffff},
      {"Level 17", 20, false, 0, 0xc9b8ff},
      {"AVAWAY Ty.", 31, true, 0, 0xffffff},  // pairs that kern
      {"New levels and bosses to beat, and a line that wraps twice over the box.", 21, false, 220,
       0xece6ff},
      {"A line wider than a page of the atlas", 40, true, 0, 0xffffff},  // a page of its own
  };
  for (const Case& c : cases) ExpectSameAsWhole(c.text, c.px, c.bold, c.wrap, c.rgb);
}

TEST_F(TextAtlasTest, TextsThatComeAndGoReuseTheRoomAndLeaveTheShownOnesAlone) {
  // the labels on screen all the time, a score that changes every frame and
  // now and then a large text: rows of many heights come and go
  std::vector<std::string> shown;
  for (int i = 0; i < 20; ++i) shown.push_back("Label " + std::to_string(i * 37));
  int64_t pagesAtStart = -1, madeAtStart = 0;
  for (int f = 1; f <= 2500; ++f) {
    graphics_->BeginFrame(f);
    for (const std::string& s : shown)
      ASSERT_NE(graphics_->Text(s, 26, true, 0, platform::Graphics::Align::Center), nullptr);
    ASSERT_NE(graphics_->Text(std::to_string(f * 1310), 30 + f % 3, f % 2 == 0, 0,
                              platform::Graphics::Align::Center, 0xffd24a),
              nullptr);
    // now and then a large text of another height (a banner, a popup's title)
    if (f % 40 == 0) {
      ASSERT_NE(graphics_->Text("Combo x" + std::to_string(f), 36 + (f / 40) % 5 * 9, true, 0,
                                platform::Graphics::Align::Center),
                nullptr);
    }
    if (f == 1) {
      pagesAtStart = graphics_->textAtlas().pagesMade();
      madeAtStart = graphics_->texturesMade();
    }
  }
  // the room of texts not drawn any more was used again: no page was added
  EXPECT_EQ(graphics_->textAtlas().pagesMade(), pagesAtStart);
  EXPECT_EQ(graphics_->texturesMade(), madeAtStart);
  EXPECT_GT(graphics_->textsRendered(), 2500);
  // and the texts shown all along are whole
  for (const std::string& s : shown) ExpectSameAsWhole(s, 26, true, 0, 0xffffff);
  ExpectSameAsWhole(std::to_string(2500 * 1310), 30 + 2500 % 3, true, 0, 0xffd24a);
}

// The whole presenter, headless, on a scene with a panel that opens later.
class ScenePreparedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pelmora_prepared_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "art");
    std::ofstream(dir_ / "art/box.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60' viewBox='0 0 100 60'>"
           "<rect x='4' y='4' width='92' height='52' rx='10' fill='#7040c0'/></svg>";
    oldAssets_ = Resources::assetsDirectory();
    Resources::SetAssetsDirectory(dir_.string());
    Input::Reset();
    presenter_ = std::make_unique<platform::SdlPresenter>(true, 540, 900);
    ASSERT_TRUE(presenter_->ok());
    if (!presenter_->graphics().fontsAvailable()) GTEST_SKIP() << "no font on this machine";
  }
  void TearDown() override {
    presenter_.reset();
    Resources::SetAssetsDirectory(oldAssets_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  GameObject* Ui(World& w, const char* name, GameObject* parent, RectTransform::Anchor a, Vec2 pos,
                 Vec2 size) {
    auto* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Set(a, pos, size);
    return o;
  }
  Text* Label(World& w, GameObject* parent, const std::string& s, float size) {
    auto* t = parent->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    return t;
  }
  void Frame(World& w) {
    w.Step(1.0f / 60);
    presenter_->Render(w);
  }

  fs::path dir_;
  std::string oldAssets_;
  std::unique_ptr<platform::SdlPresenter> presenter_;
};

TEST_F(ScenePreparedTest, AHiddenPanelShownLaterAndACountingScoreMakeNoTexture) {
  using A = RectTransform::Anchor;
  World w;
  auto* cam = w.CreateObject("Main Camera");
  cam->localPosition = {0, 0, -10};
  cam->AddComponent<Camera>();
  auto* hud = w.CreateObject("Hud");
  hud->AddComponent<Canvas>();
  Text* score = Label(w, Ui(w, "Score", hud, A::Top, {0, -20}, {200, 40}), "0", 24);
  auto* rounded = Ui(w, "Button", hud, A::Bottom, {0, 40}, {160, 50})->AddComponent<Image>();
  rounded->color = {0.2f, 0.62f, 0.38f, 1};
  rounded->cornerRadius = 12;
  rounded->gameObject()->AddComponent<Button>();

  // a panel on a canvas of its own, switched off, and a popup collapsed before it opens
  auto* panelRoot = w.CreateObject("PanelCanvas");
  panelRoot->AddComponent<Canvas>()->sortingOrder = 5;
  auto* panel = Ui(w, "Panel", panelRoot, A::Center, {0, 0}, {360, 220});
  panel->AddComponent<Image>()->sprite = Sprite::Get("art/box.svg");
  Label(w, Ui(w, "Title", panel, A::Top, {0, -30}, {300, 50}), "Well done!", 34);
  Text* best = Label(w, Ui(w, "Best", panel, A::Center, {0, 0}, {300, 40}), "Best 0", 22);
  panelRoot->SetActive(false);
  auto* popup = Ui(w, "Popup", hud, A::Center, {0, -200}, {200, 120});
  popup->AddComponent<Image>()->sprite = Sprite::Get("art/box.svg");
  Label(w, Ui(w, "Line", popup, A::Center, {0, 0}, {180, 40}), "Booster ready", 20);
  popup->localScale = {0, 0, 1};

  Frame(w);  // the scene's first frame: everything it may show is prepared
  const int64_t made = presenter_->graphics().texturesMade();
  for (int f = 0; f < 120; ++f) {
    score->text = std::to_string(f * 130);
    if (f == 20) panelRoot->SetActive(true);
    if (f >= 20) best->text = "Best " + std::to_string(f * 130);
    float s = f < 30 ? f / 30.0f * 1.15f : 1;  // the popup opens past its size, then rests
    popup->localScale = {s, s, 1};
    // the button held down for a while: its pressed look
    const float bx = 270, by = 900 - (40 + 25) * 1.125f;
    if (f == 60) Input::PointerDown(bx, by);
    if (f == 70) Input::PointerUp(bx, by);
    Frame(w);
    Input::BeginFrame();
  }
  EXPECT_EQ(presenter_->graphics().texturesMade(), made);
  EXPECT_EQ(presenter_->texturesMadeLate(), 0);
  EXPECT_NE(presenter_->Stats().find("made after a scene's first frames 0"), std::string::npos)
      << presenter_->Stats();
}

}  // namespace
