#pragma once
// The few things that differ between desktop and phone file systems. Only
// Platform.cpp knows the operating system.
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct SDL_RWops;

namespace engine::platform {

// How much each kind of file may hold. Anything larger is refused before it
// is read, so a wrong path (a disk image, /dev/zero) cannot exhaust memory.
inline constexpr size_t kMapFileLimit = 64 * 1024;             // level maps, jewel layouts
inline constexpr size_t kPrefsFileLimit = 8 * 1024 * 1024;     // the preference file
inline constexpr size_t kScriptFileLimit = 128 * 1024 * 1024;  // input scripts (millions of events)
inline constexpr size_t kFileLimit = 64 * 1024 * 1024;         // anything else

// Why a read failed, in words that follow the file's name:
// "is missing", "is a directory", "is not a regular file", "is larger than 64 KB",
// "cannot be read: permission denied".
struct ReadFault {
  bool missing = false;  // the file does not exist (a first run, not damage)
  std::string reason;
  // The file is there but we may not read it (its permissions, its owner) or
  // reading it failed: what it holds is unknown, not damaged.
  bool unreadable = false;
};

// Reads a whole regular file of at most `limit` bytes (through SDL's file
// layer on Android, where assets live inside the package). Directories,
// devices and pipes are refused without blocking.
std::optional<std::string> ReadFile(const std::string& path, size_t limit = kFileLimit,
                                    ReadFault* fault = nullptr);
// A regular file opened for reading without blocking (a pipe, a device or a
// folder gives null, as a missing file does), for the readers that take SDL's
// streams (sounds, fonts). Closed with SDL_RWclose or by the reader.
SDL_RWops* OpenRegularFile(const std::string& path);
// "64 KB", "8 MB" or "100 bytes".
std::string SizeText(size_t bytes);
// Writes `data` to `path` atomically: a temporary file beside it, flushed to
// the disk, renamed over the old one, then the folder flushed so that the
// rename itself survives a power loss. On failure `why` tells what failed.
bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* why = nullptr);
// Opens `path` to be written without ever blocking: a new file is made, an
// existing one must be a regular file (a pipe, a device or a folder is
// refused, with `why` "is not a regular file"), which is emptied or, with
// `append`, written at its end. Null on failure, `why` telling why.
std::FILE* OpenForWriting(const std::string& path, bool append, std::string* why = nullptr);
// Like OpenForWriting, emptying the file, but only once this process holds
// the file's own lock, which it keeps until the file is closed: a second game
// never empties a log the first one is writing. Null with `busy` set when
// another process holds it.
std::FILE* OpenOwnedForWriting(const std::string& path, bool* busy, std::string* why = nullptr);
// Flushes and closes a file from OpenForWriting; false (with `why`) when
// anything written to it did not reach the file (a full disk).
bool CloseWritten(std::FILE* file, std::string* why = nullptr);
bool RemoveFile(const std::string& path);
bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool MakeDirectories(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
std::string ExecutableDirectory();
// The names of the regular files directly in `dir`, sorted; empty when the
// folder is missing or cannot be read.
std::vector<std::string> ListFiles(const std::string& dir);
// The system clipboard's text. Without a clipboard (a headless run) the text
// is kept for this run only, so copying and pasting still meet.
bool SetClipboardText(const std::string& text);
std::string GetClipboardText();
// A text field is being typed into: on a phone the on-screen keyboard shows.
void SetTextInput(bool on);
// Where this user's machine keeps what can be made again (on a desktop
// $XDG_CACHE_HOME/pelmora or ~/.cache/pelmora, on a phone the app's own
// storage); empty when there is no such place.
std::string CacheDirectory();
std::string JoinPath(const std::string& a, const std::string& b);
// Whether something on this machine can open an outside address in a browser
// (on a Linux desktop: a display and xdg-open on the PATH).
bool CanOpenAddresses();

}  // namespace engine::platform
