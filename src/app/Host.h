#pragma once
// What differs between the desktop executable and the web page the same game
// runs in: the main loop, where the options and the saves come from, and the
// window's first size. HostDesktop.cpp and HostPage.cpp each supply it whole;
// the build takes one of them.
#include <functional>
#include <string>
#include <vector>

#include "engine/Presenter.h"

namespace app::host {

// The game runs in a web page (the WebAssembly build).
extern const bool kPage;

// What the main loop runs: `frame` until it returns false, then `finish`,
// whose exit code the loop returns; `pacing` tells what the presenter drew
// and when it looks at the picture next (a run without one: every frame).
struct MainLoop {
  std::function<bool()> frame;
  std::function<int()> finish;
  std::function<engine::Presenter::Pacing()> pacing;
};
// The desktop loops here (the presenter paces to 60 frames a second); a page
// runs its fixed steps from the browser's animation frames, sleeping while an
// idle picture is not looked at, and this returns at once, the run going on
// in the page.
int RunMainLoop(MainLoop loop);

// A page's options, from its address's query string, as command-line
// arguments (none on the desktop).
std::vector<std::string> PageArguments();

// Where settings and progress are kept unless --data-dir says otherwise.
std::string DataDirectory();

struct WindowSize {
  int width = 540, height = 900;
};
// The window's size unless --width and --height say otherwise: a page's
// canvas fills the browser window.
WindowSize InitialWindowSize();

}  // namespace app::host
