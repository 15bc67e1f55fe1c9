/*
 * Packs rendered texts into shared textures by keeping, for every page, a stack of rows and, for
 * every row, the spans still free in it. Adding a text pads its size, takes the first page where a
 * span fits, makes a page only if allowed, and then uploads the pixels. Freeing finds the page by
 * its texture and the row by its top edge, then merges what became free so that later texts of
 * other sizes can use it.
 */
#include "platform/TextAtlas.h"

#include <algorithm>
#include <cstring>

namespace platform {

// The renderer must still exist here, since destroying it destroys its textures too.
TextAtlas::~TextAtlas() {
  Clear();
}

// Every place handed out before this is void afterwards; the count of pages made goes on.
void TextAtlas::Clear() {
  for (auto& p : pages_)
    if (p->texture) SDL_DestroyTexture(p->texture);
  pages_.clear();
}

size_t TextAtlas::bytes() const {
  size_t n = 0;
  for (auto& p : pages_) n += static_cast<size_t>(p->w) * static_cast<size_t>(p->h) * 4;
  return n;
}

void TextAtlas::Reserve() {
  if (pages_.empty()) NewPage(kPageSize, kPageSize, false);
}

void TextAtlas::ReserveRoom() {
  // Only height not yet given to rows counts: a 512 page with 256 used is enough, however many
  // gaps its rows have.
  for (const auto& p : pages_)
    if (!p->own && p->used <= p->h / 2) return;
  NewPage(kPageSize, kPageSize, false);
}

TextAtlas::Page* TextAtlas::NewPage(int w, int h, bool own) {
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  auto p = std::make_unique<Page>();
  p->texture = t;
  p->w = w;
  p->h = h;
  p->own = own;
  ++pagesMade_;
  pages_.push_back(std::move(p));
  return pages_.back().get();
}

namespace {
bool Empty(const std::vector<TextAtlas::Span>& free, int w) {
  return free.size() == 1 && free[0].x == 0 && free[0].w == w;
}
}  // namespace

// Here w and h include the border. The tries go from least to most wasted height, and a page made
// for one text is never shared.
bool TextAtlas::Fit(Page& p, int w, int h, SDL_Rect* out) {
  if (p.own || w > p.w) return false;
  auto take = [&](Shelf& s, size_t i) {
    Span& sp = s.free[i];
    *out = {sp.x, s.y, w, h};
    sp.x += w;
    sp.w -= w;
    if (sp.w == 0) s.free.erase(s.free.begin() + static_cast<long>(i));
    return true;
  };
  // a row of about this height with a span wide enough
  for (Shelf& s : p.shelves) {
    // For h = 20 this accepts rows 20 to 26 high, so texts of nearly the same size share a row.
    if (s.h < h || s.h > h + h / 4 + 1) continue;
    for (size_t i = 0; i < s.free.size(); ++i)
      if (s.free[i].w >= w) return take(s, i);
  }
  // an empty row at least as high, cut to this height
  for (size_t k = 0; k < p.shelves.size(); ++k) {
    if (p.shelves[k].h < h || !Empty(p.shelves[k].free, p.w)) continue;
    if (p.shelves[k].h > h + h / 4 + 1) {
      // A 60 high empty row taking a 20 high text becomes rows of 20 and 40, still touching and in
      // order of y.
      Shelf rest{p.shelves[k].y + h, p.shelves[k].h - h, {{0, p.w}}};
      p.shelves[k].h = h;
      p.shelves.insert(p.shelves.begin() + static_cast<long>(k) + 1, std::move(rest));
    }
    return take(p.shelves[k], 0);
  }
  if (p.h - p.used < h) {
    // no room for a new row: a row up to twice as high will do
    for (Shelf& s : p.shelves) {
      if (s.h < h || s.h > 2 * h) continue;
      for (size_t i = 0; i < s.free.size(); ++i)
        if (s.free[i].w >= w) return take(s, i);
    }
    return false;
  }
  Shelf s{p.used, h, {}};
  // A text as wide as the page leaves no span, as zero-width spans are never kept.
  if (w < p.w) s.free.push_back({w, p.w - w});
  p.shelves.push_back(std::move(s));
  p.used += h;
  *out = {0, p.used - h, w, h};
  return true;
}

bool TextAtlas::Upload(Page& p, const SDL_Rect& box, SDL_Surface* s) {
  // the text with its transparent border, as one block of pixels
  std::vector<Uint32> px(static_cast<size_t>(box.w) * static_cast<size_t>(box.h), 0);
  SDL_Surface* c = s->format->format == SDL_PIXELFORMAT_ARGB8888
                       ? s
                       : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!c) return false;
  SDL_LockSurface(c);
  // Copied row by row because the surface's pitch may be wider than its pixels.
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&px[static_cast<size_t>(y + kPad) * static_cast<size_t>(box.w) + kPad],
                static_cast<const Uint8*>(c->pixels) + static_cast<ptrdiff_t>(y) * c->pitch,
                static_cast<size_t>(c->w) * 4);
  SDL_UnlockSurface(c);
  if (c != s) SDL_FreeSurface(c);
  return SDL_UpdateTexture(p.texture, &box, px.data(), box.w * 4) == 0;
}

bool TextAtlas::Add(SDL_Surface* s, bool newPage, Place* out) {
  if (!s || s->w <= 0 || s->h <= 0) return false;
  int w = s->w + 2 * kPad, h = s->h + 2 * kPad;
  SDL_Rect box;
  Page* page = nullptr;
  for (auto& p : pages_)
    if (Fit(*p, w, h, &box)) {
      page = p.get();
      break;
    }
  if (!page) {
    if (!newPage) return false;
    // A text 510 wide pads to 512 and still shares a page; one of 511 gets its own.
    bool own = w > kPageSize || h > kPageSize;
    page = own ? NewPage(w, h, true) : NewPage(kPageSize, kPageSize, false);
    if (!page) return false;
    if (own) {
      box = {0, 0, w, h};
    } else if (!Fit(*page, w, h, &box)) {
      return false;
    }
  }
  if (!Upload(*page, box, s)) {
    // Gives the span back; a page just made for this text has no places, so it is destroyed.
    Free({page->texture, {box.x + kPad, box.y + kPad, s->w, s->h}});
    return false;
  }
  ++page->places;
  out->texture = page->texture;
  out->rect = {box.x + kPad, box.y + kPad, s->w, s->h};
  return true;
}

// Give each place back once: a second time would list its span twice.
void TextAtlas::Free(const Place& pl) {
  auto it = std::find_if(pages_.begin(), pages_.end(),
                         [&](const auto& p) { return p->texture == pl.texture; });
  if (it == pages_.end()) return;
  Page& p = **it;
  p.places = std::max(0, p.places - 1);
  if (p.own) {
    if (p.places == 0) {
      SDL_DestroyTexture(p.texture);
      pages_.erase(it);
    }
    return;
  }
  int x = pl.rect.x - kPad, y = pl.rect.y - kPad, w = pl.rect.w + 2 * kPad;
  auto shelf =
      std::find_if(p.shelves.begin(), p.shelves.end(), [&](const Shelf& s) { return s.y == y; });
  if (shelf == p.shelves.end()) return;
  auto& f = shelf->free;
  auto at = std::lower_bound(f.begin(), f.end(), x, [](const Span& s, int v) { return s.x < v; });
  at = f.insert(at, {x, w});
  // joined to the spans either side
  if (auto next = at + 1; next != f.end() && at->x + at->w == next->x) {
    // The next span goes first, as erasing it leaves the iterator to the freed one valid.
    at->w += next->w;
    f.erase(next);
  }
  if (at != f.begin()) {
    auto prev = at - 1;
    if (prev->x + prev->w == at->x) {
      prev->w += at->w;
      f.erase(at);
    }
  }
  // an empty row joins the empty rows beside it
  size_t k = static_cast<size_t>(shelf - p.shelves.begin());
  if (Empty(p.shelves[k].free, p.w)) {
    // The row below is merged before the one above, so that k still names this row.
    if (k + 1 < p.shelves.size() && Empty(p.shelves[k + 1].free, p.w)) {
      p.shelves[k].h += p.shelves[k + 1].h;
      p.shelves.erase(p.shelves.begin() + static_cast<long>(k) + 1);
    }
    if (k > 0 && Empty(p.shelves[k - 1].free, p.w)) {
      p.shelves[k - 1].h += p.shelves[k].h;
      p.shelves.erase(p.shelves.begin() + static_cast<long>(k));
    }
  }
  // empty rows at the bottom give their height back
  while (!p.shelves.empty() && Empty(p.shelves.back().free, p.w)) {
    // The next new row starts at this height.
    p.used = p.shelves.back().y;
    p.shelves.pop_back();
  }
}

}  // namespace platform
