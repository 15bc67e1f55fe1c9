// A boss level frame with its figure animating against one without: the
// whole play scene on the headless (software, off-screen) renderer.
// Goal: the figure costs under 1 ms a frame (the difference of the two runs).
//   BM_BossLevelFrame/0|1/B  boss B, stepped and drawn, every frame drawn in full (the
//                          renderer otherwise skips unchanged frames, which
//                          would compare a drawn frame with a skipped one);
//   BM_BossLevelStep/0|1/0   stepped only: the figure's own work (tracks, pose,
//                          part transforms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "board/GribManager.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "level/EffectSpawner.h"
#include "level/Timer.h"
#include "platform/SdlPresenter.h"
#include "progress/PLayerInfo.h"
#include "progress/PrefKeys.h"
#include "scenes/PlayScene.h"

namespace {

std::string BossMap() {
  std::string m;
  for (int y = 0; y < kBoardHeight; ++y)
    for (int x = 0; x < kBoardWidth; ++x) m += x < 6 ? "1\t" : "1\n";
  return m + "500\t240\t1\n";
}

// The boss level with boss `boss`, started; the figure hidden unless `figure`.
bool BossLevel(engine::World& w, bool figure, int boss) {
  static const std::string prefs =
      (std::filesystem::temp_directory_path() / ("pelmora-bench-" + std::to_string(getpid())))
          .string();
  engine::PlayerPrefs::Open(prefs);
  engine::PlayerPrefs::SetInt(PrefKeys::BN.key, boss);  // as a restart leaves it: no popup
  engine::Random::Seed(1);
  if (!scenes::LoadPlaySceneForTest(w, BossMap(), "", PLayerInfo::MODE_LEVEL, 3)) return false;
  EffectSpawner* fx = EffectSpawner::effect.get();
  Timer::timer->GameTime = 1000000;  // a level that does not run out while measured
  if (!figure)
    for (auto& b : fx->BossPlayers) b->SetActive(false);
  return true;
}

void BM_BossLevelFrame(benchmark::State& state) {
  platform::SdlPresenter presenter(true, 540, 900);
  if (!presenter.ok()) {
    state.SkipWithError("no off-screen renderer");
    return;
  }
  engine::World w;
  if (!BossLevel(w, state.range(0) != 0, static_cast<int>(state.range(1)))) {
    state.SkipWithError("the boss level did not load");
    return;
  }
  state.SetLabel(EffectSpawner::effect->currentBossIdentity->bossName);
  // every pose of the figure's loop drawn once, as a longer game would have
  for (int i = 0; i < 240; ++i) {
    w.Step(1.0f / 60);
    presenter.Render(w);
  }
  for (auto _ : state) {
    w.Step(1.0f / 60);
    presenter.ForceRedraw();
    presenter.Render(w);
    presenter.Present();
  }
}
BENCHMARK(BM_BossLevelFrame)->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);

void BM_BossLevelStep(benchmark::State& state) {
  engine::World w;
  if (!BossLevel(w, state.range(0) != 0, static_cast<int>(state.range(1)))) {
    state.SkipWithError("the boss level did not load");
    return;
  }
  for (auto _ : state) w.Step(1.0f / 60);
}
BENCHMARK(BM_BossLevelStep)->ArgsProduct({{0, 1}, {0}})->Unit(benchmark::kMicrosecond);

}  // namespace
