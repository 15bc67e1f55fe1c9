#include "shell/LoadWaiting.h"

#include "engine/World.h"
#include "shell/ScreenAdaptation.h"

void LoadWaiting::Awake() {
  TallScreen::Apply(nullptr, /*log=*/true);
}

void LoadWaiting::Start() {
  StartCoroutine(Loading());
}

engine::Sequence LoadWaiting::Loading() {
  // Frame k shows k/120 of the bar (set from the count, so it ends at exactly 1).
  for (int k = 1; k <= FRAMES; ++k) {
    if (loadbar) loadbar->fillAmount = static_cast<float>(k) / FRAMES;
    co_await engine::EndOfFrame();
  }
  engine::World::Current().LoadScene("HomeScene");
}
