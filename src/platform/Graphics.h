#pragma once
// Textures the presenter draws: SVG pictures rasterised at the pixel size the
// window needs (cached per size), plain rounded rectangles, and rendered text
// (Quicksand through SDL2_ttf, cached per string and size). Everything unused
// for a while is freed, so sizes left behind by a resize do not pile up.
#include <SDL.h>
#include <SDL_ttf.h>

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

  // Call once a frame: frees texts that have not been used for a few seconds.
  void BeginFrame(int64_t frame);
  // Frees the pictures not used since frame `since` (sizes left behind by a
  // resize, the pictures of a scene that has gone; what the new scene
  // rasterised when it loaded counts as used then).
  void Trim(int64_t since);

  // The picture at `path` (under the assets folder) rasterised to fit w x h
  // pixels; none if it cannot be read (logged once).
  const CachedTexture* Svg(const std::string& path, int w, int h);
  // The picture rasterised near w x h: an exact raster when there is one,
  // else a cached raster of the same picture from 7/8 to twice the size
  // (drawn scaled, so an animated size makes no new texture), else a new
  // exact one.
  const CachedTexture* SvgNear(const std::string& path, int w, int h);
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
  // Textures made since the start, and how many of them are pictures (not text).
  int64_t texturesMade() const { return made_; }
  int64_t picturesMade() const { return picturesMade_; }
  // Changes whenever a texture is freed (its address may come back for
  // another picture; a texture only made changes no earlier drawing call).
  uint64_t generation() const { return generation_; }
  // Bytes of pixels held in textures.
  size_t textureBytes() const;
  bool fontsAvailable() const { return !fontPath_[0].empty(); }

 private:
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
  int64_t made_ = 0, picturesMade_ = 0;
  uint64_t generation_ = 0;
  std::set<std::string> missing_;
};

}  // namespace platform
