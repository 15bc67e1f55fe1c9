// One libFuzzer target: PELMORA_FUZZ_TARGET names the entry it drives.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../FuzzEntries.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "scenes/Scenes.h"

namespace {

const fuzz::Target* g_target = nullptr;
std::filesystem::path g_dir;

// The store is closed before its folder is deleted. The error_code overload of remove_all keeps a
// failed removal from throwing while the process exits.
void RemoveScratch() {
  engine::PlayerPrefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The last argument 0 leaves a driver already set in the environment as it is.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Debug::SetEcho(engine::Debug::Echo::Nothing);
  g_target = fuzz::FindTarget(PELMORA_FUZZ_TARGET);
  if (!g_target) {
    std::fprintf(stderr, "no fuzz entry named %s\n", PELMORA_FUZZ_TARGET);
    std::abort();
  }
  // a memory-backed folder where there is one: some entries save often
  std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                   ? std::filesystem::path("/dev/shm")
                                   : std::filesystem::temp_directory_path();
  // The process id keeps parallel runs of the same target out of each other's store.
  g_dir = base /
          ("pelmora-fuzz-" + std::string(PELMORA_FUZZ_TARGET) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(g_dir);
  engine::PlayerPrefs::Open(g_dir.string());
  // Registered once the store is open, so a normal exit closes it and removes the folder.
  std::atexit(RemoveScratch);
  scenes::RegisterAll();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string what = g_target->run({reinterpret_cast<const char*>(data), size});
  // Aborting is how a wrong result reaches libFuzzer: it treats the signal as a crash and keeps
  // the input.
  if (!what.empty()) {
    std::fprintf(stderr, "fuzz %s: %s\n", g_target->name, what.c_str());
    std::abort();
  }
  return 0;
}
