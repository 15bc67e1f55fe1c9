#pragma once
// `pelmora --list-ui SCENE`: the names of the UI objects a script can press
// in a scene ("press ui NAME"), with where each sits and whether it shows.
#include <string>

namespace app {

// Loads `scene` headless (a play scene with the level of `level`, or level 1),
// steps it until it has settled and prints one line per button; returns the
// exit code (2 for a scene that does not exist).
int ListUi(const std::string& scene, const std::string& level);

}  // namespace app
