#pragma once
// The calls of a frame that have not changed for a while (the background,
// the board's back, its cells and frame, jewels at rest), kept drawn in a
// window-sized picture: a region drawn again copies its part of that picture
// and draws only the other calls over it. This class only decides (which
// calls the picture holds, which of its tiles hold them drawn, where a region
// may copy); the presenter draws.
//
// What keeps it right:
// - The picture holds its calls in their order, the first of them covering
//   the whole window opaquely (every pixel of it is theirs).
// - A tile is valid when it holds exactly the layer's calls that touch it
//   drawn there. A call that leaves the layer (changed, gone, or drawing from
//   a texture freed since) and a call that joins it make the tiles they touch
//   invalid; the rest stay as they were, since that call drew nothing there.
// - A region may copy a tile only when every other call touching the tile
//   comes after every layer call touching it (otherwise one of them would be
//   drawn under a layer call, not over).
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/DrawOp.h"

namespace platform {

// The frame since which each call of `now` (listed at `frame`) has stayed the
// same: that of its match in `before` (matched in order, byte for byte), or
// `frame` for a new call or one that is `stale`.
void CarryAges(const std::vector<DrawOp>& before, const std::vector<int64_t>& beforeSince,
               const std::vector<DrawOp>& now, int64_t frame, std::vector<int64_t>* nowSince,
               const std::function<bool(const DrawOp&)>& stale = {});

// The pixels a call can touch, within its clip.
SDL_Rect TouchedBox(const DrawOp& op);

// The call covers the whole w x h window and writes every pixel of it.
bool CoversWindow(const DrawOp& op, int w, int h);

class StaticLayer {
 public:
  using Op = DrawOp;
  static constexpr int kTile = 32;

  // A new picture of w x h: holding nothing.
  void Reset(int w, int h);
  // Holds nothing any more (every tile invalid).
  void Drop();

  // Takes this frame's calls: the layer's calls are found in `ops` in their
  // order; those not found or `stale` leave it, and every call whose age is
  // at least `minAge` joins it once no more such calls come from one frame
  // to the next (or 4 * minAge frames after the last joined). It must begin
  // with a call covering the window, or it is dropped. Afterwards inLayer(i)
  // tells which calls of `ops` it holds.
  void Update(const std::vector<Op>& ops, const std::vector<int64_t>& ages, int64_t minAge,
              const std::function<bool(const Op&)>& stale = {});

  bool empty() const { return calls_.empty(); }
  const std::vector<Op>& calls() const { return calls_; }
  bool inLayer(size_t i) const { return i < inLayer_.size() && inLayer_[i]; }

  // One part of a region to draw again.
  struct Piece {
    SDL_Rect rect;
    bool fromLayer;  // copied from the picture, then the other calls drawn over it
    SDL_Rect fill;   // (fromLayer) first draw the layer's calls into the picture here
  };
  // Splits `region` into bands of tile rows: where every tile may be copied
  // (valid, or invalid and `mayFill`), a piece from the layer with the box of
  // tiles to fill first; elsewhere a piece drawn whole. `ops` as last given
  // to Update.
  std::vector<Piece> Plan(const std::vector<Op>& ops, SDL_Rect region, bool mayFill);
  // The tiles wholly inside `box` (tile-aligned) now hold the layer's calls.
  void MarkValid(SDL_Rect box);
  // The tiles a box touches are invalid.
  void Invalidate(SDL_Rect box);
  bool Valid(int tx, int ty) const { return valid_[static_cast<size_t>(ty * cols_ + tx)] != 0; }
  int validTiles() const;

 private:
  void TilesOf(SDL_Rect box, int* x0, int* y0, int* x1, int* y1) const;  // [x0, x1) x [y0, y1)
  void ComputeBlocked(const std::vector<Op>& ops);

  int w_ = 0, h_ = 0, cols_ = 0, rows_ = 0;
  std::vector<Op> calls_;       // the layer's calls, in their order
  std::vector<uint8_t> valid_;  // per tile
  std::vector<uint8_t> inLayer_;
  std::vector<int> lastCall_;     // per tile: the index in ops of the last layer call touching it
  std::vector<uint8_t> blocked_;  // per tile: another call comes before a layer call there
  bool blockedKnown_ = false;
  int eligibleBefore_ = -1;  // calls that could have joined, the frame before
  int sinceJoin_ = 0;        // frames since calls last joined
};

}  // namespace platform
