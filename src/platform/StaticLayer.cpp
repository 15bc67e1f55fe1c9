#include "platform/StaticLayer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/FrameChanges.h"

namespace platform {
namespace {

using Op = DrawOp;

uint64_t HashOf(const Op& op) {
  unsigned char bytes[sizeof(Op)];
  std::memcpy(bytes, &op, sizeof bytes);
  uint64_t h = 0x9e3779b97f4a7c15ull;
  size_t i = 0;
  for (; i + 8 <= sizeof bytes; i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes + i, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
  }
  for (; i < sizeof bytes; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
  return h;
}

// The calls of a list by their hash, and in their order among equal hashes.
using Table = std::vector<std::pair<uint64_t, size_t>>;

void MakeTable(const std::vector<Op>& ops, Table* t) {
  t->resize(ops.size());
  for (size_t i = 0; i < ops.size(); ++i) (*t)[i] = {HashOf(ops[i]), i};
  std::sort(t->begin(), t->end());
}

// The first call of `ops` at or after `from` that equals `op`, or ops.size().
size_t FindFrom(const Table& t, const std::vector<Op>& ops, const Op& op, uint64_t h, size_t from) {
  for (auto it = std::lower_bound(t.begin(), t.end(), std::make_pair(h, from));
       it != t.end() && it->first == h; ++it)
    if (SameCall(ops[it->second], op)) return it->second;
  return ops.size();
}

}  // namespace

void CarryAges(const std::vector<Op>& before, const std::vector<int64_t>& beforeSince,
               const std::vector<Op>& now, int64_t frame, std::vector<int64_t>* nowSince,
               const std::function<bool(const Op&)>& stale) {
  nowSince->assign(now.size(), frame);
  if (before.empty() || beforeSince.size() != before.size()) return;
  static Table table;
  MakeTable(before, &table);
  size_t from = 0;
  for (size_t i = 0; i < now.size(); ++i) {
    size_t j = from < before.size() && SameCall(before[from], now[i])  // the common case: in step
                   ? from
                   : FindFrom(table, before, now[i], HashOf(now[i]), from);
    if (j == before.size()) continue;  // new
    if (!(stale && stale(now[i]))) (*nowSince)[i] = beforeSince[j];
    from = j + 1;
  }
}

SDL_Rect TouchedBox(const Op& op) {
  SDL_Rect b = OpBounds(op);
  if (b.w <= 0 || b.h <= 0) return {0, 0, 0, 0};
  b = {b.x - 1, b.y - 1, b.w + 2, b.h + 2};  // a pixel of filtering either side
  if (op.clipped && op.kind != Op::Kind::Clear && !SDL_IntersectRect(&b, &op.clip, &b))
    return {0, 0, 0, 0};
  return b;
}

bool CoversWindow(const Op& op, int w, int h) {
  if (op.kind == Op::Kind::Clear) return true;
  if ((op.kind != Op::Kind::Copy && op.kind != Op::Kind::Fill) || op.blend != SDL_BLENDMODE_NONE)
    return false;
  SDL_Rect drawn = op.dst;
  if (op.clipped && !SDL_IntersectRect(&drawn, &op.clip, &drawn)) return false;
  return drawn.x <= 0 && drawn.y <= 0 && drawn.x + drawn.w >= w && drawn.y + drawn.h >= h;
}

void StaticLayer::Reset(int w, int h) {
  w_ = w;
  h_ = h;
  cols_ = (w + kTile - 1) / kTile;
  rows_ = (h + kTile - 1) / kTile;
  valid_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), 0);
  lastCall_.assign(valid_.size(), -1);
  blocked_.assign(valid_.size(), 0);
  Drop();
}

void StaticLayer::Drop() {
  calls_.clear();
  inLayer_.clear();
  std::fill(valid_.begin(), valid_.end(), 0);
  blockedKnown_ = false;
  eligibleBefore_ = -1;
  sinceJoin_ = 0;
}

void StaticLayer::TilesOf(SDL_Rect box, int* x0, int* y0, int* x1, int* y1) const {
  SDL_Rect all{0, 0, w_, h_};
  if (box.w <= 0 || box.h <= 0 || !SDL_IntersectRect(&box, &all, &box)) {
    *x0 = *y0 = *x1 = *y1 = 0;
    return;
  }
  *x0 = box.x / kTile;
  *y0 = box.y / kTile;
  *x1 = (box.x + box.w + kTile - 1) / kTile;
  *y1 = (box.y + box.h + kTile - 1) / kTile;
}

void StaticLayer::Invalidate(SDL_Rect box) {
  int x0, y0, x1, y1;
  TilesOf(box, &x0, &y0, &x1, &y1);
  for (int ty = y0; ty < y1; ++ty)
    for (int tx = x0; tx < x1; ++tx) valid_[static_cast<size_t>(ty * cols_ + tx)] = 0;
}

void StaticLayer::MarkValid(SDL_Rect box) {
  // only the tiles wholly inside (a tile cut by the window's edge ends there)
  int x0 = (box.x + kTile - 1) / kTile, y0 = (box.y + kTile - 1) / kTile;
  int x1 = box.x + box.w >= w_ ? cols_ : (box.x + box.w) / kTile;
  int y1 = box.y + box.h >= h_ ? rows_ : (box.y + box.h) / kTile;
  if (box.x < 0 || box.y < 0) return;
  for (int ty = y0; ty < y1; ++ty)
    for (int tx = x0; tx < x1; ++tx) valid_[static_cast<size_t>(ty * cols_ + tx)] = 1;
}

int StaticLayer::validTiles() const {
  return static_cast<int>(std::count(valid_.begin(), valid_.end(), 1));
}

void StaticLayer::Update(const std::vector<Op>& ops, const std::vector<int64_t>& ages,
                         int64_t minAge, const std::function<bool(const Op&)>& stale) {
  blockedKnown_ = false;
  inLayer_.assign(ops.size(), 0);
  if (ages.size() != ops.size() || cols_ == 0) {
    Drop();
    return;
  }
  if (!calls_.empty()) {
    // the layer's calls, found in this frame's list in their order
    static Table table;
    MakeTable(ops, &table);
    size_t from = 0;
    for (const Op& c : calls_) {
      size_t i = from < ops.size() && SameCall(ops[from], c)
                     ? from
                     : FindFrom(table, ops, c, HashOf(c), from);
      if (i < ops.size() && !(stale && stale(ops[i]))) {
        inLayer_[i] = 1;
        from = i + 1;
      } else {
        Invalidate(TouchedBox(c));  // it left: where it drew is not the layer's any more
      }
    }
  }
  // the calls that have stayed the same a while join (drawn where their
  // tiles are filled again), all at once when no more of them came this
  // frame: a board settling call by call fills its tiles once, not each time
  auto mayJoin = [&](size_t i) {
    return !inLayer_[i] && ages[i] >= minAge && !(stale && stale(ops[i]));
  };
  int eligible = 0;
  for (size_t i = 0; i < ops.size(); ++i)
    if (mayJoin(i)) ++eligible;
  // (or, while more keep coming, once in a while)
  ++sinceJoin_;
  bool join = eligible > 0 && (eligible == eligibleBefore_ || sinceJoin_ >= 4 * minAge);
  eligibleBefore_ = join ? 0 : eligible;
  if (join) sinceJoin_ = 0;
  for (size_t i = 0; join && i < ops.size(); ++i)
    if (mayJoin(i)) {
      inLayer_[i] = 1;
      Invalidate(TouchedBox(ops[i]));
    }
  // every pixel of the picture must be the layer's own: its first call covers the window
  if (ops.empty() || !inLayer_[0] || !CoversWindow(ops[0], w_, h_)) {
    calls_.clear();  // (what was waiting to join still waits)
    std::fill(valid_.begin(), valid_.end(), 0);
    inLayer_.assign(ops.size(), 0);
    return;
  }
  calls_.clear();
  for (size_t i = 0; i < ops.size(); ++i)
    if (inLayer_[i]) calls_.push_back(ops[i]);
}

void StaticLayer::ComputeBlocked(const std::vector<Op>& ops) {
  blockedKnown_ = true;
  std::fill(lastCall_.begin(), lastCall_.end(), -1);
  std::fill(blocked_.begin(), blocked_.end(), 0);
  size_t n = std::min(ops.size(), inLayer_.size());
  for (size_t i = 0; i < n; ++i) {
    if (!inLayer_[i]) continue;
    int x0, y0, x1, y1;
    TilesOf(TouchedBox(ops[i]), &x0, &y0, &x1, &y1);
    for (int ty = y0; ty < y1; ++ty)
      for (int tx = x0; tx < x1; ++tx)
        lastCall_[static_cast<size_t>(ty * cols_ + tx)] = static_cast<int>(i);
  }
  for (size_t i = 0; i < n; ++i) {
    if (inLayer_[i]) continue;
    int x0, y0, x1, y1;
    TilesOf(TouchedBox(ops[i]), &x0, &y0, &x1, &y1);
    for (int ty = y0; ty < y1; ++ty)
      for (int tx = x0; tx < x1; ++tx) {
        size_t t = static_cast<size_t>(ty * cols_ + tx);
        if (lastCall_[t] > static_cast<int>(i)) blocked_[t] = 1;  // drawn under a layer call
      }
  }
}

std::vector<StaticLayer::Piece> StaticLayer::Plan(const std::vector<Op>& ops, SDL_Rect region,
                                                  bool mayFill) {
  std::vector<Piece> pieces;
  SDL_Rect all{0, 0, w_, h_};
  if (!SDL_IntersectRect(&region, &all, &region)) return pieces;
  if (calls_.empty()) {
    pieces.push_back({region, false, {0, 0, 0, 0}});
    return pieces;
  }
  if (!blockedKnown_) ComputeBlocked(ops);
  int x0, y0, x1, y1;
  TilesOf(region, &x0, &y0, &x1, &y1);
  auto rowOk = [&](int ty) {
    for (int tx = x0; tx < x1; ++tx) {
      size_t t = static_cast<size_t>(ty * cols_ + tx);
      if (blocked_[t] || (!valid_[t] && !mayFill)) return false;
    }
    return true;
  };
  for (int ty = y0; ty < y1;) {
    bool ok = rowOk(ty);
    int end = ty + 1;
    while (end < y1 && rowOk(end) == ok) ++end;
    SDL_Rect rows{region.x, ty * kTile, region.w, (end - ty) * kTile};
    Piece p{{0, 0, 0, 0}, ok, {0, 0, 0, 0}};
    SDL_IntersectRect(&rows, &region, &p.rect);
    if (ok) {
      // the box of the tiles still to fill
      int fx0 = x1, fy0 = end, fx1 = x0, fy1 = ty;
      for (int y = ty; y < end; ++y)
        for (int x = x0; x < x1; ++x)
          if (!valid_[static_cast<size_t>(y * cols_ + x)]) {
            fx0 = std::min(fx0, x);
            fx1 = std::max(fx1, x + 1);
            fy0 = std::min(fy0, y);
            fy1 = std::max(fy1, y + 1);
          }
      if (fx0 < fx1) {
        SDL_Rect f{fx0 * kTile, fy0 * kTile, (fx1 - fx0) * kTile, (fy1 - fy0) * kTile};
        SDL_IntersectRect(&f, &all, &p.fill);
      }
    }
    pieces.push_back(p);
    ty = end;
  }
  return pieces;
}

}  // namespace platform
