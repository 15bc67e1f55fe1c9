// Every text of every screen and panel fits its box, on the usual phone, a
// tall narrow window and a wide one. Each text is measured at the size it is
// drawn at (shrunk to fit when it would run out of its box, as the draw does);
// its ink must stay inside its box and off the pictures beside it. The UI walk
// lists everything a screen may show: hidden panels and popups, the ads' cards
// with each of their messages, the offer popup filled for each offer, the
// share sheet opened.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../shell/SceneFixture.h"
#include "engine/UI.h"
#include "level/Timer.h"
#include "platform/Graphics.h"
#include "shell/AdSdk.h"

namespace {

struct Shape {
  int w, h;
};
constexpr Shape kShapes[] = {{540, 900}, {400, 866}, {1200, 600}};
constexpr float kSlack = 1.5f;  // a pixel of filtering at each edge

std::string PathOf(const engine::GameObject* o) {
  std::string p;
  for (; o; o = o->parent()) p = "/" + o->name + p;
  return p;
}

bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

bool Holds(const engine::UIRect& outer, const engine::UIRect& inner) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack &&
         inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// A label that fills its parent (the usual way a box gets its text): the box
// is the parent, and the box's siblings are the text's neighbours.
bool FillsParent(const engine::RectTransform& rt) {
  return rt.anchorMin == engine::Vec2{0, 0} && rt.anchorMax == engine::Vec2{1, 1} &&
         rt.sizeDelta == engine::Vec2{0, 0} && rt.anchoredPosition == engine::Vec2{0, 0};
}

class TextFit : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    ASSERT_TRUE(renderer_);
    graphics_ = std::make_unique<platform::Graphics>(renderer_);
    ASSERT_TRUE(graphics_->fontsAvailable());
    ads::SetProvider(ads::MakeProvider("house"));
  }
  void TearDown() override {
    Load("Loading");  // the house ads' cards go with the scenes
    ads::SetProvider(nullptr);
    graphics_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    SceneFixture::TearDown();
  }

  // Every text the UI walk lists now, at `where`; returns the texts walked.
  std::vector<std::string> CheckTexts(const std::string& where) {
    std::vector<std::string> walked;
    using Item = engine::UI::DrawItem;
    const std::vector<Item> items = engine::UI::CollectEveryItem();
    std::map<const engine::Image*, engine::UIRect> art;
    for (const Item& it : items)
      if (it.kind == Item::Kind::Image && it.image->sprite && !it.otherSprite)
        art[it.image] = it.rect;
    int texts = 0;
    for (const Item& it : items) {
      if (it.kind != Item::Kind::Text || it.text->text.empty() || it.rect.w < 1 || it.rect.h < 1)
        continue;
      ++texts;
      const engine::Text& t = *it.text;
      walked.push_back(t.text);
      const int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
      const int px =
          graphics_->FitTextPx(t.text, std::max(1, static_cast<int>(std::lround(it.fontPx))),
                               t.bold, t.wrap, it.rect.w, it.rect.h, col, row);
      const SDL_FRect ink =
          graphics_->InkInBox(t.text, px, t.bold, t.wrap, it.rect.w, it.rect.h, col, row);
      if (ink.w <= 0) continue;
      const engine::UIRect drawn{it.rect.x + ink.x, it.rect.y + ink.y, ink.w, ink.h};
      const std::string name = where + " \"" + t.text + "\" " + PathOf(t.gameObject());
      EXPECT_TRUE(ink.x >= -kSlack && ink.y >= -kSlack && ink.x + ink.w <= it.rect.w + kSlack &&
                  ink.y + ink.h <= it.rect.h + kSlack)
          << name << " leaves its box: ink at (" << drawn.x << ", " << drawn.y << ") " << drawn.w
          << " x " << drawn.h << ", box (" << it.rect.x << ", " << it.rect.y << ") " << it.rect.w
          << " x " << it.rect.h;
      // The pictures beside it. A text on a plate of its own (a badge) is the
      // plate's look, and a picture that holds the whole box, or that the text
      // sits on, is the text's backdrop (a ribbon, a plate, a bar, the screen's
      // painting): neither counts.
      const engine::GameObject* self = t.gameObject();
      const auto* rt = self->GetComponent<engine::RectTransform>();
      if (rt && FillsParent(*rt) && self->parent()) self = self->parent();
      const engine::GameObject* holder = self->parent();
      if (!holder) continue;
      if (const auto* own = self->GetComponent<engine::Image>(); own && art.count(own)) continue;
      for (int i = 0; i < holder->childCount(); ++i) {
        const engine::GameObject* sib = holder->child(i);
        if (sib == self || !sib->activeSelf()) continue;
        const auto* img = sib->GetComponent<engine::Image>();
        auto at = img ? art.find(img) : art.end();
        // a picture the text sits on (its middle on it) is its backdrop
        if (at == art.end() || Holds(at->second, it.rect) ||
            at->second.Contains({drawn.x + drawn.w / 2, drawn.y + drawn.h / 2}))
          continue;
        EXPECT_FALSE(Overlap(drawn, at->second))
            << name << " runs into the picture " << PathOf(sib) << " (" << img->sprite->path << ")";
      }
    }
    EXPECT_GT(texts, 0) << where << ": no text was walked";
    return walked;
  }

  void Settle(int frames) { Frames(frames); }

  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<platform::Graphics> graphics_;
};

TEST_F(TextFit, EveryTextOfEveryScreenAndPanelStaysInItsBox) {
  for (const Shape& s : kShapes) {
    engine::Screen::SetSize(s.w, s.h);
    const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);

    Load("Loading");
    Settle(3);
    CheckTexts(shape + " loading");

    Load("HomeScene");
    Settle(100);  // the panel has slid in
    CheckTexts(shape + " home");
    if (auto* share = w().FindObject("NativeShare")) share->SendMessage("Share");
    Settle(2);
    const auto sheet = CheckTexts(shape + " home with the share sheet");
    EXPECT_NE(std::find(sheet.begin(), sheet.end(), "Share Via"), sheet.end())
        << "the share sheet did not open";

    Load("MapScene");
    Settle(60);  // the buttons are built, level 1's popup is open
    CheckTexts(shape + " map");

    for (const char* level : {"1", "3", "classic"}) {
      Load(scenes::FirstScene(std::string(level)));
      Settle(120);  // the start sequence is over
      const std::string at = shape + " level " + level;
      CheckTexts(at);
      for (int offer = 0; offer < 3; ++offer) {
        if (!Timer::timer) break;
        Timer::timer->ShowWatchVideoPopup(offer);
        Settle(2);
        CheckTexts(at + " offer " + std::to_string(offer));
        Timer::timer->HideWatchVid();
        Settle(1);
      }
    }
  }
}

}  // namespace
