#pragma once
// The editor's estimate on this machine: each seed is a play of this very
// executable (`--autoplay greedy --bot-pace player`, as the level report runs
// it) in a child process with its own folder, a few at a time, so the plays
// use the other cores and the game's frames never wait for them. A child's
// arguments are fixed here: only a file we wrote and numbers reach them.
#include <memory>

#include "editor/Estimate.h"

namespace app {

// None where this system cannot start child processes.
std::unique_ptr<editor::EstimateRunner> MakeProcessEstimator(const std::string& assetsOption);

}  // namespace app
