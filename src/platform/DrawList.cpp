#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/DrawLooks.h"
#include "platform/TrimmedDraw.h"

namespace platform {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

SDL_Rect ToRect(float x, float y, float w, float h) {
  int x0 = static_cast<int>(std::floor(x + 0.5f)), y0 = static_cast<int>(std::floor(y + 0.5f));
  int x1 = static_cast<int>(std::floor(x + w + 0.5f)),
      y1 = static_cast<int>(std::floor(y + h + 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The colour as 0xRRGGBBAA in steps of 8 (so a fade reuses a few baked
// copies); white at full alpha stays exactly white.
uint32_t Quantised(Color c) {
  auto q = [](float v) -> uint32_t {
    int b = Byte(v);
    return b >= 252 ? 255u : static_cast<uint32_t>((b + 4) / 8 * 8);
  };
  return q(c.r) << 24 | q(c.g) << 16 | q(c.b) << 8 | q(c.a);
}

// A rectangle of the texture's own size when the wanted size is within a
// pixel of it, so the copy needs no scaling (and stays sharp).
SDL_Rect Snap(float x, float y, float w, float h, const CachedTexture* t) {
  SDL_Rect r = ToRect(x, y, w, h);
  if (std::fabs(w - static_cast<float>(t->w)) < 1.01f &&
      std::fabs(h - static_cast<float>(t->h)) < 1.01f) {
    r.x = static_cast<int>(std::floor(x + w / 2 - static_cast<float>(t->w) / 2 + 0.5f));
    r.y = static_cast<int>(std::floor(y + h / 2 - static_cast<float>(t->h) / 2 + 0.5f));
    r.w = t->w;
    r.h = t->h;
  }
  return r;
}

// Colour and alpha for a copy of `t`. White at full alpha keeps the software
// renderer on its fast paths; an opaque picture is copied unblended.
void TintOp(DrawOp& op, const CachedTexture* t, Color c, float alpha) {
  op.texture = t->texture;
  op.r = Byte(c.r);
  op.g = Byte(c.g);
  op.b = Byte(c.b);
  op.a = Byte(c.a * alpha);
  op.blend = t->opaque && op.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// A picture's tint: a faded or tinted one in steps of 8 (as fades have always
// looked), white at full alpha exactly as asked.
void SpriteTint(DrawOp& op, const CachedTexture* t, Color c) {
  uint32_t q = Quantised(c);
  TintOp(op, t, c, 1);
  if (q == 0xffffffffu) return;
  op.r = static_cast<Uint8>(q >> 24);
  op.g = static_cast<Uint8>(q >> 16);
  op.b = static_cast<Uint8>(q >> 8);
  op.a = static_cast<Uint8>(q);
  op.blend = SDL_BLENDMODE_BLEND;
}

// Where a copy of `t` unturned at `dst` (flipped by `flip`) in the
// renderer's colour draws only fully opaque pixels: all of it for an opaque
// picture at any size (filtering mixes only opaque pixels, and the rectangle
// lies on whole pixels); its opaque box for one copied at its own size.
SDL_Rect Hides(const CachedTexture& t, const SDL_Rect& dst, int flip,
               const engine::SpriteRenderer& sr) {
  if (sr.color.a < 1) return {0, 0, 0, 0};
  if (t.opaque) return dst;
  if (dst.w != t.w || dst.h != t.h || t.opaqueBox.w <= 0 || t.opaqueBox.h <= 0) return {0, 0, 0, 0};
  SDL_Rect box = t.opaqueBox;
  if (flip & SDL_FLIP_HORIZONTAL) box.x = t.w - box.x - box.w;
  if (flip & SDL_FLIP_VERTICAL) box.y = t.h - box.y - box.h;
  return {dst.x + box.x, dst.y + box.y, box.w, box.h};
}

// A text is a part of a page of the text atlas.
void TextSrc(DrawOp& op, const CachedTexture* t) {
  if (!t->inAtlas) return;
  op.hasSrc = true;
  op.src = t->src;
}

}  // namespace

DrawOp NewOp(DrawOp::Kind kind, const SDL_Rect* clip) {
  DrawOp op;
  std::memset(&op, 0, sizeof op);  // padding too: frames are compared byte for byte
  op.kind = kind;
  op.r = op.g = op.b = op.a = 255;
  op.blend = SDL_BLENDMODE_BLEND;
  if (clip) {
    op.clipped = true;
    op.clip = *clip;
  }
  return op;
}

std::vector<SDL_Rect> Uncovered(const SDL_Rect& area, const SDL_Rect& hidden) {
  SDL_Rect in;
  if (!SDL_IntersectRect(&area, &hidden, &in)) return {area};
  std::vector<SDL_Rect> parts;
  auto add = [&parts](int x, int y, int w, int h) {
    if (w > 0 && h > 0) parts.push_back({x, y, w, h});
  };
  add(area.x, area.y, area.w, in.y - area.y);                         // above
  add(area.x, in.y + in.h, area.w, area.y + area.h - (in.y + in.h));  // below
  add(area.x, in.y, in.x - area.x, in.h);                             // left
  add(in.x + in.w, in.y, area.x + area.w - (in.x + in.w), in.h);      // right
  return parts;
}

void DrawList::Collect(engine::World& world, int pixelW, int pixelH, std::vector<DrawOp>* ops) {
  ops->clear();
  engine::Camera* cam = engine::Camera::main();
  auto sr = cam ? cam->shownRect() : engine::Camera::PixelRect{0, 0, 0, 0};
  SDL_Rect shown = ToRect(sr.x, sr.y, sr.w, sr.h);
  if (!cam || shown.x > 0 || shown.y > 0 || shown.w < pixelW || shown.h < pixelH) {
    DrawOp op = NewOp(DrawOp::Kind::Clear, nullptr);  // what no camera draws on
    op.r = op.g = op.b = 0;
    ops->push_back(op);
  }
  CollectWorld(world, *ops);
  CollectUI(*ops, pixelW, pixelH);
  if (skipHidden_) DropHidden(ops, pixelW, pixelH);
}

void DropHidden(std::vector<DrawOp>* ops, int pixelW, int pixelH) {
  const SDL_Rect window{0, 0, pixelW, pixelH};
  // what a call copying an opaque picture unblended draws in the window
  auto covers = [&window](const DrawOp& op, SDL_Rect* drawn) {
    if (op.kind != DrawOp::Kind::Copy || op.blend != SDL_BLENDMODE_NONE || op.a != 255)
      return false;
    SDL_Rect r = op.dst;
    if (op.clipped && !SDL_IntersectRect(&op.dst, &op.clip, &r)) return false;
    return SDL_IntersectRect(&r, &window, drawn) == SDL_TRUE;
  };
  // the last one over the whole window: what was drawn before it cannot show
  for (size_t i = ops->size(); i-- > 1;) {
    SDL_Rect drawn;
    if (covers((*ops)[i], &drawn) && SDL_RectEquals(&drawn, &window)) {
      ops->erase(ops->begin(), ops->begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  // a fill that such calls after it cover between them (a map's tiles over
  // the camera's colour)
  constexpr size_t kMostParts = 16;
  for (size_t i = 0; i < ops->size(); ++i) {
    const DrawOp& fill = (*ops)[i];
    if (fill.kind != DrawOp::Kind::Fill) continue;
    SDL_Rect area;
    if (!SDL_IntersectRect(&fill.dst, &window, &area)) continue;
    if (fill.clipped && !SDL_IntersectRect(&area, &fill.clip, &area)) continue;
    std::vector<SDL_Rect> left{area}, next;
    for (size_t j = i + 1; j < ops->size() && !left.empty() && left.size() <= kMostParts; ++j) {
      SDL_Rect drawn;
      if (!covers((*ops)[j], &drawn)) continue;
      next.clear();
      for (const SDL_Rect& r : left)
        for (const SDL_Rect& part : Uncovered(r, drawn)) next.push_back(part);
      left.swap(next);
    }
    if (left.empty()) ops->erase(ops->begin() + static_cast<std::ptrdiff_t>(i--));
  }
}

void DrawList::CollectWorld(engine::World& world, std::vector<DrawOp>& ops) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || cam->orthographicSize <= 0) return;
  // the world's scale comes from the view; it is drawn over the whole shown
  // rectangle (the view, and on a window of another shape the bands beside it)
  float ppu = cam->pixelRect().h / (2 * cam->orthographicSize);
  auto pr = cam->shownRect();
  SDL_Rect shown = ToRect(pr.x, pr.y, pr.w, pr.h);

  std::vector<Entry>& entries = entries_;
  entries.clear();
  std::swap(textScales_, lastTextScales_);
  textScales_.clear();
  for (auto& r : world.drawables()) {
    engine::Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // the list holds only sprite renderers and text meshes
    if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(c)) {
      if (sr->sprite && sr->color.a > 0)
        entries.push_back({sr->sortingOrder, sr->gameObject()->position(), sr, nullptr});
    } else if (auto* tm = static_cast<engine::TextMesh*>(c); !tm->text.empty() && tm->color.a > 0) {
      entries.push_back({tm->sortingOrder, tm->gameObject()->position(), nullptr, tm});
    }
  }
  // sorting order, then farther (larger z) first; creation order otherwise
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.pos.z > b.pos.z;
  });

  bool backgroundDone = false;
  // The camera's colour under the first picture drawn, but not where that
  // picture is opaque (`hidden`): what it covers with fully opaque pixels
  // comes out the same whatever lay below.
  auto fillBackground = [&](SDL_Rect hidden = {0, 0, 0, 0}) {
    if (backgroundDone) return;
    backgroundDone = true;
    Color bg = cam->backgroundColor;
    DrawOp op = NewOp(DrawOp::Kind::Fill, &shown);
    op.r = Byte(bg.r);
    op.g = Byte(bg.g);
    op.b = Byte(bg.b);
    op.blend = SDL_BLENDMODE_NONE;
    for (const SDL_Rect& part : Uncovered(shown, hidden)) {
      op.dst = part;
      ops.push_back(op);
    }
  };

  for (const Entry& d : entries) {
    const engine::GameObject* o = d.sprite ? d.sprite->gameObject() : d.text->gameObject();
    Vec3 pos = d.pos;
    Vec3 sc = o->lossyScale();
    Vec2 sp = cam->WorldToScreenPoint(pos);
    float rot = o->worldRotationZ();
    if (d.sprite) {
      const engine::Sprite& s = *d.sprite->sprite;
      float w = s.width * std::fabs(sc.x) * ppu, h = s.height * std::fabs(sc.y) * ppu;
      if (w < 0.25f || h < 0.25f) continue;
      float reach = w + h;  // covers any rotation around any pivot
      if (sp.x + reach < pr.x || sp.x - reach > pr.x + pr.w || sp.y + reach < pr.y ||
          sp.y - reach > pr.y + pr.h)
        continue;
      bool fh = (sc.x < 0) != d.sprite->flipX, fv = sc.y < 0;
      float px = fh ? 1 - s.pivot.x : s.pivot.x;
      float py = fv ? s.pivot.y : 1 - s.pivot.y;
      SDL_FRect dst{sp.x - px * w, sp.y - py * h, w, h};
      // a picture not turned is asked for only where it is shown (the
      // map's painted tiles above and below it are let go)
      constexpr float kSlack = 2;
      if (rot == 0 && (dst.x + dst.w < pr.x - kSlack || dst.x > pr.x + pr.w + kSlack ||
                       dst.y + dst.h < pr.y - kSlack || dst.y > pr.y + pr.h + kSlack))
        continue;
      float step = RasterStep(std::max(std::fabs(sc.x), std::fabs(sc.y)));
      int rw = RasterSide(s.width, ppu, step, s), rh = RasterSide(s.height, ppu, step, s);
      // at rest (drawn at its raster's own scale) a picture gets its exact raster
      float drawn = std::max(std::fabs(sc.x), std::fabs(sc.y));
      const CachedTexture* t = std::fabs(drawn - step) < 1e-4f ? graphics_.Svg(s.path, rw, rh)
                                                               : graphics_.SvgNear(s.path, rw, rh);
      if (!t) continue;
      int flip = (fh ? SDL_FLIP_HORIZONTAL : 0) | (fv ? SDL_FLIP_VERTICAL : 0);
      if (rot == 0) {
        // edges on whole pixels (renderers truncate fractional rectangles
        // differently), at the texture's own size when that is within a pixel
        SDL_Rect snapped = Snap(dst.x, dst.y, dst.w, dst.h, t);
        // the fill is left out where an opaque picture (the background) hides it
        if (!backgroundDone)
          fillBackground(skipHidden_ ? Hides(*t, snapped, flip, *d.sprite) : SDL_Rect{0, 0, 0, 0});
        DrawOp op = NewOp(flip == 0 ? DrawOp::Kind::Copy : DrawOp::Kind::CopyEx, &shown);
        SpriteTint(op, t, d.sprite->color);
        op.dst = snapped;
        op.exact = snapped.w == t->w && snapped.h == t->h;
        op.flip = flip;
        if (TrimOp(op, *t)) ops.push_back(op);
      } else {
        fillBackground();
        // turned about the pivot at draw time, in steps of a few degrees
        constexpr int kTurnStep = 2;
        int deg = static_cast<int>(std::lround(-rot / static_cast<float>(kTurnStep))) * kTurnStep;
        if (std::fabs(w - static_cast<float>(t->w)) < 1.01f &&
            std::fabs(h - static_cast<float>(t->h)) < 1.01f) {
          // the picture's centre moves round the pivot; the turned box is
          // placed on whole pixels, the picture at its own size in its middle
          double a = static_cast<double>(((deg % 360) + 360) % 360) * 3.14159265358979 / 180.0;
          double ca = std::fabs(std::cos(a)), sa = std::fabs(std::sin(a));
          int bw = static_cast<int>(std::ceil(t->w * ca + t->h * sa)) + 2;
          int bh = static_cast<int>(std::ceil(t->w * sa + t->h * ca)) + 2;
          float ar = static_cast<float>(deg) * engine::kDeg2Rad;
          float cx = dst.x + w / 2 - sp.x, cy = dst.y + h / 2 - sp.y;  // centre from the pivot
          float tx = sp.x + cx * std::cos(ar) - cy * std::sin(ar);
          float ty = sp.y + cx * std::sin(ar) + cy * std::cos(ar);
          SDL_Rect box =
              ToRect(tx - static_cast<float>(bw) / 2, ty - static_cast<float>(bh) / 2, 0, 0);
          DrawOp op = NewOp(DrawOp::Kind::CopyEx, &shown);
          SpriteTint(op, t, d.sprite->color);
          op.blend = SDL_BLENDMODE_BLEND;
          op.dst = {box.x + (bw - t->w) / 2, box.y + (bh - t->h) / 2, t->w, t->h};
          op.angle = ((deg % 360) + 360) % 360;
          op.flip = flip;
          if (TrimOp(op, *t)) ops.push_back(op);
        } else {  // scaled as well as turned
          DrawOp op = NewOp(DrawOp::Kind::CopyExF, &shown);
          TintOp(op, t, d.sprite->color, 1);
          op.fdst = dst;
          op.angle = -rot;
          op.centre = {px * w, py * h};
          op.flip = flip;
          if (TrimOp(op, *t)) ops.push_back(op);
        }
      }
    } else {
      fillBackground();
      const engine::TextMesh& tm = *d.text;
      float line = tm.characterSize * std::fabs(sc.y) * ppu;
      if (line < 2) continue;
      // a text whose scale is animated (a score that pops) is rasterised at
      // a step of its scale, at least its own size, and drawn scaled
      auto last = lastTextScales_.find(&tm);
      bool scaling = last != lastTextScales_.end() && last->second != sc.y;
      textScales_[&tm] = sc.y;
      float step = scaling ? std::max(1.0f, RasterStep(std::fabs(sc.y))) : std::fabs(sc.y);
      float zoom = std::fabs(sc.y) / step;
      int px = WorldTextPx(graphics_, tm, step * ppu);
      Graphics::Align align = AlignOf(tm.anchor);
      const CachedTexture* t = graphics_.Text(tm.text, px, tm.bold, 0, align, Rgb(tm.color));
      if (!t) continue;
      bool atSize = std::fabs(zoom - 1) < 1e-4f;
      float w = static_cast<float>(t->w) * zoom, h = static_cast<float>(t->h) * zoom;
      float x = align == Graphics::Align::Left    ? sp.x
                : align == Graphics::Align::Right ? sp.x - w
                                                  : sp.x - w / 2;
      SDL_Rect dst = ToRect(x, sp.y - h / 2, w, h);
      if (atSize) {
        dst.w = t->w;
        dst.h = t->h;
      }
      DrawOp op = NewOp(rot == 0 ? DrawOp::Kind::Copy : DrawOp::Kind::CopyEx, &shown);
      TintOp(op, t, {1, 1, 1, tm.color.a}, 1);
      TextSrc(op, t);
      op.dst = dst;
      op.exact = rot == 0 && atSize;
      op.angle = -rot;
      ops.push_back(op);
    }
  }
  fillBackground();
}

void DrawList::CollectUI(std::vector<DrawOp>& ops, int pixelW, int pixelH) {
  using Item = engine::UI::DrawItem;
  auto items = engine::UI::CollectDrawList();
  if (uiSizes_.size() > 4 * items.size() + 64) uiSizes_.clear();  // images long gone
  for (const Item& it : items) {
    SDL_Rect c{0, 0, 0, 0};
    if (it.clipped) {
      c = ToRect(it.clip.x, it.clip.y, it.clip.w, it.clip.h);
      if (c.w <= 0 || c.h <= 0) continue;
    }
    const SDL_Rect* clip = it.clipped ? &c : nullptr;
    if (it.kind == Item::Kind::Image) {
      const engine::Image& img = *it.image;
      float fu = std::max(1e-3f, it.u1 - it.u0), fv = std::max(1e-3f, it.v1 - it.v0);
      const CachedTexture* t = nullptr;
      float groupAlpha = 1;
      if (img.sprite) {
        int w = static_cast<int>(std::ceil(it.rect.w / fu)),
            h = static_cast<int>(std::ceil(it.rect.h / fv));
        // its exact raster (the scene prepared it at the size it rests at);
        // one whose size is changing (a pop, a pulse) is drawn from the
        // closest raster there is, and gets its own once it has rested at a
        // size the scene did not prepare for half a second (a pulse frozen
        // mid-way while the world is paused, an ad's card up, is not at rest)
        RestingSize& rest = uiSizes_[&img];
        rest.frames =
            rest.w == w && rest.h == h ? rest.frames + (engine::Time::timeScale() > 0 ? 1 : 0) : 0;
        rest.w = w;
        rest.h = h;
        // a picture far bigger than the window (a backdrop) is kept where it shows
        SDL_Rect shown;
        if (fu >= 1 && fv >= 1 && ShownPart(it.rect, w, h, pixelW, pixelH, &shown))
          t = graphics_.Svg(img.sprite->path, w, h, shown);
        else
          t = rest.frames >= 30 ? graphics_.Svg(img.sprite->path, w, h)
                                : graphics_.SvgClosest(img.sprite->path, w, h);
      } else if (it.cornerRadiusPx >= 1) {
        // its own alpha is in the picture; a fading group's is applied when drawn
        float own = img.color.a;
        groupAlpha = own > 0 ? std::min(1.0f, it.color.a / own) : 1;
        t = graphics_.RoundedRect(static_cast<int>(std::lround(it.rect.w / fu)),
                                  static_cast<int>(std::lround(it.rect.h / fv)),
                                  static_cast<int>(std::lround(it.cornerRadiusPx)),
                                  Rgb(it.color) << 8 | Byte(std::min(own, it.color.a)));
      } else {
        DrawOp op = NewOp(DrawOp::Kind::Fill, clip);
        op.r = Byte(it.color.r);
        op.g = Byte(it.color.g);
        op.b = Byte(it.color.b);
        op.a = Byte(it.color.a);
        op.blend = op.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        op.dst = ToRect(it.rect.x, it.rect.y, it.rect.w, it.rect.h);
        ops.push_back(op);
        continue;
      }
      if (!t) continue;
      DrawOp op = NewOp(DrawOp::Kind::Copy, clip);
      op.hasSrc = true;
      op.src = {static_cast<int>(std::lround(it.u0 * static_cast<float>(t->w))),
                static_cast<int>(std::lround(it.v0 * static_cast<float>(t->h))),
                std::max(1, static_cast<int>(std::lround(fu * static_cast<float>(t->w)))),
                std::max(1, static_cast<int>(std::lround(fv * static_cast<float>(t->h))))};
      op.dst = fu >= 1 && fv >= 1 ? Snap(it.rect.x, it.rect.y, it.rect.w, it.rect.h, t)
                                  : ToRect(it.rect.x, it.rect.y, it.rect.w, it.rect.h);
      op.exact = op.dst.w == op.src.w && op.dst.h == op.src.h;
      if (img.sprite)
        SpriteTint(op, t, it.color);
      else
        TintOp(op, t, {1, 1, 1, 1}, groupAlpha);
      if (t->sliced) {
        // in pieces: the whole rectangle placed where its shown part lies,
        // a bar's filled part cut out of it by the clip
        DrawOp whole = op;
        whole.dst = {op.dst.x - op.src.x, op.dst.y - op.src.y, t->w, t->h};
        if (fu < 1 || fv < 1) {
          SDL_Rect shown = op.dst;
          if (op.clipped && !SDL_IntersectRect(&op.clip, &op.dst, &shown)) continue;
          whole.clipped = true;
          whole.clip = shown;
        }
        SlicedOps(whole, *t, ops);
        continue;
      }
      if (TrimOp(op, *t)) ops.push_back(op);
    } else {
      const engine::Text& txt = *it.text;
      int col = static_cast<int>(txt.alignment) % 3, row = static_cast<int>(txt.alignment) / 3;
      Graphics::Align align = AlignOf(txt.alignment);
      // shrunk to fit its box when it would run out of it
      const int px = UiTextPx(graphics_, it);
      int wrap = txt.wrap ? static_cast<int>(std::floor(it.rect.w)) : 0;
      const CachedTexture* t = graphics_.Text(txt.text, px, txt.bold, wrap, align, Rgb(it.color));
      if (!t) continue;
      float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
      float x = col == 0   ? it.rect.x
                : col == 2 ? it.rect.x + it.rect.w - w
                           : it.rect.x + (it.rect.w - w) / 2;
      float y = row == 0   ? it.rect.y
                : row == 2 ? it.rect.y + it.rect.h - h
                           : it.rect.y + (it.rect.h - h) / 2;
      SDL_Rect dst = ToRect(x, y, w, h);
      dst.w = t->w;
      dst.h = t->h;
      if (txt.shadowColor.a > 0) {
        SDL_Rect sd = ToRect(x + it.shadowOffsetPx.x, y + it.shadowOffsetPx.y, w, h);
        sd.w = t->w;
        sd.h = t->h;
        // the shadow is the same text in its own colour
        const CachedTexture* st =
            graphics_.Text(txt.text, px, txt.bold, wrap, align, Rgb(txt.shadowColor));
        float alpha = txt.color.a > 0 ? it.color.a / txt.color.a : 0;
        if (st) {
          DrawOp op = NewOp(DrawOp::Kind::Copy, clip);
          TintOp(op, st, {1, 1, 1, txt.shadowColor.a}, alpha);
          TextSrc(op, st);
          op.dst = sd;
          op.exact = true;
          ops.push_back(op);
        }
      }
      DrawOp op = NewOp(DrawOp::Kind::Copy, clip);
      TintOp(op, t, {1, 1, 1, it.color.a}, 1);
      TextSrc(op, t);
      op.dst = dst;
      op.exact = true;
      ops.push_back(op);
    }
  }
}

}  // namespace platform
