#pragma once
// Pictures kept without their fully transparent borders: a raster holds only
// the box around its visible pixels (and a transparent pixel around it), and
// a drawing call made for the whole raster draws that part of it at the
// place, scale, flip and turn the whole would have had. Blending a smaller
// area gives the same pixels: what was cut off drew nothing.
#include <SDL.h>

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

// Turns a call that draws the whole raster of `t` (or its `src` part) into
// one that draws the kept part of its trimmed texture with the same result.
// False when nothing of what the call drew is kept (it draws nothing).
bool TrimOp(DrawOp& op, const CachedTexture& t);

}  // namespace platform
