#include "app/Host.h"
#include "engine/PlayerPrefs.h"

namespace app::host {

const bool kPage = false;

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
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
