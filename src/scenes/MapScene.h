#pragma once
// The map scene ("MapScene") and the input-script target "level".
#include <optional>

#include "engine/Math.h"

namespace scenes {

void RegisterMapScene();
// The window pixel at the centre of level K's button as the map shows it now.
std::optional<engine::Vec2> LevelButtonOnScreen(int level);

}  // namespace scenes
