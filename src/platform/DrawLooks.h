#pragma once
// How the engine's looks become drawing parameters, shared by the draw list
// and the prewarm (which must ask for exactly the rasters and texts the draw
// list will): colour bytes, the steps of a picture's raster, text alignment.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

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
// A side of a world picture's raster: `units` world units at `ppu` pixels a
// unit and raster step `step`, at the picture's raster scale (a soft one smaller).
inline int RasterSide(float units, float ppu, float step, const engine::Sprite& s) {
  return std::max(1, static_cast<int>(std::lround(units * ppu * step * s.rasterScale)));
}
// The steps rasterised besides a picture's own size when a scene loads.
inline constexpr float kPrewarmSteps[] = {0.25f, 0.5f, 1.41421356f};

// The part of a w x h raster that a UI picture at rest in `rect` shows in a
// windowW x windowH window, with two pixels around it for filtering (a
// backdrop that covers a narrow window keeps only its middle). False when
// that is most of it (or none of it): the picture is kept whole.
inline bool ShownPart(const engine::UIRect& rect, int w, int h, int windowW, int windowH,
                      SDL_Rect* part) {
  // placed as a picture at its own size is (centred on its rectangle, on whole pixels)
  const int x =
      static_cast<int>(std::floor(rect.x + rect.w / 2 - static_cast<float>(w) / 2 + 0.5f));
  const int y =
      static_cast<int>(std::floor(rect.y + rect.h / 2 - static_cast<float>(h) / 2 + 0.5f));
  constexpr int kMargin = 2;
  const int x0 = std::clamp(-x - kMargin, 0, w), x1 = std::clamp(windowW - x + kMargin, 0, w);
  const int y0 = std::clamp(-y - kMargin, 0, h), y1 = std::clamp(windowH - y + kMargin, 0, h);
  if (x1 <= x0 || y1 <= y0) return false;
  *part = {x0, y0, x1 - x0, y1 - y0};
  return static_cast<long long>(part->w) * part->h * 10 < static_cast<long long>(w) * h * 9;
}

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

// A text that would run out of its box is drawn smaller, down to half its
// size, and a canvas text no smaller than this many canvas units (pixels of
// the 480 x 800 reference screen): smaller is no longer read. A text that
// does not fit even then is drawn there and runs out of its box, which the
// text check reports.
inline constexpr float kLegibleUnits = 12;

// What fitting a canvas text to its box asks (kept by the prewarm, which
// fits its texts a few at a time).
struct UiTextFit {
  int px = 0, smallest = 0;  // its own size, the smallest it may shrink to
  bool wrap = false;
  float boxW = 0, boxH = 0;
  int col = 0, row = 0;  // of its alignment
  int Px(Graphics& g, const std::string& text, bool bold) const {
    return g.FitTextPx(text, px, bold, wrap, boxW, boxH, col, row, smallest);
  }
};
inline UiTextFit UiTextFitOf(const engine::UI::DrawItem& it) {
  const engine::Text& t = *it.text;
  UiTextFit f;
  f.px = std::max(1, static_cast<int>(std::lround(it.fontPx)));
  const float perUnit = t.fontSize > 0 ? it.fontPx / t.fontSize : 0;
  const int legible = std::min(f.px, static_cast<int>(std::lround(kLegibleUnits * perUnit)));
  f.smallest = std::max((f.px + 1) / 2, legible);
  f.wrap = t.wrap;
  f.boxW = it.rect.w;
  f.boxH = it.rect.h;
  f.col = static_cast<int>(t.alignment) % 3;
  f.row = static_cast<int>(t.alignment) / 3;
  return f;
}

// The size (pixels per em) a canvas text is drawn at: its own, shrunk to fit
// its box. The draw, the prewarm and the text check all take it from here.
inline int UiTextPx(Graphics& g, const engine::UI::DrawItem& it) {
  return UiTextFitOf(it).Px(g, it.text->text, it.text->bold);
}

// A world text's box in the pixels of its raster, made at `pxPerUnit` pixels
// per unit of its own size (its characterSize and box); 0 x 0 without one.
struct WorldTextBox {
  float w = 0, h = 0;
  int col = 1;  // where the text lies in it: 0 from the left, 1 centred, 2 up to the right
};
inline WorldTextBox BoxOf(const engine::TextMesh& tm, float pxPerUnit) {
  const int col = tm.anchor == engine::TextMesh::Anchor::Left    ? 0
                  : tm.anchor == engine::TextMesh::Anchor::Right ? 2
                                                                 : 1;
  return {tm.box.x * pxPerUnit, tm.box.y * pxPerUnit, col};
}

// The size (pixels per em) a world text's raster is made at, `pxPerUnit`
// pixels per unit of its own size: its line height, shrunk to fit its box
// when it has one. The draw, the prewarm and the text check take it from here.
inline int WorldTextPx(Graphics& g, const engine::TextMesh& tm, float pxPerUnit) {
  const int px = g.PxForLineHeight(tm.characterSize * pxPerUnit, tm.bold);
  const WorldTextBox box = BoxOf(tm, pxPerUnit);
  if (box.w <= 0 || box.h <= 0) return px;
  return g.FitTextPx(tm.text, px, tm.bold, false, box.w, box.h, box.col, 1);
}

}  // namespace platform
