#pragma once
// Where the window was when the game last closed, kept between runs in the
// data folder, and the rule that puts a stored place back where a player can
// see it on the screens there are now. Pure: the window (Window.cpp) asks SDL
// for the screens and hands them in.
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct WindowRect {
  int x = 0, y = 0, w = 0, h = 0;  // the desktop's points; x, y the inside's top-left corner
  bool operator==(const WindowRect&) const = default;
};

struct WindowPlace {
  WindowRect rect;  // the window's size and place out of fullscreen
  bool fullscreen = false;
  bool operator==(const WindowPlace&) const = default;
};

// A stored size outside this is damage, not a choice (a window can be made no smaller).
inline constexpr int kWindowMinSide = 160;
inline constexpr int kWindowMaxSide = 4096;  // as a given --width or --height is capped

// The file's name in the data folder.
inline constexpr const char* kWindowPlaceFile = "window.txt";

// "x 120\ny 80\nwidth 540\nheight 900\nfullscreen 0\n"
std::string WindowPlaceText(const WindowPlace& place);
// The place a text holds; none when it is not one, with `why` ("has no width",
// "has a width out of range", …) for the log.
std::optional<WindowPlace> ParseWindowPlace(const std::string& text, std::string* why = nullptr);

// Where the window opens. The stored place (none: nothing was stored, or it
// was damaged) is put on the usable area of the screen it overlaps most,
// shrunk to fit it and moved wholly onto it; a place on no screen, or none,
// opens at the default size centred on the first screen. `screens` empty
// (not known): centred wherever the system puts it.
struct WindowOpening {
  WindowRect rect;
  bool centred = false;  // rect.x and y are left to the system (no screens known)
  bool fullscreen = false;
  bool moved = false;  // the stored place was off the screens or too large for them
};
WindowOpening FitWindowPlace(const std::optional<WindowPlace>& stored,
                             const std::vector<WindowRect>& screens, int defaultW, int defaultH);

}  // namespace platform
