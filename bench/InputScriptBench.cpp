// One frame's share of a long input script: InputScript::Apply on a script of
// 5 million events (one every frame, a press, hold or release). Goal: the cost
// does not grow with the script (well under a microsecond a frame, where a
// scan of every event took 11 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Input.h"
#include "engine/InputScript.h"

namespace {

void BM_InputScriptApply(benchmark::State& state) {
  const int64_t events = state.range(0);
  std::string text;
  text.reserve(static_cast<size_t>(events) * 24);
  const char* kinds[] = {" press 270 450\n", " hold 300 450\n", " release 300 450\n"};
  for (int64_t f = 1; f <= events; ++f) text += std::to_string(f) + kinds[f % 3];
  std::string error;
  auto script = engine::InputScript::Parse(text, &error);
  if (!script) {
    state.SkipWithError(error.c_str());
    return;
  }
  int64_t frame = 1;
  for (auto _ : state) {
    engine::Input::BeginFrame();
    script->Apply(frame);
    frame = frame % events + 1;
  }
}
BENCHMARK(BM_InputScriptApply)->Arg(1000)->Arg(5'000'000)->Unit(benchmark::kNanosecond);

}  // namespace
