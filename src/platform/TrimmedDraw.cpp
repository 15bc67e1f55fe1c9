#include "platform/TrimmedDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace platform {

SDL_Rect PixelBox(SDL_Surface* s, Uint32 mask, int margin) {
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    int first = -1, last = -1;
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & mask) != 0) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  SDL_UnlockSurface(s);
  if (x1 < 0) return {0, 0, 0, 0};
  x0 = std::max(0, x0 - margin);
  y0 = std::max(0, y0 - margin);
  x1 = std::min(s->w - 1, x1 + margin);
  y1 = std::min(s->h - 1, y1 + margin);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

SDL_Rect OpaqueBox(SDL_Surface* s) {
  SDL_LockSurface(s);
  auto alpha = [s](int x, int y) {
    return static_cast<const Uint32*>(
               static_cast<const void*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch))[x] >>
           24;
  };
  // pixels not opaque on the line from (x, y), n steps of (dx, dy)
  auto holes = [&](int x, int y, int dx, int dy, int n) {
    int count = 0;
    for (int i = 0; i < n; ++i) count += alpha(x + i * dx, y + i * dy) != 0xff ? 1 : 0;
    return count;
  };
  int x0 = 0, y0 = 0, x1 = s->w, y1 = s->h;  // the box: [x0, x1) x [y0, y1)
  bool found = false;
  while (x0 < x1 && y0 < y1) {
    // the edge with the most pixels not opaque goes first (a part-covered
    // last column before the top row its one pixel lies on)
    const int w = x1 - x0, h = y1 - y0;
    const double share[4] = {static_cast<double>(holes(x0, y0, 1, 0, w)) / w,
                             static_cast<double>(holes(x0, y1 - 1, 1, 0, w)) / w,
                             static_cast<double>(holes(x0, y0, 0, 1, h)) / h,
                             static_cast<double>(holes(x1 - 1, y0, 0, 1, h)) / h};
    const bool peelable[4] = {y0 < kOpaqueEdge, s->h - y1 < kOpaqueEdge, x0 < kOpaqueEdge,
                              s->w - x1 < kOpaqueEdge};
    int edge = -1;
    for (int e = 0; e < 4; ++e)
      if (share[e] > 0 && (edge < 0 || share[e] > share[edge])) edge = e;
    if (edge < 0) {  // the edges are opaque: so must every pixel inside be
      found = true;
      for (int y = y0 + 1; y < y1 - 1 && found; ++y) found = holes(x0, y, 1, 0, w) == 0;
      break;
    }
    if (!peelable[edge]) break;
    if (edge == 0) ++y0;
    if (edge == 1) --y1;
    if (edge == 2) ++x0;
    if (edge == 3) --x1;
  }
  SDL_UnlockSurface(s);
  return found ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

bool TrimOp(DrawOp& op, const CachedTexture& t) {
  if (!t.trimmed || t.inAtlas) return true;
  using Kind = DrawOp::Kind;
  // the part of the whole raster the call draws, and where
  SDL_Rect src = op.hasSrc ? op.src : SDL_Rect{0, 0, t.w, t.h};
  SDL_FRect dst = op.kind == Kind::CopyExF
                      ? op.fdst
                      : SDL_FRect{static_cast<float>(op.dst.x), static_cast<float>(op.dst.y),
                                  static_cast<float>(op.dst.w), static_cast<float>(op.dst.h)};
  // turned about this point (from the rectangle's corner)
  SDL_FPoint centre = op.kind == Kind::CopyExF ? op.centre : SDL_FPoint{dst.w / 2, dst.h / 2};
  SDL_Rect kept;
  if (src.w <= 0 || src.h <= 0 || !SDL_IntersectRect(&src, &t.trim, &kept)) return false;
  float kx = dst.w / static_cast<float>(src.w), ky = dst.h / static_cast<float>(src.h);
  // a flipped picture has its kept part on the mirrored side of the rectangle
  int fromLeft = op.flip & SDL_FLIP_HORIZONTAL ? src.x + src.w - (kept.x + kept.w) : kept.x - src.x;
  int fromTop = op.flip & SDL_FLIP_VERTICAL ? src.y + src.h - (kept.y + kept.h) : kept.y - src.y;
  SDL_FRect part{dst.x + static_cast<float>(fromLeft) * kx,
                 dst.y + static_cast<float>(fromTop) * ky, static_cast<float>(kept.w) * kx,
                 static_cast<float>(kept.h) * ky};
  op.texture = t.texture;
  op.hasSrc =
      !(kept.x == t.trim.x && kept.y == t.trim.y && kept.w == t.trim.w && kept.h == t.trim.h);
  op.src = op.hasSrc ? SDL_Rect{kept.x - t.trim.x, kept.y - t.trim.y, kept.w, kept.h}
                     : SDL_Rect{0, 0, 0, 0};
  bool whole = kx == 1 && ky == 1 && op.kind != Kind::CopyExF;
  if (whole && (op.kind == Kind::Copy || op.angle == 0)) {
    // drawn at its own size and not turned: the part lies on whole pixels
    op.dst = {op.dst.x + fromLeft, op.dst.y + fromTop, kept.w, kept.h};
    return true;
  }
  // otherwise placed exactly, turned about the same point
  op.kind = Kind::CopyExF;
  op.fdst = part;
  // (a call that is not turned has no centre: the same call wherever it is)
  op.centre = op.angle == 0 ? SDL_FPoint{0, 0}
                            : SDL_FPoint{centre.x - (part.x - dst.x), centre.y - (part.y - dst.y)};
  op.dst = {0, 0, 0, 0};
  return true;
}

namespace {

const Uint32* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                         static_cast<ptrdiff_t>(y) * s->pitch);
}

// Whether pixels [from, to) of the row are all alike.
bool EvenRun(const Uint32* row, int from, int to) {
  return std::all_of(row + from, row + to, [&](Uint32 p) { return p == row[from]; });
}

}  // namespace

SDL_Surface* SlicesOf(SDL_Surface* s, int corner) {
  const int side = 2 * corner + 3;
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || corner < 0 || s->w <= side ||
      s->h <= side)
    return nullptr;
  SDL_LockSurface(s);
  const size_t rowBytes = static_cast<size_t>(s->w) * 4;
  bool even = true;
  for (int y = 0; y < s->h && even; ++y) {
    const Uint32* row = Row(s, y);
    if (y > corner && y < s->h - corner)
      even = std::memcmp(row, Row(s, corner), rowBytes) == 0;
    else
      even = EvenRun(row, corner, s->w - corner);
  }
  SDL_Surface* out =
      even ? SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (out) {
    // source row or column of each piece's: the corner, then the even middle
    auto from = [corner, side](int i, int n) { return i < corner + 3 ? i : n - side + i; };
    for (int y = 0; y < side; ++y) {
      const Uint32* row = Row(s, from(y, s->h));
      auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                           static_cast<ptrdiff_t>(y) * out->pitch);
      for (int x = 0; x < side; ++x) to[x] = row[from(x, s->w)];
    }
  }
  SDL_UnlockSurface(s);
  return out;
}

void SlicedOps(const DrawOp& whole, const CachedTexture& t, std::vector<DrawOp>& out) {
  const int c = t.corner;
  // per axis: the corner, the stretched middle, the far corner (source, place, length)
  struct Span {
    int src, at, len;
  };
  auto spans = [c](int at, int len) {
    return std::array<Span, 3>{Span{0, at, c}, Span{c + 1, at + c, len - 2 * c},
                               Span{c + 3, at + len - c, c}};
  };
  const auto xs = spans(whole.dst.x, t.w), ys = spans(whole.dst.y, t.h);
  for (size_t j = 0; j < ys.size(); ++j)
    for (size_t i = 0; i < xs.size(); ++i) {
      const Span &x = xs[i], &y = ys[j];
      if (x.len <= 0 || y.len <= 0) continue;
      DrawOp op = whole;
      op.hasSrc = true;
      op.src = {x.src, y.src, i == 1 ? 1 : x.len, j == 1 ? 1 : y.len};
      op.dst = {x.at, y.at, x.len, y.len};
      op.exact = true;  // nearest: a stretched middle repeats its one pixel
      SDL_Rect shown;
      if (op.clipped && !SDL_IntersectRect(&op.dst, &op.clip, &shown)) continue;
      out.push_back(op);
    }
}

}  // namespace platform
