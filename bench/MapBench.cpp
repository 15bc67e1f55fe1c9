// The map screen's busiest frame: the one in which all 720 level buttons are
// made from their template, given their records and looks, and drawn for the
// first time on the headless (software, off-screen) renderer. Goal: under
// 4 ms. The scene is loaded again for every iteration; only the build frame
// is timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "platform/SdlPresenter.h"
#include "progress/CameraMovement.h"
#include "progress/DataLoader.h"
#include "scenes/Scenes.h"

namespace {

bool Built() {
  auto* d = DataLoader::Data.get();
  return d && !d->listmap.empty() && d->listmap.back();
}

// Argument 1: drawn on the off-screen renderer (the goal), on a first run (the
// level 1 popup opens over the dimmed map); 2: drawn, a level won before (no
// popup); 0: the build alone.
void BM_MapButtonsBuildFrame(benchmark::State& state) {
  platform::SdlPresenter presenter(true, 540, 900);
  if (!presenter.ok()) {
    state.SkipWithError("no off-screen renderer");
    return;
  }
  const auto dir = std::filesystem::temp_directory_path() / "pelmora-map-bench";
  std::filesystem::remove_all(dir);
  engine::PlayerPrefs::Open(dir.string());
  scenes::RegisterAll();
  if (state.range(0) == 2) {
    DataLoader::SeedIfFirstRun();
    engine::PlayerPrefs::SetInt("LevelComplete", 1);
  }
  engine::World w;
  if (state.range(0)) w.onRender = [&] { presenter.Render(w); };
  // how many frames the scene runs before its build frame (the loader's two waits)
  CameraMovement::StarPointMoveIndex = -1;
  w.LoadSceneNow("MapScene");
  int before = 0;
  for (; before < 300; ++before) {
    w.Step(1.0f / 60);
    presenter.Present();
    if (Built()) break;
  }
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.LoadSceneNow("MapScene");
    for (int i = 0; i < before; ++i) {
      w.Step(1.0f / 60);
      presenter.Present();
    }
    state.ResumeTiming();
    while (!Built() && frames < 1000) {  // exactly one frame: the build frame
      w.Step(1.0f / 60);
      presenter.Present();
      ++frames;
    }
  }
  state.counters["timed frames per build"] =
      benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MapButtonsBuildFrame)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace
