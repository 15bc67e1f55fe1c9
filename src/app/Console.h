#pragma once
// What a run shows on the terminal and what it keeps in its log file.
#include <optional>
#include <string>

#include "app/App.h"

namespace app {

// Every log line goes to the log file: --log FILE, else "pelmora.log" in the
// data folder (written afresh each run, or "pelmora-2.log" while another game writes
// the first; none with --no-save). The terminal
// shows warnings and the notices of outside actions ("Open URL: …",
// "Share: …"), and every debug line only with --verbose. False, with `why`,
// when --log FILE cannot be written (the data folder's own log that cannot
// is a warning).
bool RouteLog(const Options& opt, const std::string& dataDir, std::string* why);

// While it lives, what the libraries print to standard error as they probe for
// devices (ALSA's "cannot find card" on a machine without sound, Wayland's
// "XDG_RUNTIME_DIR is invalid") goes to the log file instead of the terminal;
// the game's own warnings still reach the terminal. Off does nothing (--verbose).
class LibraryChatterToLog {
 public:
  explicit LibraryChatterToLog(bool on);
  ~LibraryChatterToLog();
  LibraryChatterToLog(const LibraryChatterToLog&) = delete;
  LibraryChatterToLog& operator=(const LibraryChatterToLog&) = delete;

 private:
  int saved_ = -1;  // the terminal's standard error, while it is turned aside
  std::FILE* terminal_ = nullptr;
};

// Why no window can open here, before trying: neither an X11 nor a Wayland
// display is named and no video driver was asked for. None when one may open.
std::optional<std::string> MissingDisplay();
// After the window opened: SDL fell back to a driver that shows nothing.
std::optional<std::string> InvisibleWindow();

// The one line a windowed run prints when it has nowhere to show itself.
std::string NoDisplayMessage(const std::string& why);

}  // namespace app
