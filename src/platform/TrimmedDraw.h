#pragma once
// Pictures kept without their fully transparent borders: a raster holds only
// the box around its visible pixels (and a transparent pixel around it), and
// a drawing call made for the whole raster draws that part of it at the
// place, scale, flip and turn the whole would have had. Blending a smaller
// area gives the same pixels: what was cut off drew nothing.
#include <SDL.h>

#include <vector>

#include "platform/DrawOp.h"
#include "platform/Graphics.h"

namespace platform {

// The box of the 32-bit surface `s` holding every pixel with a bit of `mask`
// set, grown by `margin` within the surface; empty when none has.
SDL_Rect PixelBox(SDL_Surface* s, Uint32 mask, int margin);
// The box of `s` (ARGB8888) holding every pixel that is not fully
// transparent, grown by `margin` within the surface; empty when all is.
inline SDL_Rect VisibleBox(SDL_Surface* s, int margin) {
  return PixelBox(s, 0xff000000u, margin);
}

// A box of `s` (ARGB8888) every pixel of which is fully opaque: all of it
// when every pixel is; else all but up to kOpaqueEdge rows and columns at
// its edges (a raster rounded up past its picture's edge covers its last
// pixels only in part); empty when no such box holds.
SDL_Rect OpaqueBox(SDL_Surface* s);
constexpr int kOpaqueEdge = 2;

// Turns a call that draws the whole raster of `t` (or its `src` part) into
// one that draws the kept part of its trimmed texture with the same result.
// False when nothing of what the call drew is kept (it draws nothing).
bool TrimOp(DrawOp& op, const CachedTexture& t);

// A plain shape's pieces (a big rounded rectangle): its four `corner` x
// `corner` corners and three pixels of the middle between them, as a
// (2 corner + 3) square surface (ARGB8888) cut from `s`. Only when that is
// all it takes to draw it again: every row between the top and bottom
// corners the same, and every row even between the left and right corners;
// none otherwise (`s` is left as it was).
SDL_Surface* SlicesOf(SDL_Surface* s, int corner);

// The calls that draw the sliced `t` as `whole` (a copy at its own size,
// unturned) would: the corners at their own size, the edges and the middle
// stretched from one even pixel (sampled nearest: the very same colour).
// What falls outside the call's clip is left out.
void SlicedOps(const DrawOp& whole, const CachedTexture& t, std::vector<DrawOp>& out);

}  // namespace platform
