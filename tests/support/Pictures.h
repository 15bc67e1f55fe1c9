#pragma once
// Screenshots read back as ARGB8888 surfaces, and the pixels two of them
// differ in.
#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

namespace testutil {

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// The PNG at `png` as ARGB8888 pixels (empty when it cannot be read).
inline Surface LoadArgbPng(const std::string& png) {
  SDL_Surface* raw = IMG_Load(png.c_str());
  SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(raw);
  return Surface(s, SDL_FreeSurface);
}

// How many pixels differ between two pictures of one size (-1: a picture
// missing, or their sizes differ).
inline int DifferingPixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h) return -1;
  int n = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x)
      if (static_cast<const Uint32*>(a->pixels)[y * a->pitch / 4 + x] !=
          static_cast<const Uint32*>(b->pixels)[y * b->pitch / 4 + x])
        ++n;
  return n;
}

}  // namespace testutil
