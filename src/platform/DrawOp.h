#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace platform {

// One drawing call, with everything it depends on: a frame whose list of
// calls is the same as the last one drawn needs no drawing.
struct DrawOp {
  enum class Kind : uint8_t { Clear, Fill, Copy, CopyEx, CopyExF };
  Kind kind;
  uint8_t r, g, b, a;
  bool clipped, hasSrc, exact;
  SDL_BlendMode blend;
  int flip;
  SDL_Texture* texture;
  SDL_Rect clip, src, dst;
  SDL_FRect fdst;
  SDL_FPoint centre;
  double angle;
};

// The same call, byte for byte (calls are made zeroed, so their padding
// compares too).
inline bool SameCall(const DrawOp& a, const DrawOp& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

}  // namespace platform
