/*
 * Makes and keeps the textures the drawing needs: SVG pictures, rounded rectangles and texts, each
 * cached under everything that shapes its pixels. A request first looks in its cache, stamping a
 * hit with the current frame, and otherwise rasterises, cuts away what need not be kept, uploads,
 * and stores even a failure so that it is not tried again at once. BeginFrame has to set the frame
 * before requests are made, because eviction compares those stamps with it. Picture entries may
 * share one texture through a reference count, while texts are places in atlas pages. Text fitting
 * sits on top, measuring ink at falling sizes and remembering the answers.
 */
#include "platform/Graphics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "platform/TrimmedDraw.h"

namespace platform {
namespace {

constexpr int64_t kKeepFrames = 300;  // five seconds unused, then freed

// The two weights are looked up separately, each taking the first folder that has its file, then
// the DejaVu face, and an empty path when nothing is found. The constructor turns one empty path
// into no texts at all.
std::string FindFont(bool bold) {
  const char* file = bold ? "Quicksand-Bold.ttf" : "Quicksand-Medium.ttf";
  for (const std::string& dir :
       {engine::Resources::Path("fonts"), std::string("/usr/share/fonts/truetype/quicksand"),
        std::string("/usr/share/fonts/opentype/quicksand")}) {
    std::string p = engine::platform::JoinPath(dir, file);
    if (engine::platform::FileExists(p)) return p;
  }
  const char* fallback = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (engine::platform::FileExists(fallback)) return fallback;
  return {};
}

// Stands for an entire texture in freed_. Pictures are clamped to 4096 a side, so this covers them
// whatever their size.
constexpr SDL_Rect kWhole{0, 0, 1 << 16, 1 << 16};

// The box is the whole w x h surface.
bool Whole(const SDL_Rect& box, const SDL_Surface* c) {
  return box.x == 0 && box.y == 0 && box.w == c->w && box.h == c->h;
}

// For maps whose entries each own their texture. An entry goes when it has been unused for more
// than `keep` frames, so keep 0 spares just those used in this frame. Pictures that share textures
// must go through DropSvg instead.
template <class Map, class Freed>
bool Evict(Map& m, int64_t frame, int64_t keep, std::vector<Freed>* freed) {
  bool any = false;
  for (auto it = m.begin(); it != m.end();) {
    if (frame - it->second.lastUsed > keep) {
      if (it->second.texture) freed->push_back({it->second.texture, kWhole});
      SDL_DestroyTexture(it->second.texture);
      it = m.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  return any;
}

// Four bytes a pixel. A sliced shape's w and h are those of the shape drawn, not of its texture,
// so its size comes from the corner: corner 10 gives a 23 x 23 texture, 2116 bytes, however large
// the shape is.
template <class Map>
size_t Bytes(const Map& m) {
  size_t n = 0;
  for (auto& [k, t] : m) {
    const size_t side = static_cast<size_t>(2 * t.corner + 3);
    n += t.sliced ? side * side * 4 : static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4;
  }
  return n;
}

template <class Map>
void FreeAll(Map& m) {
  for (auto& [k, t] : m) SDL_DestroyTexture(t.texture);
  m.clear();
}

}  // namespace

Graphics::Graphics(SDL_Renderer* r) : r_(r), atlas_(r) {
  if (TTF_Init() != 0)  // counted: balanced by TTF_Quit in the destructor
    engine::Debug::Warning(std::string("Text is not available: ") + TTF_GetError());
  fontPath_[0] = FindFont(false);
  fontPath_[1] = FindFont(true);
  // Both weights or none: with one path missing the other is cleared too, and Font then returns
  // null for either.
  if (fontPath_[0].empty() || fontPath_[1].empty()) {
    engine::Debug::Warning("No font found: texts are not drawn");
    fontPath_[0].clear();
    fontPath_[1].clear();
  }
  // Line height per pixel of font size, measured at 100 for PxForLineHeight to divide by. Opening
  // the fonts here also fills fontData_, which KeepRasters reads for its key.
  for (int b = 0; b < 2; ++b)
    if (TTF_Font* f = Font(100, b == 1)) lineRatio_[b] = TTF_FontHeight(f) / 100.0f;
  SDL_RendererInfo info;
  // Trimming and slicing are for accelerated renderers. With a software renderer, no renderer, or
  // a failed query, pictures are uploaded whole.
  trimBorders_ = r_ && SDL_GetRendererInfo(r_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
  sliceShapes_ = trimBorders_;
}

// Picture textures are destroyed through svgRefs_, which lists each once; going through svgs_
// would destroy a shared one several times. Fonts are closed before TTF_Quit, and while fontData_,
// which they read from, still exists.
Graphics::~Graphics() {
  if (fitStore_) fitStore_->Save();
  for (auto& [t, n] : svgRefs_) SDL_DestroyTexture(t);
  svgRefs_.clear();
  svgs_.clear();
  FreeAll(rects_);
  texts_.clear();
  atlas_.Clear();
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  TTF_Quit();
}

void Graphics::BeginFrame(int64_t frame) {
  frame_ = frame;
  if (frame % 60 != 0) return;
  // a text that changes (a timer) leaves its old strings behind
  EvictTexts(kKeepFrames);
}

// Drops entries through DropSvg rather than Evict, since another size of the same picture may
// still be using the texture.
bool Graphics::EvictSvgs(int64_t keep) {
  bool any = false;
  for (auto it = svgs_.begin(); it != svgs_.end();) {
    if (frame_ - it->second.lastUsed > keep) {
      it = DropSvg(it);
      any = true;
    } else {
      ++it;
    }
  }
  return any;
}

// Removes one entry and returns the next iterator, so a loop can go on from it. The texture is
// destroyed only when its last entry goes, and is put in freed_ first; from then on that pointer
// is only an identity and must not be drawn with. Entries without a texture have no count to
// lower.
Graphics::SvgMap::iterator Graphics::DropSvg(SvgMap::iterator it) {
  if (SDL_Texture* t = it->second.texture; t && --svgRefs_[t] <= 0) {
    freed_.push_back({t, kWhole});
    SDL_DestroyTexture(t);
    svgRefs_.erase(t);
  }
  return svgs_.erase(it);
}

// Looks the size up exactly as it was stored, that is after clamping to 1 to 4096. Other sizes
// that share the texture keep it alive.
void Graphics::ReleaseSvg(const std::string& path, int w, int h) {
  if (auto it = svgs_.find(std::make_tuple(path, w, h)); it != svgs_.end()) DropSvg(it);
}

// A text owns a place in an atlas page, not a texture, so its rectangle is handed back and nothing
// is destroyed here. freed_ gets just that rectangle because the rest of the page may hold texts
// still in use.
bool Graphics::EvictTexts(int64_t keep) {
  bool any = false;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > keep) {
      if (it->second.texture) {
        freed_.push_back({it->second.texture, it->second.src});
        atlas_.Free({it->second.texture, it->second.src});
      }
      it = texts_.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  return any;
}

// Takes ownership of the surface and frees it whether or not a place is found. It tries the
// existing pages, then again after evicting texts, and only then lets the atlas add a page. Texts
// used in this frame survive the eviction, so pointers Text returned during the frame stay valid.
CachedTexture Graphics::ToAtlas(SDL_Surface* s) {
  CachedTexture out;
  out.lastUsed = frame_;
  if (!s) return out;
  ++textsRendered_;
  TextAtlas::Place place;
  bool ok = atlas_.Add(s, false, &place);
  if (!ok && EvictTexts(0))  // room made by the texts not drawn this frame
    ok = atlas_.Add(s, false, &place);
  if (!ok) {
    int64_t pages = atlas_.pagesMade();
    ok = atlas_.Add(s, true, &place);
    made_ += atlas_.pagesMade() - pages;
    if (atlas_.pagesMade() > pages) Note("a page of texts", s->w, s->h);
  }
  if (ok) {
    out.texture = place.texture;
    out.src = place.rect;
    out.w = place.rect.w;
    out.h = place.rect.h;
    out.inAtlas = true;
  }
  SDL_FreeSurface(s);
  return out;
}

// A null cache is allowed: pictures are then rasterised directly. The fit store needs a writable
// cache folder and both fonts, and its key is made from the fonts' bytes, since a fit holds only
// for the fonts it was measured with.
void Graphics::KeepRasters(std::unique_ptr<RasterCache> cache) {
  rasters_ = std::move(cache);
  fitStore_.reset();
  if (rasters_ && rasters_->writable() && fontsAvailable())
    fitStore_ = std::make_unique<TextFitStore>(
        engine::platform::JoinPath(rasters_->dir(), "text-fits.txt"),
        TextFitStore::FontsKey(fontData_[0].value_or(""), fontData_[1].value_or("")));
}

void Graphics::Trim(int64_t since) {
  if (fitStore_) fitStore_->Save();  // what this scene's texts were fitted to
  // Turns a frame number into an age, so that what was last used before `since` goes. At frame 500
  // with since 480, keep is 20: an entry last used at 480 stays and one from 479 goes.
  int64_t keep = frame_ - since;
  EvictSvgs(keep);
  Evict(rects_, frame_, keep, &freed_);
  EvictTexts(keep);
}

// Records what had to be made while noting is on, except for work done ahead of need. The list
// stops at 1000 entries so it cannot grow without end.
void Graphics::Note(const std::string& what, int w, int h) {
  if (noting_ && !ahead_ && noted_.size() < 1000)
    noted_.push_back(what + " " + std::to_string(w) + "x" + std::to_string(h));
}

size_t Graphics::textureBytes() const {
  size_t n = Bytes(rects_) + atlas_.bytes();
  // Several entries may point to one texture, which is counted once. A trimmed picture counts by
  // the box uploaded, not by its full size.
  std::set<SDL_Texture*> seen;
  for (auto& [k, t] : svgs_)
    if (t.texture && seen.insert(t.texture).second)
      n += static_cast<size_t>(t.trimmed ? t.trim.w : t.w) *
           static_cast<size_t>(t.trimmed ? t.trim.h : t.h) * 4;
  return n;
}

// The surface must be ARGB8888, four bytes a pixel, and `part` must lie inside it. With a pitch of
// 400 bytes, a part at (10, 3) starts 3 * 400 + 10 * 4 = 1240 bytes in; passing the surface's own
// pitch makes the upload skip the rest of each row.
SDL_Texture* Graphics::TextureOf(SDL_Surface* c, const SDL_Rect& part) {
  // what SDL_CreateTextureFromSurface makes of an ARGB surface, from a part
  // of it without copying that part out first
  SDL_Texture* t =
      SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, part.w, part.h);
  if (!t) return nullptr;
  const Uint8* from = static_cast<const Uint8*>(c->pixels) +
                      static_cast<ptrdiff_t>(part.y) * c->pitch +
                      static_cast<ptrdiff_t>(part.x) * 4;
  if (SDL_UpdateTexture(t, nullptr, from, c->pitch) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  ++made_;  // a new texture changes no picture drawn before
  if (ahead_) ++madeAhead_;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// Takes ownership of `s` and frees it on each path. A caller that has already searched for the
// opaque box passes it in, which saves a second search. If conversion or upload fails, the size is
// still set but the texture is null, and callers test for that.
CachedTexture Graphics::FromSurface(SDL_Surface* s, std::optional<SDL_Rect> knownBox) {
  CachedTexture out;
  out.lastUsed = frame_;
  if (!s) return out;
  out.w = s->w;
  out.h = s->h;
  SDL_Surface* c = s->format->format == SDL_PIXELFORMAT_ARGB8888
                       ? s
                       : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (c) {
    // an opaque picture (a background) is copied without blending: much faster
    out.opaqueBox = knownBox ? *knownBox : OpaqueBox(c);
    out.opaque = Whole(out.opaqueBox, c);
    SDL_LockSurface(c);
    out.texture = TextureOf(c, {0, 0, c->w, c->h});
    SDL_UnlockSurface(c);
    if (c != s) SDL_FreeSurface(c);
  }
  SDL_FreeSurface(s);
  return out;
}

CachedTexture Graphics::TrimmedFromSurface(SDL_Surface* s) {
  SDL_Surface* c = !s || s->format->format == SDL_PIXELFORMAT_ARGB8888
                       ? s
                       : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  // Covers a null surface, which gives an empty entry, and a failed conversion, where `s` is still
  // owned and is handed on. Past the next line `c` is the one surface left to free.
  if (!c) return FromSurface(s);
  if (c != s) SDL_FreeSurface(s);
  // an opaque picture (a backdrop) shows every pixel: nothing to trim, and
  // its box would take a read of every pixel to find
  const SDL_Rect opaqueBox = OpaqueBox(c);
  if (Whole(opaqueBox, c)) return FromSurface(c, opaqueBox);
  // a transparent pixel around what shows: filtering at the cut edge reads
  // the same nothing as before
  SDL_Rect box = VisibleBox(c, 1);
  const long long area = static_cast<long long>(c->w) * c->h;
  // Trimming has to save at least a tenth of the area. Of a 100 x 100 raster, a 95 x 95 box (9025
  // pixels) is kept whole and a 94 x 94 one (8836) is trimmed. A picture with nothing visible is
  // kept whole too, as an empty texture cannot be made.
  if (box.w <= 0 || static_cast<long long>(box.w) * box.h * 10 > area * 9)
    return FromSurface(c, opaqueBox);
  CachedTexture out;
  out.lastUsed = frame_;
  // The size stays that of the whole raster; `trim` tells which part of it the texture holds.
  // Whoever draws the entry must take both into account.
  out.w = c->w;
  out.h = c->h;
  out.opaqueBox = opaqueBox;
  out.texture = TextureOf(c, box);
  out.trimmed = out.texture != nullptr;
  out.trim = box;
  SDL_FreeSurface(c);
  return out;
}

// Keeps just the part of the raster that will be seen, `shown` being in the raster's own pixels.
// For a picture that is not opaque, the transparent border inside that part is cut as well.
CachedTexture Graphics::CroppedFromSurface(SDL_Surface* s, const SDL_Rect& shown) {
  SDL_Surface* c = !s || s->format->format == SDL_PIXELFORMAT_ARGB8888
                       ? s
                       : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!c) return FromSurface(s);
  if (c != s) SDL_FreeSurface(s);
  SDL_Rect box = shown;
  const SDL_Rect opaqueBox = OpaqueBox(c);
  const bool opaque = Whole(opaqueBox, c);
  if (!opaque) {
    SDL_Rect visible = VisibleBox(c, 1);
    // When nothing visible falls in the shown part, the intersection leaves `box` empty, so it is
    // set back to `shown` to keep a texture size that can be created.
    if (!SDL_IntersectRect(&visible, &shown, &box)) box = shown;
  }
  CachedTexture out;
  out.lastUsed = frame_;
  out.w = c->w;
  out.h = c->h;
  out.opaque = opaque;  // blended as the whole would be
  out.opaqueBox = opaqueBox;
  out.texture = TextureOf(c, box);
  out.trimmed = out.cropped = out.texture != nullptr;
  out.trim = box;
  // Holds the part asked for, not the smaller box uploaded: what was cut between them is
  // transparent, so MakeSvg may count it as present.
  out.kept = shown;
  SDL_FreeSurface(c);
  return out;
}

const CachedTexture* Graphics::Svg(const std::string& path, int w, int h) {
  return MakeSvg(path, w, h, nullptr);
}

const CachedTexture* Graphics::Svg(const std::string& path, int w, int h, const SDL_Rect& shown) {
  return MakeSvg(path, w, h, trimBorders_ ? &shown : nullptr);
}

// Tries the cheapest source first: the entry for this size, then another size known to come out
// the same, then a new raster. The pointer returned is into the cache and lasts until that entry
// is dropped; null means there is nothing to draw.
const CachedTexture* Graphics::MakeSvg(const std::string& path, int w, int h,
                                       const SDL_Rect* shown) {
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  auto key = std::make_tuple(path, w, h);
  if (auto it = svgs_.find(key); it != svgs_.end()) {
    // a part kept that lacks some of what is to be shown now is made again
    SDL_Rect both;
    // A whole picture lacks nothing. A cropped one is enough only if the new part lies entirely
    // inside the kept one: with 100 x 50 kept at the origin, a request for 120 x 50 meets it in
    // 100 x 50, which is not what was asked, so the picture is made again.
    const bool lacks =
        it->second.cropped && shown &&
        !(SDL_IntersectRect(shown, &it->second.kept, &both) && SDL_RectEquals(&both, shown));
    if (!lacks) {
      it->second.lastUsed = frame_;
      return it->second.texture ? &it->second : nullptr;
    }
    DropSvg(it);
  }
  // Kept per path, not per size: after one failure the file is not read again and the warning is
  // not repeated.
  if (missing_.count(path)) return nullptr;
  std::string full = engine::Resources::Path(path);
  // the picture keeps its shape: another size asked may come out the same
  auto known = svgSizes_.find(path);
  // The file's head is read once per path. A size of 0 x 0 is remembered as well, and simply skips
  // the prediction below.
  if (known == svgSizes_.end()) known = svgSizes_.emplace(path, FileSvgSize(full)).first;
  if (auto [iw, ih] = known->second; iw > 0 && ih > 0 && !shown) {
    auto [fw, fh] = FittedSvgSize(iw, ih, w, h);
    if (const CachedTexture* t = SharedSvg(path, fw, fh, key)) return t;
  }
  std::optional<std::string> svg = engine::platform::ReadFile(full);
  SDL_Surface* s = svg ? Rasterise(*svg, w, h) : nullptr;
  ++rasterised_;
  if (!s) {
    engine::Debug::Warning("Picture not found: " + path);
    missing_.insert(path);
    return nullptr;
  }
  // Looks again with the raster's real size, which settles it when the file gave no usable size or
  // the prediction was off. The new raster is then thrown away and the older texture shared.
  const CachedTexture* shared = shown ? nullptr : SharedSvg(path, s->w, s->h, key);
  if (shared) {
    SDL_FreeSurface(s);
    return shared;
  }
  Note(path, w, h);
  // cut only from a raster of the size asked (one that kept its shape
  // smaller is drawn stretched to the place: its pixels lie elsewhere)
  const bool crop = shown && s->w == w && s->h == h;
  // Each of the three takes over the surface. An entry whose upload failed stays in the map
  // without a texture or a count, and later requests for it get null.
  auto& slot = svgs_[key] = crop           ? CroppedFromSurface(s, *shown)
                            : trimBorders_ ? TrimmedFromSurface(s)
                                           : FromSurface(s);
  if (slot.texture) {
    ++picturesMade_;
    svgRefs_[slot.texture] = 1;
  }
  return slot.texture ? &slot : nullptr;
}

SDL_Surface* Graphics::Rasterise(const std::string& svg, int w, int h) {
  return rasters_ ? rasters_->Rasterise(svg, w, h) : RasteriseSvg(svg, w, h);
}

// Reads the root tag's width and height from the first 4096 bytes, without parsing the picture.
// The result is 0 x 0 when the file cannot be opened, the tag does not end within those bytes, or
// either size is missing or not a plain number: "48" and "48px" give 48, "100%" gives nothing.
std::pair<float, float> FileSvgSize(const std::string& file) {
  std::string head(4096, '\0');
  SDL_RWops* rw = engine::platform::OpenRegularFile(file);
  head.resize(rw ? SDL_RWread(rw, head.data(), 1, head.size()) : 0);
  if (rw) SDL_RWclose(rw);
  size_t open = head.find("<svg");
  size_t close = open == std::string::npos ? open : head.find('>', open);
  if (close == std::string::npos) return {0, 0};
  const std::string root = head.substr(open, close - open);
  auto attribute = [&](const char* name) -> float {
    const std::string want = std::string(name) + "=";
    for (size_t at = root.find(want); at != std::string::npos; at = root.find(want, at + 1)) {
      // The name must follow white space, so that the end of a longer attribute name does not
      // match. `root` begins with "<svg", so a match is never at 0 and the character before it
      // exists.
      if (!std::isspace(static_cast<unsigned char>(root[at - 1]))) continue;  // stroke-width
      size_t q = at + want.size();
      if (q >= root.size() || (root[q] != '"' && root[q] != '\'')) return 0;
      size_t end = root.find(root[q], q + 1);
      if (end == std::string::npos) return 0;
      std::string v = root.substr(q + 1, end - q - 1);
      if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
      // Only digits and dots pass, which keeps signs, exponents and other units away from strtof.
      // Something like "1.2.3" still passes here, and is refused below because strtof stops before
      // its end.
      if (v.empty() || v.find_first_not_of("0123456789.") != std::string::npos) return 0;
      char* rest = nullptr;
      float f = std::strtof(v.c_str(), &rest);
      // a picture's own size is a few thousand units at most: a huge one (inf)
      // would make the fitted size nan, which no int holds
      return rest && *rest == '\0' && f > 0 && f < 1e6f ? f : 0;
    }
    return 0;
  };
  float w = attribute("width"), h = attribute("height");
  if (w <= 0 || h <= 0) return {0, 0};
  return {w, h};
}

// The largest size of the picture's own shape within w x h, rounded up; iw and ih must be above
// zero. A 100 x 50 picture asked at 250 x 75 has scales 2.5 and 1.5, takes the smaller and comes
// out at 150 x 75.
std::pair<int, int> FittedSvgSize(float iw, float ih, int w, int h) {
  float scale = std::min(static_cast<float>(w) / iw, static_cast<float>(h) / ih);
  return {static_cast<int>(std::ceil(iw * scale)), static_cast<int>(std::ceil(ih * scale))};
}

// Finds a whole raster of the same picture at exactly w x h and files it under `key` too. Stored
// sizes are at least 1, so a search from (path, 0, 0) starts at the path's first entry, and its
// entries lie together. The raised count is what keeps DropSvg from destroying the texture while
// either key remains.
const CachedTexture* Graphics::SharedSvg(const std::string& path, int w, int h,
                                         const std::tuple<std::string, int, int>& key) {
  for (auto it = svgs_.lower_bound(std::make_tuple(path, 0, 0));
       it != svgs_.end() && std::get<0>(it->first) == path; ++it)
    if (it->second.texture && !it->second.cropped && it->second.w == w && it->second.h == h) {
      CachedTexture& slot = svgs_[key] = it->second;
      slot.lastUsed = frame_;
      ++svgRefs_[slot.texture];
      return &slot;
    }
  return nullptr;
}

// Returns a cached raster that is good enough in place of making one, so the result may have
// another size than asked and has to be drawn scaled. An exact entry skips the search and goes to
// Svg, as does a picture with no fit candidate. Cropped entries are passed over because they lack
// pixels.
const CachedTexture* Graphics::SvgFromCached(const std::string& path, int w, int h,
                                             int (*cost)(int haveW, int haveH, int w, int h)) {
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  if (svgs_.find(std::make_tuple(path, w, h)) == svgs_.end()) {
    // the cached raster of the picture that costs least (a negative cost: unfit)
    CachedTexture* best = nullptr;
    int bestCost = 0;
    for (auto it = svgs_.lower_bound(std::make_tuple(path, 0, 0));
         it != svgs_.end() && std::get<0>(it->first) == path; ++it) {
      CachedTexture& t = it->second;
      if (!t.texture || t.cropped) continue;
      int c = cost(t.w, t.h, w, h);
      if (c < 0) continue;
      if (!best || c < bestCost) {
        best = &t;
        bestCost = c;
      }
    }
    if (best) {
      best->lastUsed = frame_;
      return best;
    }
  }
  return Svg(path, w, h);
}

const CachedTexture* Graphics::SvgNear(const std::string& path, int w, int h) {
  return SvgFromCached(path, w, h, [](int tw, int th, int ww, int wh) {
    // Accepts rasters from seven eighths of the size asked up to twice it, on both sides. For 80 x
    // 80 that is 70 to 160: 70 * 8 equals 80 * 7 and passes, while 69 does not.
    if (tw * 8 < ww * 7 || th * 8 < wh * 7 || tw > 2 * ww || th > 2 * wh) return -1;
    return std::abs(tw - ww);
  });
}

const CachedTexture* Graphics::SvgClosest(const std::string& path, int w, int h) {
  // the closest in width, a larger one before a smaller one as far off
  return SvgFromCached(path, w, h, [](int tw, int, int ww, int) {
    // Doubling leaves room for the tie-break: for a width of 100, a raster of 110 costs 20 and one
    // of 90 costs 21. The cost is never negative, so Svg makes a new raster only when no whole one
    // is cached.
    return tw >= ww ? 2 * (tw - ww) : 2 * (ww - tw) + 1;
  });
}

const CachedTexture* Graphics::RoundedRect(int w, int h, int radius, uint32_t rgba) {
  w = std::clamp(w, 1, 4096);
  h = std::clamp(h, 1, 4096);
  // A radius beyond half the shorter side is cut to it before the key is made, so such requests
  // share one entry.
  radius = std::clamp(radius, 0, std::min(w, h) / 2);
  auto key = std::make_tuple(w, h, radius, rgba);
  if (auto it = rects_.find(key); it != rects_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  char hex[8];
  // The upper 24 bits are the colour and the low 8 the opacity: 0x3366cc80 becomes #3366cc at 128
  // / 255. Seven characters and the terminator fill the buffer exactly.
  std::snprintf(hex, sizeof hex, "#%06x", static_cast<unsigned>(rgba >> 8));
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) +
                    "' height='" + std::to_string(h) + "' viewBox='0 0 " + std::to_string(w) + " " +
                    std::to_string(h) + "'><rect x='0' y='0' width='" + std::to_string(w) +
                    "' height='" + std::to_string(h) + "' rx='" + std::to_string(radius) +
                    "' ry='" + std::to_string(radius) + "' fill='" + hex + "' fill-opacity='" +
                    std::to_string((rgba & 255) / 255.0) + "'/></svg>";
  // a big one keeps its corners and a little of its even middle: the same
  // pixels, drawn in pieces (kept whole if its middle is not even after
  // all); the pieces are what is kept on disk, so the whole is made only once
  const bool big = sliceShapes_ && static_cast<long long>(w) * h * 4 >= kSliceBytes;
  // Owns the surface it is given: it returns that one untouched when no pieces can be made, or
  // frees it and returns the pieces.
  auto cut = [radius](SDL_Surface* whole) {
    SDL_Surface* pieces = SlicesOf(whole, radius);
    if (!pieces) return whole;
    SDL_FreeSurface(whole);
    return pieces;
  };
  SDL_Surface* s = !big       ? Rasterise(svg, w, h)
                   : rasters_ ? rasters_->Rasterise(svg, w, h, "pieces", cut)
                              : cut(RasteriseSvg(svg, w, h));
  Note("rounded rectangle " + std::string(hex), w, h);
  // the pieces are a square smaller than the whole
  const int side = 2 * radius + 3;
  // The raster may come back whole or in pieces, and its size tells which. With radius 12 the
  // pieces are 27 x 27; the shape must be larger than that both ways, or a whole raster could be
  // mistaken for pieces.
  const bool pieces = s && big && s->w == side && s->h == side && w > side && h > side;
  auto& slot = rects_[key] = FromSurface(s);
  if (pieces) {
    // The entry reports the shape's full size although its texture is smaller, so drawing must
    // check `sliced` and use `corner` to lay out the pieces.
    slot.w = w;
    slot.h = h;
    slot.sliced = slot.texture != nullptr;
    slot.corner = radius;
  }
  if (slot.texture) ++picturesMade_;
  return slot.texture ? &slot : nullptr;
}

TTF_Font* Graphics::Font(int px, bool bold) {
  if (fontPath_[bold ? 1 : 0].empty()) return nullptr;
  px = std::clamp(px, 4, 512);
  auto key = std::make_pair(px, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // the file is read once: each size is a face of its own, and FreeType
  // reads a face's tables piece by piece (a seek and a read each)
  std::optional<std::string>& data = fontData_[bold ? 1 : 0];
  if (!data) data = engine::platform::ReadFile(fontPath_[bold ? 1 : 0]).value_or("");
  // The stream reads straight from fontData_ without copying, so that string must stay unchanged
  // while a font made from it is open. The 1 passed when opening makes SDL_ttf close the stream,
  // also on failure.
  SDL_RWops* rw =
      data->empty() ? nullptr : SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
  if (!f) engine::Debug::Warning(std::string("Font failed to open: ") + TTF_GetError());
  // A null font is stored too, so a size that fails to open warns once.
  fonts_[key] = f;
  return f;
}

int Graphics::LineHeight(int px, bool bold) {
  TTF_Font* f = Font(px, bold);
  return f ? TTF_FontHeight(f) : px;
}

// The inverse of LineHeight, from the ratio measured at the start: at a ratio of 1.25, a line of
// 50 pixels asks for size 40.
int Graphics::PxForLineHeight(float linePx, bool bold) {
  return std::max(1, static_cast<int>(std::lround(linePx / lineRatio_[bold ? 1 : 0])));
}

const CachedTexture* Graphics::Text(const std::string& text, int px, bool bold, int wrapPx,
                                    Align align, uint32_t rgb) {
  if (text.empty()) return nullptr;
  // Values are brought into range before the key is made, so requests that would draw alike share
  // an entry. The colour is in the key because it is drawn into the pixels.
  px = std::clamp(px, 4, 512);
  wrapPx = std::max(0, wrapPx);
  rgb &= 0xffffff;
  auto key = std::make_tuple(text, px, bold, wrapPx, static_cast<int>(align), rgb);
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  CachedTexture t;
  t.lastUsed = frame_;
  if (SDL_Surface* s = RenderText(text, px, bold, wrapPx, align, rgb)) t = ToAtlas(s);
  // The entry is added only after ToAtlas has returned, because that call may erase others from
  // texts_. A text that could not be drawn is stored without a texture and gives null until it is
  // evicted.
  auto& slot = texts_[key] = t;
  return slot.texture ? &slot : nullptr;
}

// Returns a surface the caller must free, or null without a font.
SDL_Surface* Graphics::RenderText(const std::string& text, int px, bool bold, int wrapPx,
                                  Align align, uint32_t rgb) {
  TTF_Font* f = Font(px, bold);
  if (!f) return nullptr;
  SDL_Color ink{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                static_cast<Uint8>(rgb), 255};
  bool multiline = text.find('\n') != std::string::npos;
  if (!multiline && wrapPx > 0) {  // one line that fits needs no wrapping (and a tight box)
    int tw = 0, th = 0;
    // A text that cannot be measured takes the wrapping path, as does one wider than the limit.
    multiline = TTF_SizeUTF8(f, text.c_str(), &tw, &th) != 0 || tw > wrapPx;
  }
  if (!multiline) return TTF_RenderUTF8_Blended(f, text.c_str(), ink);
  // The alignment is a setting of the font, which is shared by the texts of its size and weight,
  // so it is set before each wrapped drawing. With wrapPx 0 lines break only at newlines.
  TTF_SetFontWrappedAlign(f, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                     : TTF_WRAPPED_ALIGN_CENTER);
  return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), ink, static_cast<Uint32>(wrapPx));
}

// Draws the text to find its size and the box of its visible pixels, then keeps just the numbers.
// Colour does not affect them, so black is used and the key leaves it out.
Graphics::TextLayout Graphics::MeasureText(const std::string& text, int px, bool bold, int wrapPx,
                                           Align align) {
  px = std::clamp(px, 4, 512);
  wrapPx = std::max(0, wrapPx);
  auto key = std::make_tuple(text, px, bold, wrapPx, static_cast<int>(align));
  if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
  TextLayout l;
  if (SDL_Surface* s = text.empty() ? nullptr : RenderText(text, px, bold, wrapPx, align, 0)) {
    l.w = s->w;
    l.h = s->h;
    l.ink = VisibleBox(s, 0);
    SDL_FreeSurface(s);
  }
  return layouts_[key] = l;
}

// Where the visible pixels fall, measured from the box's top left corner. A centred picture 120
// wide in a box of 100 starts at -10; if its ink begins 12 pixels in, that lands at 2, so a text
// may fit although its picture is wider than the box.
SDL_FRect Graphics::InkInBox(const std::string& text, int px, bool bold, bool wrap, float boxW,
                             float boxH, int col, int row) {
  const int wrapPx = wrap ? static_cast<int>(std::floor(boxW)) : 0;
  const Align align = col == 0 ? Align::Left : col == 2 ? Align::Right : Align::Center;
  const TextLayout l = MeasureText(text, px, bold, wrapPx, align);
  const float w = static_cast<float>(l.w), h = static_cast<float>(l.h);
  // placed as the draw places the picture in its box
  const float x = col == 0 ? 0 : col == 2 ? boxW - w : (boxW - w) / 2;
  const float y = row == 0 ? 0 : row == 2 ? boxH - h : (boxH - h) / 2;
  return {x + static_cast<float>(l.ink.x), y + static_cast<float>(l.ink.y),
          static_cast<float>(l.ink.w), static_cast<float>(l.ink.h)};
}

// Returns the largest size from px downwards whose ink lies in the box, or `smallest` if none
// does. Answers come from this run's map, then the store, then a quick test of the whole picture,
// and last from drawing size after size.
int Graphics::FitTextPx(const std::string& text, int px, bool bold, bool wrap, float boxW,
                        float boxH, int col, int row, int smallest) {
  if (text.empty() || !fontsAvailable()) return px;
  const int w = static_cast<int>(std::floor(boxW)), h = static_cast<int>(std::floor(boxH));
  // Without a limit given, half the size rounded up is used: 25 may shrink to 13. The limit stays
  // between 4 and px, or is 4 when px is smaller still.
  smallest = std::clamp(smallest > 0 ? smallest : (px + 1) / 2, 4, std::max(4, px));
  auto key = std::make_tuple(text, px, bold, wrap, w, h, col, row, smallest);
  if (auto it = fits_.find(key); it != fits_.end()) return it->second;
  if (fits_.size() > 4096) fits_.clear();  // changing texts (a score) come and go
  if (layouts_.size() > 4096) layouts_.clear();
  constexpr float kSlack = kFitSlack;
  // a text measured in an earlier run fits as it did then
  const TextFitStore::Ask ask{text, px, bold, wrap, boxW, boxH, col, row, smallest};
  if (fitStore_)
    if (int kept = fitStore_->Find(ask); kept > 0) return fits_[key] = kept;
  // A single line whose whole picture fits needs no measuring of its ink.
  if (TTF_Font* f =
          text.find('\n') == std::string::npos ? Font(std::clamp(px, 4, 512), bold) : nullptr) {
    int tw = 0, th = 0;
    // The ink lies within the picture, so if that fits, the ink does at any alignment. When
    // wrapping, the line must also be within the whole-pixel width, or it would be broken. This
    // answer goes into fits_ but not into the store.
    if (TTF_SizeUTF8(f, text.c_str(), &tw, &th) == 0 && (!wrap || tw <= w) &&
        static_cast<float>(tw) <= boxW + kSlack && static_cast<float>(th) <= boxH + kSlack)
      return fits_[key] = px;
  }
  int fit = px;
  // From 20 with a limit of 10, sizes 20 down to 11 are measured and 10 is returned untested. A
  // text with no ink counts as fitting at once.
  for (; fit > smallest; --fit) {
    ++fitSizesMeasured_;
    const SDL_FRect ink = InkInBox(text, fit, bold, wrap, boxW, boxH, col, row);
    if (ink.w <= 0 || (ink.x >= -kSlack && ink.y >= -kSlack && ink.x + ink.w <= boxW + kSlack &&
                       ink.y + ink.h <= boxH + kSlack))
      break;
  }
  if (fitStore_) fitStore_->Keep(ask, fit);
  return fits_[key] = fit;
}

}  // namespace platform
