#pragma once
// What a play scene is built with besides the play information: the run's
// own options the scene uses, and the fixtures a test or a tool gives the
// next board. The app fills the run's part once; a fixture is used by the
// next play scene only.
#include <optional>
#include <string>

#include "board/JewelSpawner.h"

namespace scenes {

struct PlaySetup {
  // --jewels FILE: every first fill of the run is read from this file ("": none).
  std::string jewelsFile;
  // The next play scene only: this map text in place of the level's map file,
  // and this layout for its first fill (a --jewels file still wins).
  std::optional<std::string> mapText;
  std::optional<JewelSpawner::Layout> layout;
};

// The setup the next play scene is built with.
PlaySetup& NextPlaySetup();

}  // namespace scenes
