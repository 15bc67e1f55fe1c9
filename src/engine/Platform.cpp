/*
 * Wraps file, clipboard, keyboard and folder access so that callers get a value or a worded reason
 * instead of system error codes. Readers and writers on desktop open without blocking, check
 * through the open descriptor that the file is regular, and only then use it; the other branches
 * go through SDL or the C library. Writers come in two kinds: WriteFileAtomic replaces a whole
 * file in one step, while the streams from OpenForWriting and OpenOwnedForWriting are filled over
 * time and belong in CloseWritten, which reports lost output.
 */
#include "engine/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine::platform {

namespace {

// "permission denied": the system's words for errno, in the log's lower case.
std::string ErrorText(int err) {
  std::string s = std::strerror(err);
  // The cast matters because tolower is undefined for a negative char.
  if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

// Returns nullopt so that a reader can record the fault and leave in one statement; a null `fault`
// is simply skipped.
std::nullopt_t Fail(ReadFault* fault, std::string reason, bool missing = false,
                    bool unreadable = false) {
  if (fault) *fault = {missing, std::move(reason), unreadable};
  return std::nullopt;
}

}  // namespace

std::string SizeText(size_t bytes) {
  constexpr size_t kKB = 1024, kMB = 1024 * 1024;
  // A larger unit is used only when it divides evenly: 65536 gives "64 KB", but 1536 stays "1536
  // bytes".
  if (bytes >= kMB && bytes % kMB == 0) return std::to_string(bytes / kMB) + " MB";
  if (bytes >= kKB && bytes % kKB == 0) return std::to_string(bytes / kKB) + " KB";
  return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadFile(const std::string& path, size_t limit, ReadFault* fault) {
  const std::string tooLarge = "is larger than " + SizeText(limit);
  std::string out;
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__ANDROID__)
  // Non-blocking, so that opening a pipe with no writer returns at once.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // errno is copied before any other call can overwrite it. Only ENOENT counts as missing; a
    // refused permission or an I/O error is marked unreadable, so the caller can tell it from
    // damage.
    int err = errno;
    if (err == ENOENT) return Fail(fault, "is missing", true);
    return Fail(fault, "cannot be read: " + ErrorText(err), false,
                err == EACCES || err == EPERM || err == EIO);
  }
  struct stat st {};
  // Asking the descriptor, not the path, ensures that the file checked is the very one read, even
  // if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return Fail(fault, "cannot be read: " + ErrorText(err));
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Fail(fault, "is a directory");
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(fault, "is not a regular file");
  }
  // A file of exactly `limit` bytes still passes. The test comes before the reserve, so an
  // oversized file costs no memory.
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    ::close(fd);
    return Fail(fault, tooLarge);
  }
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return Fail(fault, "cannot be read: " + ErrorText(err), false, true);
    }
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > limit) {  // it grew while being read
      ::close(fd);
      return Fail(fault, tooLarge);
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
#else
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return Fail(fault, "is missing", true);
  Sint64 size = SDL_RWsize(rw);
  // SDL gives a negative size when it cannot tell; that passes here, and the running count in the
  // loop below enforces the limit instead.
  if (size > static_cast<Sint64>(limit)) {
    SDL_RWclose(rw);
    return Fail(fault, tooLarge);
  }
  char buf[16384];
  for (;;) {
    size_t n = SDL_RWread(rw, buf, 1, sizeof buf);
    if (n == 0) break;
    if (out.size() + n > limit) {
      SDL_RWclose(rw);
      return Fail(fault, tooLarge);
    }
    out.append(buf, n);
  }
  SDL_RWclose(rw);
#endif
  return out;
}

SDL_RWops* OpenRegularFile(const std::string& path) {
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__ANDROID__)
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  std::FILE* f = nullptr;
  // The tests run left to right, and a failure of any leaves `f` null, so the one cleanup below
  // covers them all. O_NONBLOCK served only the open and is taken off before the stream is handed
  // out.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
    f = ::fdopen(fd, "rb");
  if (!f) {
    ::close(fd);
    return nullptr;
  }
  // SDL_TRUE makes closing the SDL stream close `f` too. If SDL cannot make the stream, `f` is
  // still ours to close.
  SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
  if (!rw) std::fclose(f);
  return rw;
#else
  return SDL_RWFromFile(path.c_str(), "rb");
#endif
}

bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* why) {
  // The temporary file sits in the same folder because a rename cannot cross file systems.
  std::string tmp = path + ".tmp";
  auto fail = [&](const std::string& what) {
    if (why) *why = what;
    return false;
  };
#if defined(__unix__) || defined(__APPLE__)
  // Always a new regular file of our own: whatever sits at the temporary
  // name (a pipe, a link, an old file) is removed first.
  ::unlink(tmp.c_str());
  // O_EXCL makes the open fail if something took the name again after the unlink, rather than
  // writing into it.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + tmp + ": " + ErrorText(errno));
  const char* p = data.data();
  size_t left = data.size();
  // write may take only part of the data: if it takes 4 of 10 bytes, `p` moves on by 4 and the
  // loop goes round for the other 6.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string err = n < 0 ? ErrorText(errno) : "nothing written";
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail("cannot write " + tmp + ": " + err);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must be on the disk before the rename; otherwise a power loss could leave the final
  // name on an incomplete file.
  if (::fsync(fd) != 0) {
    std::string err = ErrorText(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail("cannot flush " + tmp + ": " + err);
  }
  // Some file systems report a failed write only at close, so this too is checked before the old
  // file is replaced. The descriptor is not closed again on failure.
  if (::close(fd) != 0) {
    std::string err = ErrorText(errno);
    ::unlink(tmp.c_str());
    return fail("cannot close " + tmp + ": " + err);
  }
  // Up to this point the old file at `path` is untouched, and each failure removes the temporary
  // one.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string err = ErrorText(errno);
    ::unlink(tmp.c_str());
    return fail("cannot rename " + tmp + " to " + path + ": " + err);
  }
  // The new name lives in the folder: flush the folder too, or a power loss
  // could bring the old file back after a save that had completed.
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare name such as "save.txt" has an empty parent, which stands for the current folder.
  if (folder.empty()) folder = ".";
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    // Some file systems cannot flush a folder (EINVAL); only a failed write counts.
    bool flushed = ::fsync(dfd) == 0 || errno == EINVAL;
    std::string err = flushed ? "" : ErrorText(errno);
    ::close(dfd);
    // By now the new content already stands at `path`; false here means only that the rename may
    // not survive a power loss.
    if (!flushed) return fail("cannot flush the folder " + folder + ": " + err);
  }
  return true;
#else
  SDL_RWops* rw = SDL_RWFromFile(tmp.c_str(), "wb");
  if (!rw) return fail("cannot create " + tmp + ": " + SDL_GetError());
  bool ok = SDL_RWwrite(rw, data.data(), 1, data.size()) == data.size();
  // The close comes first in the test so that the stream is closed even when the write failed.
  if (SDL_RWclose(rw) != 0 || !ok) return fail("cannot write " + tmp);
  if (!RenameFile(tmp, path)) return fail("cannot rename " + tmp + " to " + path);
  return true;
#endif
}

std::FILE* OpenForWriting(const std::string& path, bool append, std::string* why) {
  auto fail = [&](const std::string& what) -> std::FILE* {
    if (why) *why = what;
    return nullptr;
  };
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__ANDROID__)
  // Non-blocking: a pipe nobody reads refuses at once (ENXIO) instead of
  // waiting for a reader; O_NOCTTY keeps a terminal from becoming ours.
  int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0);
  // O_TRUNC is left out on purpose: an existing file is emptied further down, once it has proved
  // to be regular.
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    int err = errno;
    if (err == ENXIO) return fail("is not a regular file");
    if (err == EISDIR) return fail("is a directory");
    return fail("cannot be written: " + ErrorText(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // `st` starts zeroed, so after a failed fstat this is false and the general reason is given.
    bool dir = S_ISDIR(st.st_mode);
    ::close(fd);
    return fail(dir ? "is a directory" : "is not a regular file");
  }
  // a regular file: ordinary blocking writes from here on
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      (!append && ::ftruncate(fd, 0) != 0)) {
    int err = errno;
    ::close(fd);
    return fail("cannot be written: " + ErrorText(err));
  }
  // fdopen does not empty a file for "w"; the ftruncate above has done that.
  std::FILE* f = ::fdopen(fd, append ? "a" : "w");
  if (!f) {
    int err = errno;
    ::close(fd);
    return fail("cannot be written: " + ErrorText(err));
  }
  return f;
#else
  std::FILE* f = std::fopen(path.c_str(), append ? "a" : "w");
  if (!f) return fail("cannot be written: " + ErrorText(errno));
  return f;
#endif
}

std::FILE* OpenOwnedForWriting(const std::string& path, bool* busy, std::string* why) {
  *busy = false;
#if (defined(__unix__) || defined(__APPLE__)) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  std::FILE* f = OpenForWriting(path, /*append=*/true, why);  // not emptied before it is ours
  if (!f) return nullptr;
  // The lock belongs to the open file, so it lasts until the stream is closed. LOCK_NB returns at
  // once with EWOULDBLOCK when another holder has it.
  if (::flock(fileno(f), LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    std::fclose(f);
    if (err == EWOULDBLOCK) {
      *busy = true;
      if (why) *why = "is being written by another game";
    } else if (why) {
      *why = "cannot be locked: " + ErrorText(err);
    }
    return nullptr;
  }
  // Emptied only now that the lock is held. The stream is in append mode, so its writes start at
  // the new end, byte 0.
  if (::ftruncate(fileno(f), 0) != 0) {
    int err = errno;
    std::fclose(f);
    if (why) *why = "cannot be written: " + ErrorText(err);
    return nullptr;
  }
  return f;
#else
  // No lock is taken on these platforms, so `busy` stays false.
  return OpenForWriting(path, /*append=*/false, why);
#endif
}

bool CloseWritten(std::FILE* file, std::string* why) {
  if (!file) return true;
  // a write that failed already has left its reason in errno
  bool ok = !std::ferror(file);
  int err = ok ? 0 : errno;
  // Cleared so that a code found after the flush comes from the flush and not from an older call.
  errno = 0;
  if (std::fflush(file) != 0) {
    // The first failure's reason wins; the flush supplies one only if nothing failed before or no
    // code was left.
    if (ok || !err) err = errno;
    ok = false;
  }
  // fclose runs whatever happened above, so the caller must not use `file` again even when the
  // result is false.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    err = errno;
  }
  // EIO stands in when a failure left no code, so the message never reads as success.
  if (!ok && why) *why = "cannot be written: " + ErrorText(err ? err : EIO);
  return ok;
}

bool RemoveFile(const std::string& path) {
  std::error_code ec;
  // remove gives false without an error when nothing was there, so true means that something was
  // really deleted.
  return std::filesystem::remove(path, ec) && !ec;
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
  // create_directories returns false for a folder that already exists, so the result is judged by
  // whether the folder is there afterwards.
  return IsDirectory(path);
}

bool RenameFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return !ec;
}

std::vector<std::string> ListFiles(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code, so that an entry whose type cannot be read is skipped without ending
    // the loop.
    std::error_code kind;
    if (it->is_regular_file(kind) && !kind) out.push_back(it->path().filename().string());
  }
  // Directory order is unspecified; sorting gives the same list on every run.
  std::sort(out.begin(), out.end());
  return out;
}

namespace {
std::string& KeptClipboard() {
  static std::string text;
  return text;
}
}  // namespace

bool SetClipboardText(const std::string& text) {
  // Kept before the system is tried, so a paste in this run still works when the result is false.
  KeptClipboard() = text;
  return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
}

std::string GetClipboardText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    std::string s = text ? text : "";
    SDL_free(text);
    // An empty system text falls through to the kept copy.
    if (!s.empty()) return s;
  }
  return KeptClipboard();
}

void SetTextInput(bool on) {
  // a desktop types into the window all along; a phone's keyboard is asked for
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasScreenKeyboardSupport()) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

std::string ExecutableDirectory() {
  char* base = SDL_GetBasePath();
  if (!base) return ".";
  std::string s = base;
  SDL_free(base);
  // SDL's path ends with a separator, which JoinPath does not double.
  return s;
}

std::string CacheDirectory() {
#if defined(__ANDROID__)
  const char* own = SDL_AndroidGetInternalStoragePath();
  return own && *own ? JoinPath(own, "cache") : std::string();
#else
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return JoinPath(xdg, "pelmora");  // only an absolute one counts
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return JoinPath(JoinPath(home, ".cache"), "pelmora");
  return {};
#endif
}

bool CanOpenAddresses() {
#if defined(__unix__) && !defined(__ANDROID__)
  // SDL hands the address to xdg-open and reports success whether or not
  // anything came of it; without a display or without xdg-open nothing does.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) return false;
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // With "/a:/b" the first pass takes "/a" and sets `start` to 3; the second finds no colon, takes
  // "/b" and sets it to 6, past the length of 5, which ends the loop.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && access(JoinPath(dir, "xdg-open").c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
#else
  return true;  // the system's own handler (a phone's, a desktop's) takes it
#endif
}

std::string JoinPath(const std::string& a, const std::string& b) {
  // An empty `a` adds no slash, so `b` stays relative instead of turning into a path from the
  // root.
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

}  // namespace engine::platform
