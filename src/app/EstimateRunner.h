#pragma once
// The editor's estimate on this machine: each seed is a play of this very
// executable (`--autoplay greedy --bot-pace player`, as the level report runs
// it) in a child process with its own folder, a few at a time, so the plays
// use the other cores and the game's frames never wait for them. A child's
// arguments are fixed here: only a file we wrote and numbers reach them.
#include <memory>
#include <string>

#include "editor/Estimate.h"

namespace app {

// Plays through this executable; none where this system cannot start child
// processes.
std::unique_ptr<editor::EstimateRunner> MakeProcessEstimator(const std::string& assetsOption);
// Plays through the executable `exe` on seeds 1 to `seeds` (tests: fewer seeds).
std::unique_ptr<editor::EstimateRunner> MakeProcessEstimator(const std::string& exe,
                                                             const std::string& assetsOption,
                                                             int seeds);

}  // namespace app
