// Rasters kept on disk read back byte for byte as SDL_image makes them; an
// entry that does not read back whole is made again (and logged), never
// shown; a folder that cannot be written only costs the keeping.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../TestDir.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "platform/Graphics.h"
#include "platform/RasterCache.h"

namespace {

namespace fs = std::filesystem;
using platform::RasterCache;

const char kPanel[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='46' viewBox='0 0 40 46'>"
    "<rect x='6' y='5' width='28' height='34' rx='6' fill='#4a2aa6' stroke='#ffc83a' "
    "stroke-width='2'/></svg>";
const char kOpaque[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
    "<defs><linearGradient id='g'><stop offset='0' stop-color='#102030'/>"
    "<stop offset='1' stop-color='#f0e0d0'/></linearGradient></defs>"
    "<rect x='0' y='0' width='10' height='10' fill='url(#g)'/></svg>";
const char kEmpty[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'></svg>";

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format)
    return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                    static_cast<Uint8*>(b->pixels) + y * b->pitch,
                    static_cast<size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Rewrite(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

class RasterCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testutil::FreshTestDir("pelmora-raster-cache"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Dir() const { return (dir_ / "pictures").string(); }
  // The cached raster of `svg` at w x h equals a fresh one, byte for byte.
  void ExpectAsRasterised(RasterCache& cache, const std::string& svg, int w, int h) {
    SDL_Surface* fresh = platform::RasteriseSvg(svg, w, h);
    SDL_Surface* got = cache.Rasterise(svg, w, h);
    EXPECT_TRUE(SamePixels(fresh, got)) << w << "x" << h;
    SDL_FreeSurface(fresh);
    SDL_FreeSurface(got);
  }
  fs::path dir_;
};

TEST_F(RasterCacheTest, AKeptRasterReadsBackAsRasterised) {
  struct Case {
    const char* svg;
    int w, h;
  };
  // a transparent border, a picture without one, one with nothing in it, the
  // smallest size, a size that does not keep the shape
  const Case cases[] = {
      {kPanel, 80, 92}, {kOpaque, 33, 33}, {kEmpty, 20, 20}, {kPanel, 1, 1}, {kPanel, 120, 40}};
  {
    RasterCache cache(Dir());
    for (const Case& c : cases) ExpectAsRasterised(cache, c.svg, c.w, c.h);
    EXPECT_EQ(cache.misses(), 5);
    EXPECT_EQ(cache.hits(), 0);
  }
  RasterCache later(Dir());  // a later start
  for (const Case& c : cases) ExpectAsRasterised(later, c.svg, c.w, c.h);
  EXPECT_EQ(later.hits(), 5);
  EXPECT_EQ(later.misses(), 0);
  EXPECT_EQ(later.damaged(), 0);
}

TEST_F(RasterCacheTest, AnEntryIsNamedByThePictureAndTheSize) {
  RasterCache cache(Dir());
  std::string other = kPanel;
  other.replace(other.find("#4a2aa6"), 7, "#4a2aa7");
  const std::string base = cache.EntryPath(kPanel, 80, 92);
  EXPECT_NE(base, cache.EntryPath(other, 80, 92));
  EXPECT_NE(base, cache.EntryPath(kPanel, 80, 93));
  EXPECT_NE(base, cache.EntryPath(kPanel, 92, 80));
  EXPECT_EQ(base, RasterCache(Dir()).EntryPath(kPanel, 80, 92));
}

TEST_F(RasterCacheTest, ADamagedEntryIsMadeAgainAndNeverShown) {
  struct Case {
    const char* name;
    void (*damage)(const std::string& path, const std::string& other);
  };
  const Case cases[] = {
      {"cut short",
       [](const std::string& p, const std::string&) {
         std::string d = Bytes(p);
         Rewrite(p, d.substr(0, d.size() - 7));
       }},
      {"a pixel changed",
       [](const std::string& p, const std::string&) {
         std::string d = Bytes(p);
         d[d.size() / 2 + 60] = static_cast<char>(d[d.size() / 2 + 60] ^ 0x10);
         Rewrite(p, d);
       }},
      {"only a header",
       [](const std::string& p, const std::string&) { Rewrite(p, Bytes(p).substr(0, 60)); }},
      {"empty", [](const std::string& p, const std::string&) { Rewrite(p, ""); }},
      {"another file's magic",
       [](const std::string& p, const std::string&) {
         std::string d = Bytes(p);
         d[0] = 'X';
         Rewrite(p, d);
       }},
      {"a size it cannot hold",
       [](const std::string& p, const std::string&) {
         std::string d = Bytes(p);
         d[16] = d[17] = d[18] = static_cast<char>(0x7f);  // the width
         Rewrite(p, d);
       }},
      {"another picture's entry",
       [](const std::string& p, const std::string& other) { Rewrite(p, Bytes(other)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    std::string path, other;
    {
      RasterCache cache(Dir());
      SDL_FreeSurface(cache.Rasterise(kPanel, 80, 92));
      SDL_FreeSurface(cache.Rasterise(kOpaque, 30, 30));
      path = cache.EntryPath(kPanel, 80, 92);
      other = cache.EntryPath(kOpaque, 30, 30);
    }
    c.damage(path, other);
    engine::LogCapture log;
    RasterCache cache(Dir());
    ExpectAsRasterised(cache, kPanel, 80, 92);
    EXPECT_EQ(cache.damaged(), 1);
    EXPECT_TRUE(log.Contains("A picture kept on disk was damaged and is made again: " + path));
    // kept again, whole
    RasterCache later(Dir());
    ExpectAsRasterised(later, kPanel, 80, 92);
    EXPECT_EQ(later.hits(), 1);
    EXPECT_EQ(later.damaged(), 0);
  }
}

TEST_F(RasterCacheTest, AFolderPastItsLimitIsEmptiedOfEntriesOnly) {
  {
    RasterCache cache(Dir());
    SDL_FreeSurface(cache.Rasterise(kPanel, 200, 230));
  }
  std::ofstream(fs::path(Dir()) / "notes.txt") << "not ours";
  engine::LogCapture log;
  RasterCache small(Dir(), 1000);  // the entry alone is larger
  EXPECT_TRUE(
      log.Contains("Pictures kept on disk had grown past 1000 bytes: the folder was emptied"));
  EXPECT_FALSE(fs::exists(small.EntryPath(kPanel, 200, 230)));
  EXPECT_TRUE(fs::exists(fs::path(Dir()) / "notes.txt"));
  ExpectAsRasterised(small, kPanel, 200, 230);
  EXPECT_EQ(small.misses(), 1);
  EXPECT_FALSE(fs::exists(small.EntryPath(kPanel, 200, 230)));  // it would pass the limit
  {
    RasterCache roomy(Dir());  // within the default limit: kept
    ExpectAsRasterised(roomy, kPanel, 200, 230);
    EXPECT_EQ(roomy.misses(), 1);
  }
  RasterCache later(Dir());
  ExpectAsRasterised(later, kPanel, 200, 230);
  EXPECT_EQ(later.hits(), 1);
}

// A window's cache measures its folder after the first frame is shown: until
// then the entries there are read as they are, and the first raster kept
// measures it first, so the limit holds all the same.
TEST_F(RasterCacheTest, AFolderMeasuredLaterIsReadUntilThenAndEmptiedThen) {
  for (const char* when : {"TidyFolder", "the first raster kept"}) {
    SCOPED_TRACE(when);
    fs::remove_all(dir_);
    {
      RasterCache cache(Dir());
      SDL_FreeSurface(cache.Rasterise(kPanel, 200, 230));
    }
    engine::LogCapture log;
    RasterCache small(Dir(), 1000, RasterCache::Tidy::Later);  // the entry alone is larger
    EXPECT_FALSE(small.tidied());
    EXPECT_TRUE(log.lines().empty());
    ExpectAsRasterised(small, kPanel, 200, 230);
    EXPECT_EQ(small.hits(), 1) << "read as it is before the folder is measured";
    if (std::string(when) == "TidyFolder") {
      small.TidyFolder();
    } else {
      ExpectAsRasterised(small, kPanel, 100, 115);
      EXPECT_EQ(small.misses(), 1);
    }
    EXPECT_TRUE(small.tidied());
    EXPECT_EQ(log.Count("Pictures kept on disk had grown past 1000 bytes: the folder was emptied"),
              1);
    EXPECT_FALSE(fs::exists(small.EntryPath(kPanel, 200, 230)));
    EXPECT_FALSE(fs::exists(small.EntryPath(kPanel, 100, 115)));  // would pass the limit
    small.TidyFolder();                                           // once
    EXPECT_EQ(log.Count("Pictures kept on disk had grown past 1000 bytes: the folder was emptied"),
              1);
  }
}

// A window's start reads ahead the entries the last start's first frame read
// (while its window opens): they come out as SDL_image makes them; an entry
// damaged since is read as any damaged one (told, made again); what the
// frame no longer asks for is let go; the list follows what the frame read.
TEST_F(RasterCacheTest, TheLastFirstFramesPicturesAreReadAheadAsTheyWouldBeRead) {
  const std::string listFile = (fs::path(Dir()) / "first-frame.txt").string();
  auto start = [&](const std::vector<std::pair<const char*, int>>& asked, int64_t readAhead,
                   int64_t hits) {
    RasterCache cache(Dir(), RasterCache::kDefaultLimit, RasterCache::Tidy::Later);
    cache.ReadAheadFirstFrame();
    for (auto [svg, size] : asked) ExpectAsRasterised(cache, svg, size, size);
    EXPECT_EQ(cache.readAhead(), readAhead);
    EXPECT_EQ(cache.hits(), hits);
    cache.FirstFrameShown();
    ExpectAsRasterised(cache, kPanel, 300, 300);  // after the first frame: not noted
  };
  auto listed = [&] {
    std::vector<std::string> keys;
    std::ifstream in(listFile);
    for (std::string line; std::getline(in, line);) keys.push_back(line);
    return keys;
  };
  auto key = [&](const char* svg, int size) {
    std::string name = fs::path(RasterCache(Dir()).EntryPath(svg, size, size)).stem().string();
    return name;
  };
  {
    SCOPED_TRACE("the first start: nothing to read ahead");
    start({{kPanel, 40}, {kOpaque, 30}, {kPanel, 40}}, 0, 1);
    EXPECT_EQ(listed(), (std::vector<std::string>{key(kPanel, 40), key(kOpaque, 30)}));
  }
  {
    SCOPED_TRACE("the next start: both read ahead");
    start({{kOpaque, 30}, {kPanel, 40}}, 2, 2);
    EXPECT_EQ(listed(), (std::vector<std::string>{key(kOpaque, 30), key(kPanel, 40)}));
  }
  {
    SCOPED_TRACE("one damaged, one no longer asked for, one new");
    const std::string damaged = RasterCache(Dir()).EntryPath(kOpaque, 30, 30);
    Rewrite(damaged, Bytes(damaged).substr(0, 70));
    engine::LogCapture log;
    start({{kOpaque, 30}, {kEmpty, 20}}, 0, 0);
    EXPECT_EQ(log.Count("A picture kept on disk was damaged and is made again: " + damaged), 1);
    EXPECT_EQ(listed(), (std::vector<std::string>{key(kOpaque, 30), key(kEmpty, 20)}));
  }
  {
    SCOPED_TRACE("a list nobody wrote");
    std::ofstream(listFile, std::ios::trunc) << "zz\n"
                                             << key(kOpaque, 30) << "\n\n0123\n"
                                             << std::string(5000, 'f') << "\n";
    start({{kOpaque, 30}}, 1, 1);
    EXPECT_EQ(listed(), (std::vector<std::string>{key(kOpaque, 30)}));
  }
}

// Something that is no file where an entry goes (a pipe would block a plain
// open; a folder would stop every later write): removed once and made again.
TEST_F(RasterCacheTest, AnEntryThatIsNoFileIsRemovedAndMadeAgain) {
  for (const char* kind : {"pipe", "folder"}) {
    SCOPED_TRACE(kind);
    fs::remove_all(dir_);
    std::string path = RasterCache(Dir()).EntryPath(kPanel, 80, 92);
    if (std::string(kind) == "pipe")
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    else
      fs::create_directories(fs::path(path) / "inside");
    {
      engine::LogCapture log;
      RasterCache cache(Dir());
      ExpectAsRasterised(cache, kPanel, 80, 92);
      EXPECT_EQ(cache.damaged(), 0);
      EXPECT_TRUE(cache.writable());
      EXPECT_EQ(log.Count("A picture kept on disk was not a file and is made again: " + path), 1);
    }
    EXPECT_TRUE(fs::is_regular_file(path));
    engine::LogCapture log;
    RasterCache later(Dir());
    ExpectAsRasterised(later, kPanel, 80, 92);
    EXPECT_EQ(later.hits(), 1);
    EXPECT_TRUE(log.lines().empty());
  }
}

// One run never writes the folder past its limit: the next picture is not kept.
TEST_F(RasterCacheTest, TheLimitHoldsWhileARunWrites) {
  uint64_t first = 0;
  {
    RasterCache probe(Dir());
    SDL_FreeSurface(probe.Rasterise(kPanel, 200, 230));
    first = fs::file_size(probe.EntryPath(kPanel, 200, 230));
  }
  fs::remove_all(dir_);
  engine::LogCapture log;
  RasterCache cache(Dir(), first + first / 2);
  ExpectAsRasterised(cache, kPanel, 200, 230);
  ExpectAsRasterised(cache, kPanel, 210, 240);  // would pass the limit
  ExpectAsRasterised(cache, kPanel, 220, 250);
  EXPECT_TRUE(fs::exists(cache.EntryPath(kPanel, 200, 230)));
  EXPECT_FALSE(fs::exists(cache.EntryPath(kPanel, 210, 240)));
  EXPECT_FALSE(fs::exists(cache.EntryPath(kPanel, 220, 250)));
  uint64_t total = 0;
  for (const auto& e : fs::directory_iterator(Dir())) total += fs::file_size(e.path());
  EXPECT_LE(total, first + first / 2);
  EXPECT_EQ(log.Count("Pictures kept on disk reached " + std::to_string(first + first / 2) +
                      " bytes: no more are kept in this run"),
            1);
}

TEST_F(RasterCacheTest, AFolderThatCannotBeMadeOnlyRasterises) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "pictures") << "a file where the folder would go";
  engine::LogCapture log;
  RasterCache cache(Dir());
  EXPECT_FALSE(cache.writable());
  EXPECT_TRUE(log.Contains("Pictures are not kept: the folder " + Dir() + " cannot be made"));
  ExpectAsRasterised(cache, kPanel, 80, 92);
  ExpectAsRasterised(cache, kPanel, 80, 92);
  EXPECT_EQ(cache.hits(), 0);
}

// Through the presenter's pictures: a later start rasterises nothing it kept
// and draws the same pixels.
TEST_F(RasterCacheTest, ALaterStartReadsThePicturesItKept) {
  fs::create_directories(dir_ / "assets" / "art");
  std::ofstream(dir_ / "assets" / "art" / "panel.svg") << kPanel;
  std::string oldAssets = engine::Resources::assetsDirectory();
  engine::Resources::SetAssetsDirectory((dir_ / "assets").string());
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  ASSERT_NE(renderer, nullptr);
  auto draw = [&](bool keep, int64_t* hits) {
    platform::Graphics g(renderer);
    if (keep) g.KeepRastersIn(Dir());
    const platform::CachedTexture* t = g.Svg("art/panel.svg", 40, 46);
    const platform::CachedTexture* r = g.RoundedRect(30, 20, 6, 0x80c0ffc0);
    EXPECT_TRUE(t && r);
    SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
    SDL_RenderClear(renderer);
    if (t) SDL_RenderCopy(renderer, t->texture, nullptr, nullptr);
    if (r) SDL_RenderCopy(renderer, r->texture, nullptr, nullptr);
    *hits = g.rasterCache() ? g.rasterCache()->hits() : 0;
    return std::vector<Uint8>(static_cast<Uint8*>(target->pixels),
                              static_cast<Uint8*>(target->pixels) + target->pitch * target->h);
  };
  int64_t hits = 0;
  std::vector<Uint8> plain = draw(false, &hits);
  std::vector<Uint8> first = draw(true, &hits);
  EXPECT_EQ(hits, 0);
  std::vector<Uint8> later = draw(true, &hits);
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(first, plain);
  EXPECT_EQ(later, plain);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  engine::Resources::SetAssetsDirectory(oldAssets);
}

#if defined(__GLIBC__)
// SDL's blocks handed out filled with one byte, to their usable end, as a
// heap that held other things hands them out (those asked zeroed stay zero).
class FilledSdlBlocks {
 public:
  explicit FilledSdlBlocks(unsigned char fill) {
    byte_ = fill;
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    SDL_SetMemoryFunctions(Malloc, calloc_, Realloc, free_);
  }
  ~FilledSdlBlocks() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }

 private:
  static void* Filled(void* p) {
    if (p) std::memset(p, byte_, malloc_usable_size(p));
    return p;
  }
  static void* SDLCALL Malloc(size_t n) { return Filled(malloc_(n)); }
  static void* SDLCALL Realloc(void* p, size_t n) {
    const size_t before = p ? malloc_usable_size(p) : 0;
    void* q = realloc_(p, n);
    const size_t now = q ? malloc_usable_size(q) : 0;
    if (now > before) std::memset(static_cast<char*>(q) + before, byte_, now - before);
    return q;
  }
  static inline unsigned char byte_ = 0;
  static inline SDL_malloc_func malloc_ = nullptr;
  static inline SDL_calloc_func calloc_ = nullptr;
  static inline SDL_realloc_func realloc_ = nullptr;
  static inline SDL_free_func free_ = nullptr;
};

// A raster shows the picture and nothing of what the memory held before:
// SDL_image lays a dashed stroke's last dash out from points it never wrote
// (the dizzy stars' ring came out differently from run to run).
TEST(RasteriseSvgTest, ARasterShowsNothingOfWhatTheMemoryHeld) {
  const std::string ring =
      "<svg xmlns='http://www.w3.org/2000/svg' width='160' height='70' viewBox='0 0 160 70'>"
      "<ellipse cx='80' cy='35' rx='67.2' ry='19.6' fill='none' stroke='#fff2a8' "
      "stroke-width='5' stroke-dasharray='14 10' opacity='0.8'/></svg>";
  struct Size {
    int w, h;
  };
  // the ring as the boss's stars are drawn at 1080 x 1800, and at its own size
  for (const Size& c : {Size{30, 13}, Size{160, 70}}) {
    SDL_Surface* clean = platform::RasteriseSvg(ring, c.w, c.h);
    ASSERT_NE(clean, nullptr);
    for (unsigned char fill : {0x11, 0x5a, 0xaa, 0xff}) {
      SDL_Surface* s = nullptr;
      {
        FilledSdlBlocks held(fill);
        s = platform::RasteriseSvg(ring, c.w, c.h);
      }
      EXPECT_TRUE(SamePixels(clean, s)) << c.w << "x" << c.h << " over blocks of " << int{fill};
      SDL_FreeSurface(s);
    }
    SDL_FreeSurface(clean);
  }
}
#endif

}  // namespace
