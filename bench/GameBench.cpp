// Frames of the real game as a player runs it: level 1 in a window on the GL
// renderer (argument 0) or the software one (argument 1), the map scene's
// build frame, and a whole level headless. The window benchmarks need a
// display (under Xvfb: `xvfb-run make bench`); without one they are skipped.
//
//   BM_IdlePlayFrame      one frame of level 1 with nobody touching it (after
//                         its first 12 s): mostly a frame left as it was
//   BM_BusyCascadeFrame   the bomb cascade fixture (tests/fixtures/match), 300
//                         frames run 3 times; counters: the slowest frame
//                         (update and draw, wall time, each frame's best run),
//                         p99, median and mean after the scene's first frames
//                         (those that rasterise its pictures, a few
//                         milliseconds a frame), textures made after them;
//                         cascade_worst_ms and cascade_p99_ms from the swap
//                         (frame 110) on, without the level's opening bursts
//   BM_BossFrame          one frame of level 3 (a boss level) after 5 s, its
//                         figure animating
//   BM_MapBuildFrame      the map scene's 720 buttons built and drawn once
//   BM_WholeLevelHeadless level 1 headless without a screenshot: its popup
//                         closed, then 270 s until the time is up
//
// Time is process CPU time (the GL rasteriser works on threads of its own).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "platform/SdlPresenter.h"
#include "progress/DataLoader.h"
#include "scenes/PlaySetup.h"
#include "scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;

const char* const kDrivers[] = {"opengl", "software"};

std::string Fixture(const std::string& name) {
  return (fs::path(PELMORA_SOURCE_DIR) / "tests" / "fixtures" / "match" / name).string();
}

double Ms(Uint64 ticks) {
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

// A run of the game: its own settings folder, the scenes, a presenter.
class Game {
 public:
  // window: a real window on `driver`; otherwise headless, drawing nothing.
  bool Open(benchmark::State& state, bool window, const char* driver) {
    static bool registered = false;
    if (!registered) {
      scenes::RegisterAll();
      registered = true;
    }
    dir_ = fs::temp_directory_path() / ("pelmora_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::PlayerPrefs::Open(dir_.string());
    engine::Random::Seed(7);
    engine::Input::Reset();
    world_ = std::make_unique<engine::World>();
    if (window) {
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
      SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    }
    presenter_ = std::make_unique<platform::SdlPresenter>(!window, 540, 900);
    if (!presenter_->ok()) {
      state.SkipWithError(window ? "no window: run under a display (xvfb-run make bench)"
                                 : "no off-screen renderer");
      return false;
    }
    if (window) {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(SDL_GetRenderer(presenter_->window()), &info);
      if (std::string(info.name) != driver) {
        state.SkipWithError((std::string("no ") + driver + " renderer").c_str());
        return false;
      }
      presenter_->SetPacing(false);
      world_->onRender = [this] { presenter_->Render(*world_); };
    }
    presenter_->SetWorld(world_.get());
    return true;
  }
  ~Game() {
    world_.reset();
    presenter_.reset();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Level n as `--level n` (and `--jewels FILE`) starts it.
  void PlayLevel1(const std::string& jewels = {}) { PlayLevel(1, jewels); }
  void PlayLevel(int n, const std::string& jewels = {}) {
    scenes::NextPlaySetup().jewelsFile = jewels;
    world_->LoadSceneNow(scenes::FirstScene(std::to_string(n)));
  }
  void Script(const std::string& path) {
    std::string error;
    script_ = engine::InputScript::Load(path, &error);
  }
  void ScriptText(const std::string& text) {
    std::string error;
    script_ = engine::InputScript::Parse(text, &error);
  }
  // One frame as the executable runs it.
  void Frame() {
    int64_t frame = world_->frameCount + 1;
    engine::Input::BeginFrame();
    presenter_->PollEvents(frame, nullptr);
    if (script_) script_->Apply(frame);
    world_->Step(1.0f / 60);
    presenter_->Present();
  }
  engine::World& world() { return *world_; }
  platform::SdlPresenter& presenter() { return *presenter_; }

 private:
  fs::path dir_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<platform::SdlPresenter> presenter_;
  std::optional<engine::InputScript> script_;
};

void BM_IdlePlayFrame(benchmark::State& state) {
  const char* driver = kDrivers[state.range(0)];
  Game g;
  if (!g.Open(state, true, driver)) return;
  g.PlayLevel1();
  for (int i = 0; i < 720; ++i) g.Frame();
  int64_t drawn = g.presenter().framesDrawn();
  for (auto _ : state) g.Frame();
  state.SetLabel(driver);
  state.counters["drawn"] =
      benchmark::Counter(static_cast<double>(g.presenter().framesDrawn() - drawn) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IdlePlayFrame)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_BusyCascadeFrame(benchmark::State& state) {
  const char* driver = kDrivers[state.range(0)];
  constexpr int kFrames = 300;
  constexpr int kSwapFrame = 110;            // the fixture's drag starts here
  std::vector<double> best(kFrames + 1, 0);  // each frame's best run: without other
                                             // processes' interruptions
  double worst = 0, sum = 0;
  int64_t made = 0, total = 0, frames = 0;
  int warmFrames = 0;
  for (auto _ : state) {
    Game g;
    if (!g.Open(state, true, driver)) return;
    g.PlayLevel1(Fixture("boom_cascade.jewels"));
    g.Script(Fixture("boom_cascade.input"));
    int64_t before = 0;
    int warm = 0;
    for (int f = 1; f <= kFrames; ++f) {
      Uint64 t0 = SDL_GetPerformanceCounter();
      g.Frame();
      double ms = Ms(SDL_GetPerformanceCounter() - t0);
      // the scene's first frames rasterise its pictures
      if (!warm && !g.presenter().warming()) {
        warm = f;
        before = g.presenter().graphics().texturesMade();
      }
      if (!warm || f == warm) continue;
      double& b = best[static_cast<size_t>(f)];
      b = b == 0 ? ms : std::min(b, ms);
      worst = std::max(worst, ms);
      sum += ms;
      ++frames;
    }
    made += g.presenter().graphics().texturesMade() - before;
    total = g.presenter().graphics().texturesMade();
    warmFrames = std::max(warmFrames, warm);
  }
  std::vector<double> steady, cascade;
  for (size_t f = 0; f < best.size(); ++f) {
    if (best[f] <= 0) continue;
    steady.push_back(best[f]);
    if (static_cast<int>(f) >= kSwapFrame) cascade.push_back(best[f]);
  }
  for (auto* v : {&steady, &cascade}) {
    if (v->empty()) v->push_back(0);
    std::sort(v->begin(), v->end());
  }
  state.SetLabel(driver);
  state.counters["worst_ms"] = steady.back();  // the slowest frame (its best run)
  state.counters["p99_ms"] = steady[steady.size() * 99 / 100];
  state.counters["median_ms"] = steady[steady.size() / 2];
  state.counters["cascade_worst_ms"] = cascade.back();
  state.counters["cascade_p99_ms"] = cascade[cascade.size() * 99 / 100];
  state.counters["worst_any_run_ms"] = worst;
  state.counters["mean_ms"] = frames ? sum / static_cast<double>(frames) : 0;
  state.counters["textures_after_first_frames"] =
      static_cast<double>(made) / static_cast<double>(state.iterations());
  state.counters["textures"] = static_cast<double>(total);
  state.counters["first_frames"] = warmFrames;  // until the scene's pictures were all made
}
BENCHMARK(BM_BusyCascadeFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Level 3 is a boss level: the boss's figure moves all the time.
void BM_BossFrame(benchmark::State& state) {
  const char* driver = kDrivers[state.range(0)];
  Game g;
  if (!g.Open(state, true, driver)) return;
  g.PlayLevel(3);
  for (int i = 0; i < 300; ++i) g.Frame();
  int64_t drawn = g.presenter().framesDrawn(), partial = g.presenter().framesPartial();
  for (auto _ : state) g.Frame();
  state.SetLabel(driver);
  double n = static_cast<double>(state.iterations());
  state.counters["drawn"] = static_cast<double>(g.presenter().framesDrawn() - drawn) / n;
  state.counters["partly"] = static_cast<double>(g.presenter().framesPartial() - partial) / n;
}
BENCHMARK(BM_BossFrame)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_MapBuildFrame(benchmark::State& state) {
  Game g;
  if (!g.Open(state, true, kDrivers[0])) return;
  DataLoader::SeedIfFirstRun();
  DataLoader::LoadProgress();
  double build = 1e9, frame = 1e9;          // best runs, wall time
  double firstBuild = -1, firstFrame = -1;  // the first visit: every picture rasterised
  for (auto _ : state) {
    // the build (720 buttons) and the frame that first shows it
    Uint64 t0 = SDL_GetPerformanceCounter();
    g.world().LoadSceneNow("MapScene");
    Uint64 t1 = SDL_GetPerformanceCounter();
    g.Frame();
    Uint64 t2 = SDL_GetPerformanceCounter();
    build = std::min(build, Ms(t1 - t0));
    frame = std::min(frame, Ms(t2 - t1));
    if (firstBuild < 0) {
      firstBuild = Ms(t1 - t0);
      firstFrame = Ms(t2 - t1);
    }
    state.PauseTiming();
    g.world().LoadSceneNow("Demo");  // away again, so the next build is a fresh one
    g.Frame();
    state.ResumeTiming();
  }
  state.counters["build_ms"] = build;
  state.counters["first_frame_ms"] = frame;
  state.counters["first_visit_build_ms"] = firstBuild;
  state.counters["first_visit_frame_ms"] = firstFrame;
  state.counters["roots"] = static_cast<double>(g.world().roots().size());
}
BENCHMARK(BM_MapBuildFrame)->Iterations(5)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_WholeLevelHeadless(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Game g;
    if (!g.Open(state, false, nullptr)) return;
    g.PlayLevel1();
    g.ScriptText("100 press 270 540\n101 release 270 540\n");  // the first-level popup
    state.ResumeTiming();
    for (int f = 0; f < 100 + 270 * 60; ++f) g.Frame();  // until the time is up
  }
}
BENCHMARK(BM_WholeLevelHeadless)
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
