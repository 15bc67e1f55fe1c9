#include "platform/Painter.h"

#include "platform/FrameChanges.h"

namespace platform {
namespace {

// A call joins the static layer once it has stayed the same this many frames
// (the first ones sooner); a region smaller than this is drawn as it is (a
// copy does not pay).
constexpr int64_t kLayerFirstAge = 8, kLayerAge = 150;
constexpr long long kLayerMinArea = 128 * 128;
constexpr size_t kLayerMaxPieces = 3;

}  // namespace

Painter::~Painter() {
  if (frame_) SDL_DestroyTexture(frame_);
  if (layerTex_) SDL_DestroyTexture(layerTex_);
}

void Painter::MakeLayer(int w, int h, bool keepPicture) {
  bool want = layerOn_ && keepPicture && w > 0 && h > 0 && SDL_RenderTargetSupported(renderer_);
  if (layerTex_ && (!want || layerW_ != w || layerH_ != h)) {
    SDL_DestroyTexture(layerTex_);
    layerTex_ = nullptr;
  }
  since_.clear();
  if (want && !layerTex_) {
    // made with the window (or at its new size): never while a scene plays
    layerTex_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (layerTex_) {
      layerW_ = w;
      layerH_ = h;
      SDL_SetTextureBlendMode(layerTex_, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(layerTex_, SDL_ScaleModeNearest);
    }
  }
  layer_.Reset(layerTex_ ? layerW_ : 0, layerTex_ ? layerH_ : 0);
}

void Painter::UpdateLayer(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now,
                          int64_t frame, bool touched,
                          const std::function<bool(const DrawOp&)>& stale) {
  if (!layerTex_) return;
  // how long each call has stayed the same; those that stayed a while are
  // the static layer's
  CarryAges(before, since_, now, frame, &nowSince_, stale);
  ages_.resize(nowSince_.size());
  for (size_t i = 0; i < ages_.size(); ++i) ages_[i] = frame - nowSince_[i];
  // the first calls join soon (the background and the board in a level's
  // opening); later ones only when they have rested a while, so what
  // changes every second or so (a clock, a hint) does not fill tiles in
  // vain. Once the scene has been touched, nothing joins: the tiles a call
  // joining makes invalid would be filled in vain while jewels keep moving.
  int64_t minAge = touched ? INT64_MAX : layer_.empty() ? kLayerFirstAge : kLayerAge;
  layer_.Update(now, ages_, minAge, stale);
}

void Painter::CountCall(const SDL_Rect& area, bool clipped, const SDL_Rect& clip) {
  ++callsMade_;
  SDL_Rect in = area;
  if (clipped && !SDL_IntersectRect(&area, &clip, &in)) return;
  if (in.w > 0 && in.h > 0) pixelsFilled_ += static_cast<int64_t>(in.w) * in.h;
}

void Painter::Drawn() {
  if (layerTex_) std::swap(since_, nowSince_);
}

void Painter::PictureLost() {
  frameValid_ = false;
  layer_.Drop();
}

void Painter::DrawWhole(const Frame& f) {
  Execute(f, nullptr);
  frameValid_ = false;
}

bool Painter::DrawKept(const Frame& f, const std::vector<SDL_Rect>& dirty, bool keepPicture) {
  if (!Retained(f.w, f.h, keepPicture)) return false;
  // the picture is kept in a texture, only the changed rectangles are drawn
  // there again, then it is copied whole to the window (after a frame drawn
  // straight to the window, the texture is drawn whole)
  SDL_SetRenderTarget(renderer_, frame_);
  if (frameValid_)
    for (const SDL_Rect& r : dirty) Execute(f, &r);
  else
    Execute(f, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  frameValid_ = true;
  return true;
}

void Painter::DrawInWindow(const Frame& f, std::vector<SDL_Rect> dirty, bool corner) {
  // the window holds the last picture: the changed rectangles are drawn over
  // it (and the corner marked to find that out is put right)
  if (corner) {
    SDL_Rect px{0, 0, 1, 1};
    bool inside = false;
    for (const SDL_Rect& r : dirty) inside = inside || SDL_HasIntersection(&r, &px);
    if (!inside) dirty.push_back(px);
  }
  for (const SDL_Rect& r : dirty) Execute(f, &r);
  frameValid_ = false;  // the kept texture, if any, is behind now
}

std::optional<Uint32> Painter::ReadCorner() {
  Uint32 px = 0;
  SDL_Rect corner{0, 0, 1, 1};
  if (SDL_RenderReadPixels(renderer_, &corner, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0)
    return std::nullopt;
  return px;
}

void Painter::PaintCorner(Uint32 argb) {
  SDL_Rect corner{0, 0, 1, 1};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                         static_cast<Uint8>(argb), 255);
  SDL_RenderFillRect(renderer_, &corner);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

bool Painter::Retained(int w, int h, bool keepPicture) {
  if (!keepPicture || !SDL_RenderTargetSupported(renderer_)) return false;
  if (frame_ && (frameW_ != w || frameH_ != h)) {
    SDL_DestroyTexture(frame_);
    frame_ = nullptr;
  }
  if (!frame_) {
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame_) return false;
    frameW_ = w;
    frameH_ = h;
    frameValid_ = false;
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  }
  return true;
}

void Painter::Execute(const Frame& f, const SDL_Rect* region) {
  if (!ExecuteThroughLayer(f, region)) DrawCalls(f, region, Calls::All);
}

bool Painter::ExecuteThroughLayer(const Frame& f, const SDL_Rect* region) {
  if (!layerTex_ || layer_.empty()) return false;
  SDL_Rect r = region ? *region : SDL_Rect{0, 0, f.w, f.h};
  if (static_cast<long long>(r.w) * r.h < kLayerMinArea) return false;
  // a region fills the layer's tiles it needs only until the scene is first
  // touched (its opening): filling costs more than drawing, never in the
  // middle of a cascade
  std::vector<StaticLayer::Piece> pieces = layer_.Plan(f.ops, r, f.mayFill);
  // every piece costs its calls drawn again (and a copy): worth it only in
  // a few pieces that are mostly the layer's
  long long copied = 0;
  for (const StaticLayer::Piece& p : pieces)
    if (p.fromLayer) copied += static_cast<long long>(p.rect.w) * p.rect.h;
  if (pieces.size() > kLayerMaxPieces || copied * 4 < static_cast<long long>(r.w) * r.h * 3)
    return false;
  // the layer's calls drawn into its picture first where it lacks them (one
  // change of target: each costs the GL driver a flush)
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);  // the window, or the kept picture
  bool filling = false;
  for (const StaticLayer::Piece& p : pieces) {
    if (!p.fromLayer || p.fill.w <= 0 || p.fill.h <= 0) continue;
    if (!filling) SDL_SetRenderTarget(renderer_, layerTex_);
    filling = true;
    DrawCalls(f, &p.fill, Calls::Layer);
  }
  if (filling) SDL_SetRenderTarget(renderer_, target);
  for (const StaticLayer::Piece& p : pieces) {
    if (p.fromLayer && p.fill.w > 0 && p.fill.h > 0) {
      int before = layer_.validTiles();
      layer_.MarkValid(p.fill);
      layerTilesFilled_ += layer_.validTiles() - before;
    }
  }
  for (const StaticLayer::Piece& p : pieces) {
    if (!p.fromLayer) {
      DrawCalls(f, &p.rect, Calls::All);
      continue;
    }
    SDL_RenderSetClipRect(renderer_, &p.rect);
    SDL_RenderCopy(renderer_, layerTex_, &p.rect, &p.rect);
    CountCall(p.rect, false, p.rect);
    DrawCalls(f, &p.rect, Calls::Others);
    ++layerCopies_;
  }
  return true;
}

void Painter::DrawCalls(const Frame& f, const SDL_Rect* region, Calls which) {
  SDL_RenderSetClipRect(renderer_, region);
  bool clipped = region != nullptr;
  SDL_Rect clip = region ? *region : SDL_Rect{0, 0, 0, 0};
  for (size_t i = 0; i < f.ops.size(); ++i) {
    const DrawOp& op = f.ops[i];
    if (which != Calls::All && layer_.inLayer(i) != (which == Calls::Layer)) continue;
    SDL_Rect want = op.clip;
    bool wantClip = op.clipped;
    if (region) {
      SDL_Rect area = OpBounds(op), tmp;
      if (op.kind != DrawOp::Kind::Clear && !SDL_IntersectRect(&area, region, &tmp)) continue;
      if (!op.clipped) want = *region;
      if (!SDL_IntersectRect(&want, region, &want)) continue;
      wantClip = true;
    }
    if (wantClip != clipped || (wantClip && !SDL_RectEquals(&want, &clip))) {
      clipped = wantClip;
      clip = want;
      SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    }
    SDL_Rect area = {0, 0, f.w, f.h};  // what a call fills lies in the window
    if (op.kind != DrawOp::Kind::Clear) {
      SDL_Rect bounds = OpBounds(op);
      if (!SDL_IntersectRect(&bounds, &area, &area)) area = {0, 0, 0, 0};
    }
    CountCall(area, clipped, clip);
    switch (op.kind) {
      case DrawOp::Kind::Clear:
        SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, op.a);
        if (region) {  // a clear ignores the clip: only the region is filled
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
          SDL_RenderFillRect(renderer_, &clip);
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else {
          SDL_RenderClear(renderer_);
        }
        break;
      case DrawOp::Kind::Fill:
        SDL_SetRenderDrawBlendMode(renderer_, op.blend);
        SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, op.a);
        SDL_RenderFillRect(renderer_, &op.dst);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        break;
      default: {
        SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
        SDL_SetTextureAlphaMod(op.texture, op.a);
        SDL_SetTextureBlendMode(op.texture, op.blend);
        // a copy at the picture's own size samples no neighbours (and costs
        // less on a GL renderer): the same pixels either way
        SDL_ScaleMode mode = op.exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear, now;
        if (SDL_GetTextureScaleMode(op.texture, &now) != 0 || now != mode)
          SDL_SetTextureScaleMode(op.texture, mode);
        if (op.kind == DrawOp::Kind::Copy)
          SDL_RenderCopy(renderer_, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst);
        else if (op.kind == DrawOp::Kind::CopyEx)
          SDL_RenderCopyEx(renderer_, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst, op.angle,
                           nullptr, static_cast<SDL_RendererFlip>(op.flip));
        else
          SDL_RenderCopyExF(renderer_, op.texture, op.hasSrc ? &op.src : nullptr, &op.fdst,
                            op.angle, &op.centre, static_cast<SDL_RendererFlip>(op.flip));
        break;
      }
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace platform
