#pragma once
// Textures the presenter draws: SVG pictures rasterised at the pixel size the
// window needs (cached per size), plain rounded rectangles, and rendered text
// (Quicksand through SDL2_ttf, cached per string and size, kept on the pages
// of a TextAtlas, so a new string makes no texture). Everything unused for a
// while is freed, so sizes left behind by a resize do not pile up.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/RasterCache.h"
#include "platform/TextAtlas.h"
#include "platform/TextFitStore.h"

namespace platform {

struct CachedTexture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  bool opaque = false;  // every pixel fully covered: drawn without blending
  // A box of the w x h raster every pixel of which is fully covered (all of
  // it when `opaque`; empty when none is known): what it hides below it,
  // drawn at its own size, need not be drawn.
  SDL_Rect opaqueBox{0, 0, 0, 0};
  int64_t lastUsed = 0;
  // A text: its place on a page of the text atlas (`texture` is the page).
  bool inAtlas = false;
  SDL_Rect src{0, 0, 0, 0};
  // A picture kept without its fully transparent borders: `texture` holds
  // only the part `trim` of the w x h raster (drawn through TrimOp).
  bool trimmed = false;
  SDL_Rect trim{0, 0, 0, 0};
  // A big plain shape kept in nine pieces (drawn through SlicedOps): its
  // corners, `corner` x `corner` pixels each, and three pixels of the even
  // middle between them, which is stretched (texture: 2 corner + 3 square).
  bool sliced = false;
  int corner = 0;
  // Kept only where the window shows it, its part `kept` (of that, the
  // `trim` part holds what is not fully transparent): a backdrop wider than
  // the window. Never shared with another size, nor drawn scaled.
  bool cropped = false;
  SDL_Rect kept{0, 0, 0, 0};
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
  // The same, kept only in its part `shown` (of the w x h raster) where the
  // renderer blends on a GPU or GL; made again when a part outside the one
  // kept is asked for.
  const CachedTexture* Svg(const std::string& path, int w, int h, const SDL_Rect& shown);
  // The picture rasterised near w x h: an exact raster when there is one,
  // else a cached raster of the same picture from 7/8 to twice the size
  // (drawn scaled, so an animated size makes no new texture), else a new
  // exact one.
  const CachedTexture* SvgNear(const std::string& path, int w, int h);
  // The picture's raster at w x h when there is one, else the closest raster
  // of it there is (drawn scaled: a popup that grows, a pulsing arrow, a
  // panel at a size it was not prepared at), else a new one at w x h.
  const CachedTexture* SvgClosest(const std::string& path, int w, int h);
  // Whether pictures rasterised from now on keep only the box around their
  // visible pixels (on by default where the renderer blends on a GPU or GL:
  // a smaller blended area; a software renderer places scaled copies on
  // whole pixels, so there they are kept whole).
  void TrimBorders(bool on) { trimBorders_ = on; }
  // Whether big rounded rectangles made from now on are kept in pieces (on
  // where the renderer blends on a GPU or GL, whose stretched copy sampled
  // nearest blends as a copy at its own size does; a software renderer's
  // stretched blend rounds its own way, so there they are kept whole).
  void SliceShapes(bool on) { sliceShapes_ = on; }
  // Rasters are kept in `dir` from now on and read back from there at a
  // later start (empty: only rasterised). The folder is measured against its
  // limit at TidyRasters (or before the first raster is kept there).
  // The sizes texts were shrunk to are kept there too (TextFitStore).
  void KeepRastersIn(const std::string& dir) {
    KeepRasters(dir.empty() ? nullptr
                            : std::make_unique<RasterCache>(dir, RasterCache::kDefaultLimit,
                                                            RasterCache::Tidy::Later));
  }
  // The same with a cache made already (one that reads ahead while the
  // window opens).
  void KeepRasters(std::unique_ptr<RasterCache> cache);
  // The first frame is shown (RasterCache::FirstFrameShown).
  void FirstFrameShown() {
    if (rasters_) rasters_->FirstFrameShown();
  }
  const RasterCache* rasterCache() const { return rasters_.get(); }
  // The picture's raster at w x h is held (nothing is made or marked used).
  bool HasSvg(const std::string& path, int w, int h) const {
    return svgs_.count(std::make_tuple(path, w, h)) != 0;
  }
  // Lets the picture's raster at w x h go (its texture too, once no other
  // size asked shares it).
  void ReleaseSvg(const std::string& path, int w, int h);
  // While on, the textures made are prepared ahead of being drawn: counted
  // apart (texturesMadeAhead) and not noted as made late.
  void PrepareAhead(bool on) { ahead_ = on; }
  // A rectangle with rounded corners in colour `rgba` (0xRRGGBBAA). A big
  // one is kept in pieces (`sliced`), so its texture does not grow with it.
  const CachedTexture* RoundedRect(int w, int h, int radius, uint32_t rgba);
  // Rounded rectangles of at least this many bytes are kept in pieces.
  static constexpr long long kSliceBytes = 256 * 1024;

  enum class Align { Left, Center, Right };
  // Text in colour `rgb` (0xRRGGBB; the alpha is left to the draw), `px`
  // pixels per em, wrapped at wrapPx (0: only at '\n'). It lies on a page of
  // the text atlas: draw its `src` part of `texture`.
  const CachedTexture* Text(const std::string& text, int px, bool bold, int wrapPx, Align align,
                            uint32_t rgb = 0xffffff);
  // How Text() lays a text out: the picture's size and the box of its drawn
  // pixels (its ink) within it; measured once per text and size.
  struct TextLayout {
    int w = 0, h = 0;
    SDL_Rect ink{0, 0, 0, 0};
  };
  TextLayout MeasureText(const std::string& text, int px, bool bold, int wrapPx, Align align);
  // Shrink to fit: the largest size from `px` down to `smallest` (0: half of
  // `px`) at which the text's ink lies inside its box (boxW x boxH pixels,
  // wrapped at the box's width when `wrap`), placed as a text is drawn in its
  // box: column `col` and row `row` of its alignment (0 left/top, 1 centre,
  // 2 right/bottom). A text too long even at the smallest size gets that size.
  int FitTextPx(const std::string& text, int px, bool bold, bool wrap, float boxW, float boxH,
                int col, int row, int smallest = 0);
  // How far (pixels) ink may reach past its box and still fit: a pixel of
  // filtering at the edges.
  static constexpr float kFitSlack = 1;
  // Where the ink of a text laid out at `px` lies, relative to its box's
  // top-left corner (what FitTextPx keeps inside the box).
  SDL_FRect InkInBox(const std::string& text, int px, bool bold, bool wrap, float boxW, float boxH,
                     int col, int row);
  // Sizes of texts measured while fitting them (each a layout of the text).
  int64_t fitSizesMeasured() const { return fitSizesMeasured_; }
  // The line height of the font at `px` pixels per em.
  int LineHeight(int px, bool bold);
  // Font size (pixels per em) whose line height is about `linePx`.
  int PxForLineHeight(float linePx, bool bold);

  // The text atlas's first page, made before a scene's texts are first drawn.
  void ReserveTextPage() {
    int64_t pages = atlas_.pagesMade();
    atlas_.Reserve();
    made_ += atlas_.pagesMade() - pages;
  }
  // Room on the text atlas for a panel's texts, once a scene's are placed.
  void ReserveTextRoom() {
    int64_t pages = atlas_.pagesMade();
    atlas_.ReserveRoom();
    made_ += atlas_.pagesMade() - pages;
  }
  size_t textureCount() const {
    return svgRefs_.size() + rects_.size() + static_cast<size_t>(atlas_.pages());
  }
  // While on, every texture made is noted (what it is, its size): the
  // presenter turns it on once a scene's first frames are over.
  void NoteMade(bool on) { noting_ = on; }
  const std::vector<std::string>& notedMade() const { return noted_; }
  // Strings rendered since the start (each into a place on an atlas page).
  int64_t textsRendered() const { return textsRendered_; }
  // Textures made since the start, and how many of them are pictures (not text).
  int64_t texturesMade() const { return made_; }
  // SVG files rasterised (a size that fits to a raster already made costs none).
  int64_t svgsRasterised() const { return rasterised_; }
  int64_t picturesMade() const { return picturesMade_; }
  // Of the textures made, those made while preparing ahead.
  int64_t texturesMadeAhead() const { return madeAhead_; }
  // A texture freed, or a place on a page of texts given up, since the last
  // call: a drawing call that drew from there must be drawn again (the same
  // address or place may hold another picture now).
  struct Freed {
    SDL_Texture* texture;
    SDL_Rect rect;  // within the texture (all of it for a texture freed whole)
  };
  std::vector<Freed> TakeFreed() { return std::exchange(freed_, {}); }
  // Bytes of pixels held in textures.
  size_t textureBytes() const;
  bool fontsAvailable() const { return !fontPath_[0].empty(); }
  const std::string& fontPath(bool bold) const { return fontPath_[bold ? 1 : 0]; }
  const TextAtlas& textAtlas() const { return atlas_; }

 private:
  // Svg, or a cached raster of the same picture chosen by `cost`.
  const CachedTexture* SvgFromCached(const std::string& path, int w, int h,
                                     int (*cost)(int haveW, int haveH, int w, int h));
  TTF_Font* Font(int px, bool bold);
  // Frees the pictures not drawn for more than `keep` frames; true if any.
  bool EvictSvgs(int64_t keep);
  // Frees the texts not drawn for more than `keep` frames; true if any.
  bool EvictTexts(int64_t keep);
  // The text rendered into a surface (ARGB, `rgb` ink); none without a font.
  SDL_Surface* RenderText(const std::string& text, int px, bool bold, int wrapPx, Align align,
                          uint32_t rgb);
  std::map<std::tuple<std::string, int, bool, int, int>, TextLayout> layouts_;
  std::map<std::tuple<std::string, int, bool, bool, int, int, int, int, int>, int> fits_;
  // The fits of earlier runs, beside the kept pictures (none: measured each run).
  std::unique_ptr<TextFitStore> fitStore_;
  int64_t fitSizesMeasured_ = 0;
  // A rendered text moved onto an atlas page (the surface is freed).
  CachedTexture ToAtlas(SDL_Surface* s);
  // `knownBox`: its opaque box, when that has been found already.
  CachedTexture FromSurface(SDL_Surface* s, std::optional<SDL_Rect> knownBox = std::nullopt);
  // A texture of the part `part` of the ARGB surface c (counted as made).
  SDL_Texture* TextureOf(SDL_Surface* c, const SDL_Rect& part);
  // The SVG text rasterised to fit w x h (through the raster cache if any).
  SDL_Surface* Rasterise(const std::string& svg, int w, int h);
  // The raster without its fully transparent borders, when that pays.
  CachedTexture TrimmedFromSurface(SDL_Surface* s);
  // The raster's part `shown` only (and of that, what is not fully transparent).
  CachedTexture CroppedFromSurface(SDL_Surface* s, const SDL_Rect& shown);
  // Svg, the part `shown` only when asked.
  const CachedTexture* MakeSvg(const std::string& path, int w, int h, const SDL_Rect* shown);
  bool trimBorders_ = false;
  bool sliceShapes_ = false;
  std::unique_ptr<RasterCache> rasters_;  // none: every raster is made

  SDL_Renderer* r_;
  int64_t frame_ = 0;
  std::string fontPath_[2];                 // regular, bold
  std::optional<std::string> fontData_[2];  // their files, read once (empty: unreadable)
  float lineRatio_[2] = {1.25f, 1.25f};
  using SvgMap = std::map<std::tuple<std::string, int, int>, CachedTexture>;
  SvgMap svgs_;
  // Lets the raster go (its texture once nothing else shares it); the next entry.
  SvgMap::iterator DropSvg(SvgMap::iterator it);
  // Sizes asked of a picture that come out the same (its shape is kept) share
  // one texture: how many entries of svgs_ hold each.
  std::map<SDL_Texture*, int> svgRefs_;
  // The size a picture's file gives itself (0 x 0: not known), read once, so
  // that a size asked that fits to a raster already made is not rasterised.
  std::map<std::string, std::pair<float, float>> svgSizes_;
  // The raster of `path` already made at w x h pixels (shared under `key`).
  const CachedTexture* SharedSvg(const std::string& path, int w, int h,
                                 const std::tuple<std::string, int, int>& key);
  std::map<std::tuple<int, int, int, uint32_t>, CachedTexture> rects_;
  std::map<std::tuple<std::string, int, bool, int, int, uint32_t>, CachedTexture> texts_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  void Note(const std::string& what, int w, int h);

  TextAtlas atlas_;
  bool noting_ = false;
  bool ahead_ = false;
  int64_t madeAhead_ = 0;
  std::vector<std::string> noted_;
  int64_t made_ = 0, picturesMade_ = 0, textsRendered_ = 0, rasterised_ = 0;
  std::vector<Freed> freed_;
  std::set<std::string> missing_;
};

// The size a picture's own file gives it (the width and height of its root,
// plain numbers or pixels); 0 x 0 when the file says it otherwise or cannot
// be read.
std::pair<float, float> FileSvgSize(const std::string& file);
// The raster size SDL_image gives a picture of that size asked to fit w x h:
// scaled by the smaller of the two ratios (its shape kept), each side
// rounded up, in single precision as the loader counts.
std::pair<int, int> FittedSvgSize(float iw, float ih, int w, int h);

}  // namespace platform
