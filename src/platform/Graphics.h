#pragma once
// Textures the presenter draws: SVG pictures rasterised at the pixel size the
// window needs (cached per size), plain rounded rectangles, and rendered text
// (Quicksand through SDL2_ttf, cached per string and size). Everything unused
// for a while is freed, so sizes left behind by a resize do not pile up.
#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace platform {

struct CachedTexture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  bool opaque = false;  // every pixel fully covered: drawn without blending
  int64_t lastUsed = 0;
};

class Graphics {
 public:
  explicit Graphics(SDL_Renderer* r);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Call once a frame: frees what has not been used for a few seconds.
  void BeginFrame(int64_t frame);

  // The picture at `path` (under the assets folder) rasterised to fit w x h
  // pixels; none if it cannot be read (logged once).
  const CachedTexture* Svg(const std::string& path, int w, int h);
  // `base` turned by `degrees` (clockwise on screen, in steps of kTurnStep)
  // and mirrored as asked, on a texture just large enough; drawing it is a
  // plain copy, far cheaper than turning the picture every frame.
  static constexpr int kTurnStep = 2;
  const CachedTexture* Turned(const CachedTexture* base, const std::string& key, int degrees,
                              int flip);
  // `base` with a colour and alpha (0xRRGGBBAA, each in steps of 8) baked in:
  // a faded or tinted picture then copies as fast as a plain one. `name`
  // names `base` uniquely (path, size, turn).
  const CachedTexture* Tinted(const CachedTexture* base, const std::string& name, uint32_t rgba);
  // A rectangle with rounded corners in colour `rgba` (0xRRGGBBAA).
  const CachedTexture* RoundedRect(int w, int h, int radius, uint32_t rgba);

  enum class Align { Left, Center, Right };
  // Text in colour `rgb` (0xRRGGBB; the alpha is left to the draw), `px`
  // pixels per em, wrapped at wrapPx (0: only at '\n').
  const CachedTexture* Text(const std::string& text, int px, bool bold, int wrapPx, Align align,
                            uint32_t rgb = 0xffffff);
  // The line height of the font at `px` pixels per em.
  int LineHeight(int px, bool bold);
  // Font size (pixels per em) whose line height is about `linePx`.
  int PxForLineHeight(float linePx, bool bold);

  size_t textureCount() const { return svgs_.size() + texts_.size() + rects_.size(); }
  bool fontsAvailable() const { return !fontPath_[0].empty(); }

 private:
  // A new texture of w by h, cleared to transparent, with `draw` rendered into it.
  SDL_Texture* BakeInto(int w, int h, const std::function<void()>& draw);
  TTF_Font* Font(int px, bool bold);
  CachedTexture FromSurface(SDL_Surface* s);

  SDL_Renderer* r_;
  int64_t frame_ = 0;
  std::string fontPath_[2];  // regular, bold
  float lineRatio_[2] = {1.25f, 1.25f};
  std::map<std::tuple<std::string, int, int>, CachedTexture> svgs_;
  std::map<std::tuple<int, int, int, uint32_t>, CachedTexture> rects_;
  std::map<std::tuple<std::string, int, bool, int, int, uint32_t>, CachedTexture> texts_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int, int, int>, CachedTexture> turned_;
  std::map<std::tuple<std::string, int, int, uint32_t>, CachedTexture> tinted_;
  std::set<std::string> missing_;
};

}  // namespace platform
