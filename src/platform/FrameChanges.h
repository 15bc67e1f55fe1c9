#pragma once
// Where the picture drawn by one list of drawing calls differs from the one
// drawn by the list before: the rectangles to draw again so that a kept
// picture becomes the new one. No window is needed for this.
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/DrawOp.h"

namespace platform {

// The pixels a call can touch: its rectangle, or for a turned picture the box
// around its turned corners. Empty for a call that draws nothing.
SDL_Rect OpBounds(const DrawOp& op);

// The rectangles (within `window`) to draw again when the picture drawn by
// `before` is to become the one drawn by `now`: the old and the new place of
// every call that changed, appeared or went, with a pixel of filtering
// around, merged where they touch. More than `maxRects` of them become the
// one box around them all. A call for which `stale` is true (its picture may
// have changed under it) counts as changed too. Returns the area they cover.
long long ChangedRects(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now,
                       SDL_Rect window, size_t maxRects, std::vector<SDL_Rect>* out,
                       const std::function<bool(const DrawOp&)>& stale = {});

// True when `now` differs from `before` only by calls nudged a pixel at most
// (their edges moved by one pixel, or by less at fractional places: a
// figure breathing), nothing else.
bool OnlyNudged(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now);

}  // namespace platform
