#include "engine/Platform.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine::platform {

std::optional<std::string> ReadFile(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return std::nullopt;
  std::string out;
  char buf[16384];
  for (;;) {
    size_t n = SDL_RWread(rw, buf, 1, sizeof buf);
    if (n == 0) break;
    out.append(buf, n);
  }
  SDL_RWclose(rw);
  return out;
}

bool WriteFileAtomic(const std::string& path, const std::string& data) {
  std::string tmp = path + ".tmp";
#if defined(__unix__) || defined(__APPLE__)
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) return false;
#else
  SDL_RWops* rw = SDL_RWFromFile(tmp.c_str(), "wb");
  if (!rw) return false;
  bool ok = SDL_RWwrite(rw, data.data(), 1, data.size()) == data.size();
  if (SDL_RWclose(rw) != 0 || !ok) return false;
#endif
  return RenameFile(tmp, path);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return IsDirectory(path);
}

bool RenameFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return !ec;
}

std::string ExecutableDirectory() {
  char* base = SDL_GetBasePath();
  if (!base) return ".";
  std::string s = base;
  SDL_free(base);
  return s;
}

std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

}  // namespace engine::platform
