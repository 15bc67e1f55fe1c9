#pragma once
// Registers the game's scenes with the engine.
#include <optional>
#include <string>

namespace scenes {

void RegisterAll();
// The scene a run starts in, given its --level value (none: not given).
std::string FirstScene(const std::optional<std::string>& level);
// Called once when a run ends: prints the board for --dump-board.
void OnRunEnd(bool dumpBoard);

}  // namespace scenes
