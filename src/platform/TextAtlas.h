#pragma once
// Rendered texts kept side by side in a few large textures (pages), so that a
// new string (a score, the clock) is copied into a free place of a page that
// already exists instead of becoming a texture of its own: no texture is made
// while a scene plays. Each text keeps a transparent pixel around it, so a
// text drawn scaled samples nothing of its neighbours.
//
// Places are rows (shelves) of one height, filled left to right; a freed
// place is joined to the free spans beside it; an empty row joins the empty
// rows beside it and is cut again to the height of the next text it takes,
// and empty rows at the bottom give their height back to the page. A text larger than a page gets a
// page of its own, freed with it.
#include <SDL.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

class TextAtlas {
 public:
  static constexpr int kPageSize = 512;
  static constexpr int kPad = 1;  // transparent pixels around each text

  struct Place {
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{0, 0, 0, 0};  // the text's own pixels (without the border)
  };

  explicit TextAtlas(SDL_Renderer* r) : r_(r) {}
  ~TextAtlas();
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;

  // Copies `s` (any format) into a free place of an existing page; false
  // when none has room (then free some places or call with newPage).
  // newPage: a new page is made when no existing one has room.
  bool Add(SDL_Surface* s, bool newPage, Place* out);
  void Free(const Place& p);
  // Makes the first page now (a scene's first frames) if there is none.
  void Reserve();
  // Makes a page now unless one has more than half its height free: once a
  // scene's texts are placed, room for the many texts a panel brings at once
  // (rows of one height leave gaps), so that it needs no page in play.
  void ReserveRoom();
  void Clear();

  int pages() const { return static_cast<int>(pages_.size()); }
  // Pages made since the start.
  int64_t pagesMade() const { return pagesMade_; }
  size_t bytes() const;

  struct Span {
    int x, w;
  };

 private:
  struct Shelf {
    int y, h;
    std::vector<Span> free;  // sorted by x, never touching
  };
  struct Page {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int used = 0;  // height taken by shelves
    int places = 0;
    bool own = false;            // made for one large text
    std::vector<Shelf> shelves;  // sorted by y, touching
  };

  Page* NewPage(int w, int h, bool own);
  // A free span w x h on `p`, or false.
  static bool Fit(Page& p, int w, int h, SDL_Rect* out);
  bool Upload(Page& p, const SDL_Rect& box, SDL_Surface* s);

  SDL_Renderer* r_;
  std::vector<std::unique_ptr<Page>> pages_;
  int64_t pagesMade_ = 0;
};

}  // namespace platform
