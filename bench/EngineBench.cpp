#include <benchmark/benchmark.h>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/World.h"

namespace {

class Waiter : public engine::ComponentOf<Waiter> {
 public:
  engine::Sequence Loop() {
    for (;;) co_await engine::NextFrame();
  }
  void Start() override { StartCoroutine(Loop()); }
};

// One frame of a world the size of a busy play scene: 300 objects, each with a
// component and a running sequence.
void BM_WorldStep(benchmark::State& state) {
  engine::World w;
  for (int i = 0; i < 300; ++i) w.CreateObject("obj")->AddComponent<Waiter>();
  for (auto _ : state) w.Step(1.0f / 60);
}
BENCHMARK(BM_WorldStep);

}  // namespace
