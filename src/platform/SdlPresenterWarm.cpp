// What a scene's UI and texts need, prepared when the scene loads: the
// pictures of every canvas at the sizes they are drawn at rest (panels and
// popups that open later included), its rounded rectangles, and every text
// of the UI and the world as it reads now, so that the pages of the text
// atlas are made in the scene's first frames and not in the middle of play.
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/SdlPresenter.h"

namespace platform {
namespace {

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

uint32_t ToRgb(engine::Color c) {
  return static_cast<uint32_t>(ToByte(c.r)) << 16 | static_cast<uint32_t>(ToByte(c.g)) << 8 |
         ToByte(c.b);
}

// The whole pixels a size may come out as when drawn: one, or, for a size
// computed anew each frame (a bar's whole from its filled part), both next
// to it when it lies about halfway.
std::vector<int> Roundings(float v, bool recomputed) {
  const float f = v - std::floor(v);
  if (recomputed && std::fabs(f - 0.5f) < 0.02f)
    return {static_cast<int>(std::floor(v)), static_cast<int>(std::floor(v)) + 1};
  return {static_cast<int>(std::lround(v))};
}

}  // namespace

void SdlPresenter::PrewarmUI(engine::World& world, float ppu) {
  using Item = engine::UI::DrawItem;
  std::set<std::tuple<std::string, int, int>> pictures;
  std::set<std::tuple<std::string, int, bool, int, int, uint32_t>> texts;
  auto text = [&](const std::string& s, int px, bool bold, int wrap, Graphics::Align align,
                  uint32_t rgb) {
    if (s.empty() || !texts.emplace(s, px, bold, wrap, static_cast<int>(align), rgb).second) return;
    WarmExtraItem t;
    t.text = s;
    t.px = px;
    t.bold = bold;
    t.wrap = wrap;
    t.align = align;
    t.rgba = rgb;
    warmExtra_.push_back(std::move(t));
  };
  for (const Item& it : engine::UI::CollectEveryItem()) {
    if (it.kind == Item::Kind::Image) {
      const engine::Image& img = *it.image;
      if (img.sprite) {  // as CollectUI asks for a picture at rest
        const std::string& path = it.otherSprite ? it.otherSprite->path : img.sprite->path;
        int w = static_cast<int>(std::ceil(it.rect.w)), h = static_cast<int>(std::ceil(it.rect.h));
        if (pictures.emplace(path, w, h).second) warmQueue_.push_back({path, w, h});
      } else if (it.cornerRadiusPx >= 1) {
        // in its colour, and as the button it is part of looks pressed (it
        // and all it holds smaller; the button's own face tinted) and
        // disabled (the face tinted)
        struct Look {
          engine::Color c;
          float scale;
        };
        std::vector<Look> looks{{it.color, 1}};
        const engine::Button* b = nullptr;
        for (const engine::GameObject* o = img.gameObject(); o && !b; o = o->parent())
          b = o->GetComponent<engine::Button>();
        if (b) {
          const bool face = b->targetGraphic ? b->targetGraphic.get() == &img
                                             : b->gameObject() == img.gameObject();
          engine::Color c = img.color, p = face ? b->pressedColor : engine::Color{1, 1, 1, 1},
                        d = b->disabledColor;
          looks.push_back({{c.r * p.r, c.g * p.g, c.b * p.b, c.a * p.a}, b->pressedScale});
          if (face) looks.push_back({{c.r * d.r, c.g * d.g, c.b * d.b, c.a * d.a}, 1});
        }
        // a bar that fills draws its whole size from its filled part
        const bool fills = img.fillAmount < 1;
        for (const Look& look : looks)
          for (int w : Roundings(it.rect.w * look.scale, fills))
            for (int h : Roundings(it.rect.h * look.scale, fills)) {
              WarmExtraItem r;
              r.w = w;
              r.h = h;
              r.radius = static_cast<int>(std::lround(it.cornerRadiusPx));
              r.rgba = ToRgb(look.c) << 8 | ToByte(look.c.a);
              warmExtra_.push_back(std::move(r));
            }
      }
      continue;
    }
    const engine::Text& txt = *it.text;
    int col = static_cast<int>(txt.alignment) % 3;
    Graphics::Align align = col == 0   ? Graphics::Align::Left
                            : col == 2 ? Graphics::Align::Right
                                       : Graphics::Align::Center;
    int px = std::max(1, static_cast<int>(std::lround(it.fontPx)));
    int wrap = txt.wrap ? static_cast<int>(std::floor(it.rect.w)) : 0;
    text(txt.text, px, txt.bold, wrap, align, ToRgb(it.color));
    if (txt.shadowColor.a > 0) text(txt.text, px, txt.bold, wrap, align, ToRgb(txt.shadowColor));
  }
  if (ppu > 0)
    world.ForEach<engine::TextMesh>([&](const engine::TextMesh& tm) {
      if (tm.text.empty() || tm.gameObject()->IsDestroyed()) return;
      float line = tm.characterSize * std::fabs(tm.gameObject()->lossyScale().y) * ppu;
      if (line < 2) return;
      Graphics::Align align = tm.anchor == engine::TextMesh::Anchor::Left ? Graphics::Align::Left
                              : tm.anchor == engine::TextMesh::Anchor::Right
                                  ? Graphics::Align::Right
                                  : Graphics::Align::Center;
      text(tm.text, graphics_->PxForLineHeight(line, tm.bold), tm.bold, 0, align, ToRgb(tm.color));
    });
  graphics_->ReserveTextPage();
}

void SdlPresenter::WarmExtra(size_t i) {
  const WarmExtraItem& it = warmExtra_[i];
  if (it.text.empty())
    graphics_->RoundedRect(it.w, it.h, it.radius, it.rgba);
  else
    graphics_->Text(it.text, it.px, it.bold, it.wrap, it.align, it.rgba);
}

void SdlPresenter::CountLateTextures(bool sceneChanged) {
  int64_t made = graphics_->texturesMade();
  if (sceneChanged) {
    if (madeWhenWarm_ >= 0) madeLate_ += made - madeWhenWarm_;
    madeWhenWarm_ = -1;
    graphics_->NoteMade(false);
    return;
  }
  // the scene's first frame draws what it shows; the next ones prepare the rest
  if (madeWhenWarm_ < 0 && !warming() && renderCount_ > trimSince_) {
    madeWhenWarm_ = made;
    graphics_->NoteMade(true);
  }
}

int64_t SdlPresenter::texturesMadeLate() const {
  return madeLate_ + (madeWhenWarm_ >= 0 ? graphics_->texturesMade() - madeWhenWarm_ : 0);
}

std::string SdlPresenter::LateTexturesText() const {
  std::string s = "; made after a scene's first frames " + std::to_string(texturesMadeLate());
  const auto& noted = graphics_->notedMade();
  for (size_t i = 0; i < noted.size() && i < 8; ++i) s += (i ? ", " : ": ") + noted[i];
  if (noted.size() > 8) s += ", ...";
  return s;
}

}  // namespace platform
