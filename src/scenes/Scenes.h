#pragma once
// Registers the game's scenes with the engine.
#include <string>

namespace app {
struct Options;
}

namespace scenes {

void RegisterAll();
// The scene a run starts in, given its options.
std::string FirstScene(const app::Options& opt);
// Called once when a run ends (e.g. to print the board for --dump-board).
void OnRunEnd(const app::Options& opt);

}  // namespace scenes
