/*
 * Runs the game's frames back to back on the calling thread until one returns false, then returns
 * what `finish` gives.
 */
#include "app/Host.h"
#include "engine/PlayerPrefs.h"

namespace app::host {

const bool kPage = false;

int RunMainLoop(MainLoop loop) {
  while (loop.frame()) {
  }
  return loop.finish();
}

std::vector<std::string> PageArguments() {
  return {};
}

std::string DataDirectory() {
  return engine::PlayerPrefs::DefaultDirectory();
}

WindowSize InitialWindowSize() {
  return {};
}

}  // namespace app::host
