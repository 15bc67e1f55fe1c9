// One frame of a busy play scene on the headless (software, off-screen)
// renderer: 200 jewel sprites on the play background and 30 texts (20 on a
// canvas, 10 text meshes in the world); 18 of the jewels are turned and 15
// faded, as effects do. Goal: 2 ms or less a frame (argument 7).
// Arguments pick parts of the scene to see where the time goes: 1 the
// background alone, 2 the jewels, 4 the texts, 0 nothing (the bare frame),
// 10 the jewels and texts with nothing turned or faded.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/SdlPresenter.h"

namespace {

using namespace engine;

void BuildBusyScene(World& w, int parts = 7) {
  auto* cam = w.CreateObject("Main Camera");
  cam->localPosition = {0, 0, -10};
  cam->AddComponent<Camera>();
  if (parts & 1) {
    auto* bg = w.CreateObject("Background");
    bg->localPosition = {0, 0, 10};
    auto* bgr = bg->AddComponent<SpriteRenderer>();
    bgr->sprite = Sprite::Get("art/ui/background_play.svg", 6, 10);
    bgr->sortingOrder = -10;
  }
  for (int i = 0; i < ((parts & 2) ? 199 : 0); ++i) {  // with the background: 200 sprites
    auto* j = w.CreateObject("Jewel");
    j->localPosition = {-2.7f + static_cast<float>(i % 7) * 0.8f + (i / 63) * 0.1f,
                        -3.6f + static_cast<float>((i / 7) % 9) * 0.8f, -1};
    auto* sr = j->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Get("art/jewels/jewel" + std::to_string(i % 7) + ".svg", 0.74f, 0.74f);
    if (i % 11 == 0 && !(parts & 8)) j->localEulerAngles.z = 15;  // a few turned, as an effect does
    if (i % 13 == 0 && !(parts & 8)) sr->color.a = 0.6f;
  }
  auto* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < ((parts & 4) ? 20 : 0); ++i) {
    auto* t = w.CreateObject("Text", canvas);
    t->AddComponent<RectTransform>()->Set(
        RectTransform::Anchor::TopLeft, {10.0f + (i % 4) * 115, -10.0f - (i / 4) * 40}, {110, 36});
    auto* tx = t->AddComponent<Text>();
    tx->text = i == 0 ? "Score 12345" : "x" + std::to_string(i * 7);
    tx->fontSize = 24;
    tx->shadowColor = {0, 0, 0, 0.5f};
  }
  for (int i = 0; i < ((parts & 4) ? 10 : 0); ++i) {
    auto* m = w.CreateObject("Level");
    m->localPosition = {-2.5f + i * 0.55f, 4.2f, -2};
    auto* tm = m->AddComponent<TextMesh>();
    tm->text = std::to_string(100 + i);
    tm->characterSize = 0.4f;
  }
}

void BM_RenderBusyFrame(benchmark::State& state) {
  platform::SdlPresenter presenter(true, 540, 900);
  if (!presenter.ok()) {
    state.SkipWithError("no off-screen renderer");
    return;
  }
  World w;
  BuildBusyScene(w, static_cast<int>(state.range(0)));
  w.Step(1.0f / 60);
  presenter.Render(w);  // first frame rasterises every picture and text
  for (auto _ : state) {
    presenter.Render(w);
    presenter.Present();
  }
  state.counters["sprites"] = 200;
  state.counters["texts"] = 30;
}
// 7: the whole frame; 1 background, 2 jewels, 4 texts alone
BENCHMARK(BM_RenderBusyFrame)
    ->Arg(7)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
