#pragma once
// The entry points of the fuzz targets. libFuzzer drives them with generated
// inputs (`make fuzz`); the corpus replay test feeds them the committed corpus
// under tests/fuzz/corpus/NAME/, so a crash that was fixed stays fixed.
//
// Each entry returns "" when the input was handled soundly, else what went
// wrong (a broken round trip, a board out of step with its scene). Memory and
// undefined-behaviour faults are the sanitizers' to report.
#include <string>
#include <string_view>

namespace fuzz {

struct Target {
  const char* name;
  std::string (*run)(std::string_view input);
};

// Every entry expects an open preference store in a scratch folder and the
// scenes registered (scenes::RegisterAll).
// map, jewels, script, progress, prefs, scene
const Target* Targets();
int TargetCount();
const Target* FindTarget(std::string_view name);

// The whole-scene input: the map, a line "%%", the jewel layout, a line "%%",
// the input script (missing parts are empty).
constexpr const char* kSceneSeparator = "\n%%\n";

}  // namespace fuzz
