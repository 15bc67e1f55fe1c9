#include "platform/RasterCache.h"

#include <SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__ANDROID__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "platform/TrimmedDraw.h"

namespace platform {
namespace {

// (3: rasters made with the rasteriser's memory zeroed; those kept before
// may show what its memory held)
constexpr char kMagic[8] = {'P', 'L', 'M', 'R', 'A', 'S', 'T', '3'};
constexpr size_t kHeaderBytes = 8 + 8 + 4 * 7 + 8;
constexpr int kMaxSide = 4096;

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

// A checksum of a row of pixels, eight bytes at a step (the rows of a
// raster are many megabytes: this is read back at every start).
uint64_t RowSum(const unsigned char* p, size_t n) {
  uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = ((h << 29 | h >> 35) ^ w) * 0xff51afd7ed558ccdull;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h ^ (h >> 31);
}

void Put32(unsigned char*& p, uint32_t v) {
  std::memcpy(p, &v, 4);
  p += 4;
}
void Put64(unsigned char*& p, uint64_t v) {
  std::memcpy(p, &v, 8);
  p += 8;
}
uint32_t Get32(const unsigned char*& p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  p += 4;
  return v;
}
uint64_t Get64(const unsigned char*& p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  p += 8;
  return v;
}

// Defined below, beside the reading.
SDL_RWops* OpenRegularEntry(const std::string& path, bool* notAFile);

// SDL_image's SVG rasteriser reads memory it never wrote: a dashed stroke's
// last dash is laid out from points whose directions it has not worked out
// (the dizzy stars' ring). Its pixels would then show what the heap held
// before, which is not the same from one run to the next (a busy machine
// lets other work run in between). While it rasterises (on the main thread),
// every block SDL hands out is zeroed to its usable end, so one SVG always
// makes one raster: the one it made on a heap that was still clean.
class ZeroedSdlBlocks {
 public:
  ZeroedSdlBlocks();
  ~ZeroedSdlBlocks();
  ZeroedSdlBlocks(const ZeroedSdlBlocks&) = delete;
  ZeroedSdlBlocks& operator=(const ZeroedSdlBlocks&) = delete;

 private:
  [[maybe_unused]] bool set_ = false;  // this one set the zeroing functions (none was in force)
};

#if defined(__GLIBC__)
// The functions in force before: they hand out the C library's blocks (SDL's
// own do), whose usable size the library tells.
struct SdlMemoryFunctions {
  SDL_malloc_func malloc;
  SDL_calloc_func calloc;
  SDL_realloc_func realloc;
  SDL_free_func free;
};
SdlMemoryFunctions sdlMemoryWas{};

void* ZeroedBlock(void* p) {
  if (p) std::memset(p, 0, malloc_usable_size(p));
  return p;
}
void* SDLCALL ZeroedMalloc(size_t n) {
  return ZeroedBlock(sdlMemoryWas.malloc(n));
}
void* SDLCALL ZeroedCalloc(size_t n, size_t size) {
  return ZeroedBlock(sdlMemoryWas.calloc(n, size));
}
void* SDLCALL ZeroedRealloc(void* p, size_t n) {
  const size_t before = p ? malloc_usable_size(p) : 0;
  void* q = sdlMemoryWas.realloc(p, n);
  if (!q) return q;
  const size_t now = malloc_usable_size(q);
  if (now > before) std::memset(static_cast<char*>(q) + before, 0, now - before);
  return q;
}

ZeroedSdlBlocks::ZeroedSdlBlocks() {
  SdlMemoryFunctions now{};
  SDL_GetMemoryFunctions(&now.malloc, &now.calloc, &now.realloc, &now.free);
  if (now.malloc == ZeroedMalloc) return;
  sdlMemoryWas = now;
  set_ = SDL_SetMemoryFunctions(ZeroedMalloc, ZeroedCalloc, ZeroedRealloc, now.free) == 0;
}
ZeroedSdlBlocks::~ZeroedSdlBlocks() {
  const SdlMemoryFunctions& was = sdlMemoryWas;
  if (set_) SDL_SetMemoryFunctions(was.malloc, was.calloc, was.realloc, was.free);
}
#else
ZeroedSdlBlocks::ZeroedSdlBlocks() = default;  // elsewhere the rasteriser's memory is as it comes
ZeroedSdlBlocks::~ZeroedSdlBlocks() = default;
#endif

}  // namespace

SDL_Surface* RasteriseSvg(const std::string& svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = nullptr;
  if (rw) {
    ZeroedSdlBlocks zeroed;
    s = IMG_LoadSizedSVG_RW(rw, w, h);
  }
  if (rw) SDL_RWclose(rw);
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  // in the textures' own order: converted once, here
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}

RasterCache::RasterCache(std::string dir, uint64_t limitBytes, Tidy tidy)
    : dir_(std::move(dir)), limit_(limitBytes) {
  if (dir_.empty()) return;
  if (!engine::platform::MakeDirectories(dir_) || !engine::platform::IsDirectory(dir_)) {
    engine::Debug::Warning("Pictures are not kept: the folder " + dir_ + " cannot be made");
    return;
  }
  writable_ = true;
  if (tidy == Tidy::Now) TidyFolder();
}

void RasterCache::TidyFolder() {
  if (tidied_ || !writable_) return;
  tidied_ = true;
  held_ = KeepWithinLimit(limit_);
}

RasterCache::~RasterCache() {
  DropReadAhead();
}

std::string RasterCache::FirstFramePath() const {
  return engine::platform::JoinPath(dir_, kFirstFrameFile);
}

std::vector<uint64_t> RasterCache::FirstFrameKeys(std::string* read) const {
  std::vector<uint64_t> keys;
  auto text = engine::platform::ReadFile(FirstFramePath(), 64 * 1024);
  if (!text) return keys;
  *read = *text;
  size_t at = 0;
  while (at < text->size() && keys.size() < kFirstFrameMost) {
    size_t end = text->find('\n', at);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(at, end - at);
    at = end + 1;
    if (line.size() != 16 || line.find_first_not_of("0123456789abcdef") != std::string::npos)
      continue;  // a line nobody wrote: left out
    keys.push_back(std::stoull(line, nullptr, 16));
  }
  return keys;
}

void RasterCache::ReadAheadFirstFrame() {
  if (!writable_ || noting_) return;
  noting_ = true;
  std::vector<std::string> paths;
  const std::vector<uint64_t> keys = FirstFrameKeys(&listed_);
  for (uint64_t key : keys) paths.push_back(PathOf(key));
#ifndef __EMSCRIPTEN__
  if (paths.empty()) return;
  reader_ = std::thread([this, keys, paths] {
    // entries that do not read back whole are left to Load, which tells
    for (size_t i = 0; i < keys.size(); ++i) {
      bool notAFile = false;
      if (SDL_RWops* rw = OpenRegularEntry(paths[i], &notAFile))
        if (SDL_Surface* s = ReadRaster(rw, keys[i]).raster) read_.emplace_back(keys[i], s);
    }
  });
#endif
}

SDL_Surface* RasterCache::TakeReadAhead(uint64_t key) {
  if (reader_.joinable()) reader_.join();
  for (auto it = read_.begin(); it != read_.end(); ++it)
    if (it->first == key) {
      SDL_Surface* s = it->second;
      read_.erase(it);
      return s;
    }
  return nullptr;
}

void RasterCache::DropReadAhead() {
  if (reader_.joinable()) reader_.join();
  for (auto& [key, s] : read_) SDL_FreeSurface(s);
  read_.clear();
}

void RasterCache::FirstFrameShown() {
  TidyFolder();
  DropReadAhead();
  if (!noting_) return;
  noting_ = false;
  std::string text;
  for (uint64_t key : firstFrame_) {
    char line[20];
    std::snprintf(line, sizeof line, "%016llx\n", static_cast<unsigned long long>(key));
    text += line;
  }
  if (text != listed_ && writable_) engine::platform::WriteFileAtomic(FirstFramePath(), text);
}

uint64_t RasterCache::KeepWithinLimit(uint64_t limitBytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  uint64_t total = 0;
  std::vector<fs::path> ours;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    std::string ext = it->path().extension().string();
    if (ext != ".px" && ext != ".tmp") continue;
    total += it->file_size(e2);
    ours.push_back(it->path());
  }
  if (total <= limitBytes) return total;
  for (const fs::path& p : ours) fs::remove(p, ec);
  engine::Debug::Warning("Pictures kept on disk had grown past " +
                         engine::platform::SizeText(static_cast<size_t>(limitBytes)) +
                         ": the folder was emptied");
  return 0;
}

uint64_t RasterCache::Key(const std::string& svg, int w, int h) {
  // everything that decides the raster: the rasteriser's version, the size
  // asked and the picture itself
  const SDL_version* v = IMG_Linked_Version();
  uint64_t key = Fnv(0xcbf29ce484222325ull, kMagic, sizeof kMagic);
  const int parts[5] = {v->major, v->minor, v->patch, w, h};
  key = Fnv(key, parts, sizeof parts);
  return Fnv(key, svg.data(), svg.size());
}

std::string RasterCache::EntryPath(const std::string& svg, int w, int h) const {
  return PathOf(Key(svg, w, h));
}

std::string RasterCache::PathOf(uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.px", static_cast<unsigned long long>(key));
  return engine::platform::JoinPath(dir_, name);
}

SDL_Surface* RasterCache::Rasterise(const std::string& svg, int w, int h) {
  return Rasterise(svg, w, h, "", [](SDL_Surface* s) { return s; });
}

SDL_Surface* RasterCache::Rasterise(const std::string& svg, int w, int h, const std::string& as,
                                    const std::function<SDL_Surface*(SDL_Surface*)>& after) {
  auto make = [&] {
    SDL_Surface* s = RasteriseSvg(svg, w, h);
    return s ? after(s) : nullptr;
  };
  if (dir_.empty()) return make();
  uint64_t key = Key(as.empty() ? svg : svg + '\n' + as, w, h);
  std::string path = PathOf(key);
  if (noting_ && firstFrame_.size() < kFirstFrameMost &&
      std::find(firstFrame_.begin(), firstFrame_.end(), key) == firstFrame_.end())
    firstFrame_.push_back(key);
  if (SDL_Surface* s = TakeReadAhead(key)) {
    ++hits_;
    ++readAhead_;
    return s;
  }
  if (SDL_Surface* s = Load(path, key)) {
    ++hits_;
    return s;
  }
  ++misses_;
  SDL_Surface* s = make();
  if (s && writable_) Store(path, key, s);
  return s;
}

namespace {

// The entry at `path` opened for reading without blocking; null when there
// is none, or (*notAFile) when something there is not a regular file (a
// pipe, a folder). Tells nothing and removes nothing: a read ahead runs it on
// a thread of its own.
SDL_RWops* OpenRegularEntry(const std::string& path, bool* notAFile) {
  *notAFile = false;
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__ANDROID__)
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 ? ::lstat(path.c_str(), &st) != 0 : ::fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    return nullptr;  // not kept yet
  }
  if (fd >= 0 && S_ISREG(st.st_mode) &&
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
    if (std::FILE* f = ::fdopen(fd, "rb")) {
      if (SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE)) return rw;
      std::fclose(f);
      return nullptr;
    }
  }
  if (fd >= 0) ::close(fd);
  *notAFile = !S_ISREG(st.st_mode);
  return nullptr;
#else
  return SDL_RWFromFile(path.c_str(), "rb");
#endif
}

// The same; something there that is not a regular file is removed, so that
// the entry can be made again.
SDL_RWops* OpenEntry(const std::string& path) {
  bool notAFile = false;
  SDL_RWops* rw = OpenRegularEntry(path, &notAFile);
  if (!notAFile) return rw;
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  engine::Debug::Warning("A picture kept on disk was not a file and is made again: " + path);
  return nullptr;
}

}  // namespace

RasterCache::Read RasterCache::ReadRaster(SDL_RWops* rw, uint64_t key) {
  SDL_Surface* s = nullptr;
  auto damaged = [&] {
    SDL_RWclose(rw);
    if (s) SDL_FreeSurface(s);
    return Read{nullptr, true};
  };
  unsigned char head[kHeaderBytes];
  Sint64 size = SDL_RWsize(rw);
  if (size < static_cast<Sint64>(kHeaderBytes) || SDL_RWread(rw, head, kHeaderBytes, 1) != 1)
    return damaged();
  const unsigned char* p = head;
  if (std::memcmp(p, kMagic, sizeof kMagic) != 0) return damaged();
  p += sizeof kMagic;
  if (Get64(p) != key) return damaged();
  const uint32_t w = Get32(p), h = Get32(p), format = Get32(p);
  const uint32_t bx = Get32(p), by = Get32(p), bw = Get32(p), bh = Get32(p);
  const uint64_t sum = Get64(p);
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || SDL_BITSPERPIXEL(format) != 32 ||
      SDL_BYTESPERPIXEL(format) != 4 || bx > w || by > h || bw > w - bx || bh > h - by ||
      size != static_cast<Sint64>(kHeaderBytes + static_cast<uint64_t>(bw) * bh * 4))
    return damaged();
  s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, format);
  if (!s) {
    SDL_RWclose(rw);
    return {nullptr, false};
  }
  uint64_t got = 0;
  for (uint32_t y = 0; y < bh; ++y) {
    auto* row = static_cast<unsigned char*>(s->pixels) + static_cast<ptrdiff_t>(by + y) * s->pitch +
                static_cast<ptrdiff_t>(bx) * 4;
    if (SDL_RWread(rw, row, static_cast<size_t>(bw) * 4, 1) != 1) return damaged();
    got = got * 0x100000001b3ull + RowSum(row, static_cast<size_t>(bw) * 4);
  }
  if (got != sum) return damaged();
  SDL_RWclose(rw);
  return {s, false};
}

SDL_Surface* RasterCache::Load(const std::string& path, uint64_t key) {
  SDL_RWops* rw = OpenEntry(path);
  if (!rw) return nullptr;  // not kept yet
  Read r = ReadRaster(rw, key);
  if (r.damaged) {
    ++damaged_;
    engine::Debug::Warning("A picture kept on disk was damaged and is made again: " + path);
  }
  return r.raster;
}

void RasterCache::Store(const std::string& path, uint64_t key, SDL_Surface* s) {
  if (SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4 || s->w > kMaxSide || s->h > kMaxSide)
    return;
  TidyFolder();  // what the folder holds is known before it grows
  // what lies outside the box of pixels that are not all zero is what a
  // fresh surface holds anyway
  SDL_Rect box = PixelBox(s, 0xffffffffu, 0);
  const uint64_t bytes = kHeaderBytes + static_cast<uint64_t>(box.w) * box.h * 4;
  if (held_ + bytes > limit_) {
    // the limit holds within a run too: one run of a huge window stops here
    writable_ = false;
    engine::Debug::Warning("Pictures kept on disk reached " +
                           engine::platform::SizeText(static_cast<size_t>(limit_)) +
                           ": no more are kept in this run");
    return;
  }
  uint64_t sum = 0;
  auto row = [&](int y) {
    return static_cast<const unsigned char*>(s->pixels) +
           static_cast<ptrdiff_t>(box.y + y) * s->pitch + static_cast<ptrdiff_t>(box.x) * 4;
  };
  for (int y = 0; y < box.h; ++y)
    sum = sum * 0x100000001b3ull + RowSum(row(y), static_cast<size_t>(box.w) * 4);
  unsigned char head[kHeaderBytes];
  unsigned char* p = head;
  std::memcpy(p, kMagic, sizeof kMagic);
  p += sizeof kMagic;
  Put64(p, key);
  Put32(p, static_cast<uint32_t>(s->w));
  Put32(p, static_cast<uint32_t>(s->h));
  Put32(p, s->format->format);
  Put32(p, static_cast<uint32_t>(box.x));
  Put32(p, static_cast<uint32_t>(box.y));
  Put32(p, static_cast<uint32_t>(box.w));
  Put32(p, static_cast<uint32_t>(box.h));
  Put64(p, sum);
  // written whole beside its place, then renamed there: a reader never sees
  // half an entry (another game running at once writes its own copy)
  std::string tmp = path + "." + std::to_string(SDL_GetTicks64()) + "-" +
                    std::to_string(reinterpret_cast<uintptr_t>(s) & 0xffff) + ".tmp";
  std::FILE* f = engine::platform::OpenForWriting(tmp, false);
  SDL_RWops* rw = f ? SDL_RWFromFP(f, SDL_FALSE) : nullptr;
  bool ok = rw && SDL_RWwrite(rw, head, kHeaderBytes, 1) == 1;
  for (int y = 0; ok && y < box.h; ++y)
    ok = SDL_RWwrite(rw, row(y), static_cast<size_t>(box.w) * 4, 1) == 1;
  if (rw) SDL_RWclose(rw);
  if (f && !engine::platform::CloseWritten(f)) ok = false;
  if (ok) ok = engine::platform::RenameFile(tmp, path);
  if (ok) held_ += bytes;
  if (!ok) {
    engine::platform::RemoveFile(tmp);
    writable_ = false;  // a full disk or a read-only folder: told once
    engine::Debug::Warning("Pictures are no longer kept: " + dir_ + " cannot be written");
  }
}

}  // namespace platform
