/*
 * Decides where log lines and the libraries' standard error go, and words the reasons a window
 * cannot be seen. Log routing comes first: the redirection duplicates whatever log file is open at
 * that moment and falls back to /dev/null without one. The display checks read the environment and
 * SDL's current driver and return a reason or nothing; they print nothing themselves.
 */
#include "app/Console.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Platform.h"

namespace app {
namespace {

constexpr int kLogNames = 4;  // pelmora.log and three spares for games beside it

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  // A variable set to the empty string counts as unset.
  return v && *v;
}

}  // namespace

bool RouteLog(const Options& opt, const std::string& dataDir, std::string* why) {
  using engine::Debug;
  Debug::SetEcho(opt.Has("verbose") ? Debug::Echo::Everything : Debug::Echo::NoticesAndWarnings);
  if (opt.Has("log")) return Debug::SetLogFile(opt.Get("log"), why);
  if (opt.Has("no-save")) return true;  // nothing is written into the data folder
  engine::platform::MakeDirectories(dataDir);
  // Each run starts its log afresh; while another game on this folder writes
  // "pelmora.log", this one keeps its lines in "pelmora-2.log" (then -3, -4).
  std::string first, fault;
  for (int n = 1; n <= kLogNames; ++n) {
    const std::string name = n == 1 ? "pelmora.log" : "pelmora-" + std::to_string(n) + ".log";
    const std::string path = engine::platform::JoinPath(dataDir, name);
    if (first.empty()) first = path;
    bool busy = false;
    if (std::FILE* file = engine::platform::OpenOwnedForWriting(path, &busy, &fault)) {
      Debug::AdoptLogFile(file);
      if (n > 1)
        Debug::Log("Another game is writing " + first + "; this one's debug lines are in " + path);
      return true;
    }
    // Only a busy file is worth trying the next name for; any other fault ends the search with a
    // warning, and the run goes on without a log file.
    if (!busy) {
      Debug::Warning("The log " + path + " " + fault + "; debug lines are not kept");
      return true;
    }
  }
  Debug::Warning("The log " + first +
                 " and its spares are being written by other games; debug lines are not kept");
  return true;
}

LibraryChatterToLog::LibraryChatterToLog(bool on) {
  if (!on) return;
  std::fflush(stderr);
  // A `saved_` of 0 or more means standard error is turned aside; each failure below leaves it at
  // -1, so the destructor then does nothing.
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0) return;
  int target = -1;
  // The duplicate shares the log's file offset, so the libraries' lines and the game's follow each
  // other instead of overwriting.
  if (std::FILE* log = engine::Debug::logFile()) target = dup(fileno(log));
  if (target < 0) target = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (target < 0 || dup2(target, STDERR_FILENO) < 0) {
    if (target >= 0) close(target);
    close(saved_);
    saved_ = -1;
    return;
  }
  close(target);
  terminal_ = fdopen(dup(saved_), "w");
  engine::Debug::SetTerminal(terminal_);
}

LibraryChatterToLog::~LibraryChatterToLog() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  // The log lets go of the stream before it is closed.
  engine::Debug::SetTerminal(nullptr);
  if (terminal_) std::fclose(terminal_);
}

std::optional<std::string> MissingDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
  if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"))
    return std::nullopt;
  return std::string("neither DISPLAY nor WAYLAND_DISPLAY is set");
#else
  return std::nullopt;
#endif
}

std::optional<std::string> InvisibleWindow() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // A driver asked for by name is taken as wanted, even one that shows nothing; null means SDL's
  // video is not started.
  if (!driver || EnvSet("SDL_VIDEODRIVER")) return std::nullopt;
  const std::string_view d = driver;
  if (d != "offscreen" && d != "dummy") return std::nullopt;
  const char* name = EnvSet("DISPLAY")           ? std::getenv("DISPLAY")
                     : EnvSet("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY")
                                                 : nullptr;
  return name ? "the display " + std::string(name) + " could not be opened"
              : std::string("no display could be opened");
}

std::string NoDisplayMessage(const std::string& why) {
  return "pelmora: no display found (" + why + "); --headless runs without a window";
}

}  // namespace app
