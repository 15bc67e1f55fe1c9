#pragma once
// Pictures rasterised once are kept on disk, so that a later start loads
// them instead of rasterising them again (what the GL driver does with its
// compiled shaders). An entry is named by everything that made it: the SVG's
// own bytes, the size asked, the rasteriser's version. It is written beside
// its place and renamed there, read back only when it is whole (its size,
// its header and a checksum of its pixels agree), and otherwise made again.
// The folder is emptied when it has grown past its limit (window sizes left
// behind leave rasters nobody asks for), and a run stops keeping pictures
// once the folder would grow past it. An entry that is not a regular file (a
// pipe, a folder) is removed and made again; entries are opened without
// blocking.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

class RasterCache {
 public:
  static constexpr uint64_t kDefaultLimit = 256ull * 1024 * 1024;
  // When the folder is measured against its limit (every entry's size is
  // read: two thousand entries are a few milliseconds): at once, or at
  // TidyFolder or the first raster kept, whichever comes first (the rasters
  // read before that are whole entries all the same).
  enum class Tidy { Now, Later };

  // Keeps rasters in `dir` (made if missing). An unusable folder is logged
  // once and the cache only rasterises.
  explicit RasterCache(std::string dir, uint64_t limitBytes = kDefaultLimit, Tidy tidy = Tidy::Now);

  ~RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  // Empties the folder if its entries hold more than the limit (once).
  void TidyFolder();
  bool tidied() const { return tidied_; }

  // A window's start: the entries the last start's first frame read (kept
  // in first-frame.txt beside them) are read now on a thread of their own,
  // while the window and its GL driver open (most of a start), and handed
  // out by Rasterise from there; the first Rasterise waits for that thread.
  // The entries this start's first frame reads are noted until
  // FirstFrameShown.
  void ReadAheadFirstFrame();
  // The first frame is shown: the folder is tidied, what was read ahead and
  // not asked for is let go, and the entries the frame read are written down
  // for the next start (when they changed).
  void FirstFrameShown();
  // Rasters handed out from the read ahead.
  int64_t readAhead() const { return readAhead_; }

  // The raster of the SVG text `svg` fitted to w x h, as RasteriseSvg makes it:
  // read from the folder when it holds it, else rasterised and kept there.
  // Null when the SVG cannot be rasterised.
  SDL_Surface* Rasterise(const std::string& svg, int w, int h);
  // The same with `after` applied to a raster made (it takes that raster
  // and gives the one to keep: a big shape's pieces), kept apart from the
  // plain raster under the name `as` too.
  SDL_Surface* Rasterise(const std::string& svg, int w, int h, const std::string& as,
                         const std::function<SDL_Surface*(SDL_Surface*)>& after);

  // What the last calls did, for measuring and tests.
  int64_t hits() const { return hits_; }
  int64_t misses() const { return misses_; }
  int64_t damaged() const { return damaged_; }
  bool writable() const { return writable_; }
  const std::string& dir() const { return dir_; }
  // The file that holds the raster of `svg` at w x h.
  std::string EntryPath(const std::string& svg, int w, int h) const;

 private:
  static uint64_t Key(const std::string& svg, int w, int h);
  std::string PathOf(uint64_t key) const;
  // A raster read from an entry (closed here): none when it is not whole
  // (damaged) or no surface could be made. Tells nothing and touches no
  // member: the read ahead runs it on its own thread.
  struct Read {
    SDL_Surface* raster;
    bool damaged;
  };
  static Read ReadRaster(SDL_RWops* rw, uint64_t key);
  SDL_Surface* Load(const std::string& path, uint64_t key);
  std::string FirstFramePath() const;
  // The entries listed for the last start's first frame (the list's text in *read).
  std::vector<uint64_t> FirstFrameKeys(std::string* read) const;
  SDL_Surface* TakeReadAhead(uint64_t key);
  void DropReadAhead();
  static constexpr const char* kFirstFrameFile = "first-frame.txt";
  static constexpr size_t kFirstFrameMost = 64;  // entries read ahead at most
  void Store(const std::string& path, uint64_t key, SDL_Surface* s);
  // Empties the folder if its entries hold more than the limit; returns what
  // they hold then.
  uint64_t KeepWithinLimit(uint64_t limitBytes);

  std::string dir_;
  uint64_t limit_ = kDefaultLimit;
  uint64_t held_ = 0;  // what the folder's entries hold, this run's included
  bool writable_ = false;
  bool tidied_ = false;
  bool noting_ = false;               // the first frame's entries are noted
  std::vector<uint64_t> firstFrame_;  // the entries this start's first frame asked for
  std::string listed_;                // the last start's list, as read
  std::thread reader_;                // reads them; joined before any of them is taken
  std::vector<std::pair<uint64_t, SDL_Surface*>> read_;  // what it read, not yet taken
  int64_t readAhead_ = 0;
  int64_t hits_ = 0, misses_ = 0, damaged_ = 0;
};

// SDL_image's raster of the SVG text `svg` fitted to w x h, in ARGB8888 (null
// if it is no picture).
SDL_Surface* RasteriseSvg(const std::string& svg, int w, int h);

}  // namespace platform
