// What a scene's UI and texts need, prepared when the scene loads: the
// pictures of every canvas at the sizes they are drawn at rest (panels and
// popups that open later included), its rounded rectangles, and every text
// of the UI and the world as it reads now, so that the pages of the text
// atlas are made in the scene's first frames and not in the middle of play.
#include "platform/Prewarm.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/DrawLooks.h"

namespace platform {
namespace {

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

void Prewarm::Begin(engine::World& world, int pixelW, int pixelH,
                    const std::set<const engine::Sprite*>& nearView) {
  ui_ = {};
  queue_.clear();
  next_ = 0;
  extra_.clear();
  extraNext_ = 0;
  engine::Camera* cam = engine::Camera::main();
  float ppu =
      cam && cam->orthographicSize > 0 ? cam->pixelRect().h / (2 * cam->orthographicSize) : 0;
  ui_ = {true, ppu, pixelW, pixelH};  // listed with the first rasters, on the next frame
  if (ppu <= 0) return;
  long long big = static_cast<long long>(pixelW) * pixelH / 16;
  // pictures shown in the UI are rasterised at their rectangles' sizes instead
  std::set<const engine::Sprite*> ui, queued = nearView;
  world.ForEach<engine::Image>([&](const engine::Image& img) {
    ui.insert(img.sprite.get());
    for (const engine::SpritePtr& other : img.alsoShows) ui.insert(other.get());
  });
  auto add = [&](const engine::SpritePtr& sp) {
    if (!sp || ui.count(sp.get()) || !queued.insert(sp.get()).second) return;
    const engine::Sprite& s = *sp;
    int rw = RasterSide(s.width, ppu, 1, s), rh = RasterSide(s.height, ppu, 1, s);
    queue_.push_back({s.path, rw, rh, sp});
    if (static_cast<long long>(rw) * rh > big) return;  // a background does not grow
    for (float step : kPrewarmSteps)
      queue_.push_back(
          {s.path, RasterSide(s.width, ppu, step, s), RasterSide(s.height, ppu, step, s), sp});
  };
  // what the scene shows first, then what it may show (templates, the lists
  // its code picks from)
  for (auto& r : world.drawables())
    if (auto* sr = dynamic_cast<const engine::SpriteRenderer*>(r.get());
        sr && sr->isActiveAndEnabled())
      add(sr->sprite);
  for (const engine::SpritePtr& sp : engine::Sprite::InUse()) add(sp);
}

void Prewarm::Step(engine::World& world, bool all) {
  if (ui_.pending) {
    ui_.pending = false;
    ListUI(world, ui_.ppu);
  }
  // a window rasterises for a few milliseconds a frame, so a scene with
  // many pictures starts without a long first frame
  const Uint64 budget = SDL_GetPerformanceFrequency() * 3 / 1000;
  Uint64 start = SDL_GetPerformanceCounter();
  while (next_ < queue_.size()) {
    const Item& it = queue_[next_++];
    if (!it.held.expired() && !engine::Sprite::Held(it.held.lock())) continue;
    if (it.cropped)
      graphics_.Svg(it.path, it.w, it.h, it.shown);
    else
      graphics_.Svg(it.path, it.w, it.h);
    if (!all && SDL_GetPerformanceCounter() - start > budget) break;
  }
  if (next_ >= queue_.size()) {
    queue_.clear();
    next_ = 0;
  }
  while (queue_.empty() && extraNext_ < extra_.size()) {
    WarmExtra(extraNext_++);
    if (!all && SDL_GetPerformanceCounter() - start > budget) break;
  }
  if (extraNext_ >= extra_.size()) {
    if (!extra_.empty()) graphics_.ReserveTextRoom();
    extra_.clear();
    extraNext_ = 0;
  }
}

void Prewarm::ListUI(engine::World& world, float ppu) {
  using DrawItem = engine::UI::DrawItem;
  std::set<std::tuple<std::string, int, int>> pictures;
  std::set<std::tuple<std::string, int, bool, int, int, uint32_t, float, float, int>> texts;
  // a text at `px`, or (a box given) at the size that fits its box
  auto text = [&](const std::string& s, int px, bool bold, int wrap, Graphics::Align align,
                  uint32_t rgb, const UiTextFit* box = nullptr) {
    const float boxW = box ? box->boxW : 0, boxH = box ? box->boxH : 0;
    const int how = box ? ((box->smallest * 3 + box->row) * 3 + box->col) * 2 + box->wrap : -1;
    if (s.empty() ||
        !texts.emplace(s, px, bold, wrap, static_cast<int>(align), rgb, boxW, boxH, how).second)
      return;
    ExtraItem t;
    t.text = s;
    t.px = px;
    t.bold = bold;
    t.wrap = wrap;
    t.align = align;
    t.rgba = rgb;
    if (box) {
      t.fit = true;
      t.box = *box;
    }
    extra_.push_back(std::move(t));
  };
  for (const DrawItem& it : engine::UI::CollectEveryItem()) {
    if (it.kind == DrawItem::Kind::Image) {
      const engine::Image& img = *it.image;
      if (img.sprite) {  // as CollectUI asks for a picture at rest
        const std::string& path = it.otherSprite ? it.otherSprite->path : img.sprite->path;
        int w = static_cast<int>(std::ceil(it.rect.w)), h = static_cast<int>(std::ceil(it.rect.h));
        if (pictures.emplace(path, w, h).second) {
          Item item{path, w, h};
          item.cropped = ShownPart(it.rect, w, h, ui_.windowW, ui_.windowH, &item.shown);
          queue_.push_back(std::move(item));
        }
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
              ExtraItem r;
              r.w = w;
              r.h = h;
              r.radius = static_cast<int>(std::lround(it.cornerRadiusPx));
              r.rgba = Rgb(look.c) << 8 | Byte(look.c.a);
              extra_.push_back(std::move(r));
            }
      }
      continue;
    }
    const engine::Text& txt = *it.text;
    Graphics::Align align = AlignOf(txt.alignment);
    const UiTextFit fit = UiTextFitOf(it);
    int wrap = txt.wrap ? static_cast<int>(std::floor(it.rect.w)) : 0;
    text(txt.text, fit.px, txt.bold, wrap, align, Rgb(it.color), &fit);
    if (txt.shadowColor.a > 0)
      text(txt.text, fit.px, txt.bold, wrap, align, Rgb(txt.shadowColor), &fit);
  }
  if (ppu > 0)
    world.ForEach<engine::TextMesh>([&](const engine::TextMesh& tm) {
      if (tm.text.empty() || tm.gameObject()->IsDestroyed()) return;
      const float perUnit = std::fabs(tm.gameObject()->lossyScale().y) * ppu;
      if (tm.characterSize * perUnit < 2) return;
      Graphics::Align align = AlignOf(tm.anchor);
      text(tm.text, WorldTextPx(graphics_, tm, perUnit), tm.bold, 0, align, Rgb(tm.color));
    });
  graphics_.ReserveTextPage();
}

void Prewarm::WarmExtra(size_t i) {
  const ExtraItem& it = extra_[i];
  if (it.text.empty())
    graphics_.RoundedRect(it.w, it.h, it.radius, it.rgba);
  else
    graphics_.Text(it.text, it.fit ? it.box.Px(graphics_, it.text, it.bold) : it.px, it.bold,
                   it.wrap, it.align, it.rgba);
}

void Prewarm::CountLateTextures(bool sceneChanged, int64_t frame, int64_t sceneFrame) {
  // what is prepared ahead of being drawn is not late
  int64_t made = graphics_.texturesMade() - graphics_.texturesMadeAhead();
  if (sceneChanged) {
    if (madeWhenWarm_ >= 0) madeLate_ += made - madeWhenWarm_;
    madeWhenWarm_ = -1;
    graphics_.NoteMade(false);
    return;
  }
  // the scene's first frame draws what it shows; the next ones prepare the rest
  if (madeWhenWarm_ < 0 && !warming() && frame > sceneFrame) {
    madeWhenWarm_ = made;
    graphics_.NoteMade(true);
  }
}

int64_t Prewarm::texturesMadeLate() const {
  const int64_t made = graphics_.texturesMade() - graphics_.texturesMadeAhead();
  return madeLate_ + (madeWhenWarm_ >= 0 ? made - madeWhenWarm_ : 0);
}

std::string Prewarm::LateTexturesText() const {
  std::string s = "; made after a scene's first frames " + std::to_string(texturesMadeLate());
  const auto& noted = graphics_.notedMade();
  for (size_t i = 0; i < noted.size() && i < 8; ++i) s += (i ? ", " : ": ") + noted[i];
  if (noted.size() > 8) s += ", ...";
  return s;
}

}  // namespace platform
