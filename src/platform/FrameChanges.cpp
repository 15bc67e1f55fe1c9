#include "platform/FrameChanges.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

using Op = DrawOp;

// The box around a w x h rectangle at (x, y) turned by `degrees` (clockwise
// on the screen, as the renderer turns it) about the point (x + cx, y + cy).
SDL_Rect TurnedBox(double x, double y, double w, double h, double cx, double cy, double degrees) {
  double a = degrees * 3.14159265358979323846 / 180.0;
  double c = std::cos(a), s = std::sin(a);
  double px = x + cx, py = y + cy;
  double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
  const double corners[4][2] = {{-cx, -cy}, {w - cx, -cy}, {-cx, h - cy}, {w - cx, h - cy}};
  for (const auto& d : corners) {
    double X = px + c * d[0] - s * d[1], Y = py + s * d[0] + c * d[1];
    minX = std::min(minX, X);
    maxX = std::max(maxX, X);
    minY = std::min(minY, Y);
    maxY = std::max(maxY, Y);
  }
  int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
  return {x0, y0, static_cast<int>(std::ceil(maxX)) - x0, static_cast<int>(std::ceil(maxY)) - y0};
}

bool Empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

}  // namespace

SDL_Rect OpBounds(const Op& op) {
  switch (op.kind) {
    case Op::Kind::Clear:
      return {0, 0, 1 << 16, 1 << 16};
    case Op::Kind::CopyExF:  // turned about a pivot
      if (!(op.fdst.w > 0 && op.fdst.h > 0)) return {0, 0, 0, 0};
      return TurnedBox(op.fdst.x, op.fdst.y, op.fdst.w, op.fdst.h, op.centre.x, op.centre.y,
                       op.angle);
    case Op::Kind::CopyEx:  // turned about its middle
      if (op.angle != 0 && !Empty(op.dst))
        return TurnedBox(op.dst.x, op.dst.y, op.dst.w, op.dst.h, op.dst.w / 2.0, op.dst.h / 2.0,
                         op.angle);
      break;
    default:
      break;
  }
  return Empty(op.dst) ? SDL_Rect{0, 0, 0, 0} : op.dst;
}

long long ChangedRects(const std::vector<Op>& before, const std::vector<Op>& now, SDL_Rect window,
                       size_t maxRects, std::vector<SDL_Rect>* out,
                       const std::function<bool(const Op&)>& stale) {
  std::vector<SDL_Rect>& dirty = *out;
  dirty.clear();
  auto add = [&](const Op& op) {
    SDL_Rect u = OpBounds(op);
    if (Empty(u)) return;                      // draws nothing, then or now
    u = {u.x - 2, u.y - 2, u.w + 4, u.h + 4};  // a pixel of filtering either side
    if (!SDL_IntersectRect(&u, &window, &u)) return;
    // merged with the rectangles it touches, so no pixel is drawn twice
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t k = 0; k < dirty.size(); ++k)
        if (SDL_HasIntersection(&dirty[k], &u)) {
          SDL_UnionRect(&dirty[k], &u, &u);
          dirty.erase(dirty.begin() + static_cast<long>(k));
          merged = true;
          break;
        }
    }
    dirty.push_back(u);
  };
  // The calls both lists begin and end with draw the same; between them, a
  // call that changed in place is drawn again at its old and new place, and
  // where calls came or went, every call between is.
  size_t n = before.size(), m = now.size(), head = 0, tail = 0;
  while (head < n && head < m && SameCall(before[head], now[head])) ++head;
  while (tail < n - head && tail < m - head && SameCall(before[n - 1 - tail], now[m - 1 - tail]))
    ++tail;
  if (n == m) {
    for (size_t i = head; i < n - tail; ++i)
      if (!SameCall(before[i], now[i])) {
        add(before[i]);
        add(now[i]);
      }
  } else {
    for (size_t i = head; i < n - tail; ++i) add(before[i]);
    for (size_t i = head; i < m - tail; ++i) add(now[i]);
  }
  if (stale) {
    for (const Op& op : before)
      if (stale(op)) add(op);
    for (const Op& op : now)
      if (stale(op)) add(op);
  }
  if (dirty.size() > maxRects) {
    SDL_Rect all = dirty[0];
    for (const SDL_Rect& r : dirty) SDL_UnionRect(&all, &r, &all);
    dirty.assign(1, all);
  }
  long long area = 0;
  for (const SDL_Rect& r : dirty) area += static_cast<long long>(r.w) * r.h;
  return area;
}

bool OnlyNudged(const std::vector<Op>& before, const std::vector<Op>& now) {
  if (before.size() != now.size()) return false;
  auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
  auto closer = [](float a, float b) { return std::fabs(a - b) <= 1; };
  for (size_t i = 0; i < now.size(); ++i) {
    const Op &a = before[i], &b = now[i];
    if (SameCall(a, b)) continue;
    // a call not turned may change its size by a pixel too (as a rectangle
    // on whole pixels may); a turned one only its place
    bool placed =
        a.kind == Op::Kind::CopyExF && b.kind == Op::Kind::CopyExF && a.angle == 0 && b.angle == 0;
    if (!near(a.dst.x, b.dst.x) || !near(a.dst.y, b.dst.y) || !near(a.dst.w, b.dst.w) ||
        !near(a.dst.h, b.dst.h) || !closer(a.fdst.x, b.fdst.x) || !closer(a.fdst.y, b.fdst.y) ||
        (placed && (!closer(a.fdst.w, b.fdst.w) || !closer(a.fdst.h, b.fdst.h))))
      return false;
    Op moved = a;  // the same call but for its place
    moved.dst = b.dst;
    moved.fdst.x = b.fdst.x;
    moved.fdst.y = b.fdst.y;
    if (placed) moved.fdst = b.fdst;
    if (!SameCall(moved, b)) return false;
  }
  return true;
}

}  // namespace platform
