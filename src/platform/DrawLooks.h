#pragma once
// How the engine's looks become drawing parameters, shared by the draw list
// and the prewarm (which must ask for exactly the rasters and texts the draw
// list will): colour bytes, the steps of a picture's raster, text alignment.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Sprite.h"
#include "engine/UI.h"
#include "platform/Graphics.h"

namespace platform {

inline Uint8 Byte(float v) {
  return static_cast<Uint8>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

inline uint32_t Rgb(engine::Color c) {
  return static_cast<uint32_t>(Byte(c.r)) << 16 | static_cast<uint32_t>(Byte(c.g)) << 8 | Byte(c.b);
}

// Steps of a picture's raster for a drawn scale s: shrinking pictures are
// drawn from the raster an octave above, growing ones from one at 1.41 times
// (beyond that enlarged), so an animated scale reuses the few rasters made
// when the scene loaded.
inline float RasterStep(float s) {
  if (!(s > 0.25f)) return 0.25f;
  if (s <= 0.5f) return 0.5f;
  if (s <= 1.0001f) return 1;
  return 1.41421356f;  // larger still (an explosion's last frames): drawn enlarged
}
// The steps rasterised besides a picture's own size when a scene loads.
inline constexpr float kPrewarmSteps[] = {0.25f, 0.5f, 1.41421356f};

// A world text's alignment.
inline Graphics::Align AlignOf(engine::TextMesh::Anchor a) {
  return a == engine::TextMesh::Anchor::Left    ? Graphics::Align::Left
         : a == engine::TextMesh::Anchor::Right ? Graphics::Align::Right
                                                : Graphics::Align::Center;
}

// A UI text's alignment: the column of its anchor.
inline Graphics::Align AlignOf(engine::TextAnchor a) {
  int col = static_cast<int>(a) % 3;
  return col == 0   ? Graphics::Align::Left
         : col == 2 ? Graphics::Align::Right
                    : Graphics::Align::Center;
}

}  // namespace platform
