#include "shell/ModalPause.h"

#include "engine/Audio.h"
#include "engine/World.h"

namespace shell {

void ModalPause::Begin() {
  if (active_) return;
  active_ = true;
  if (engine::World* w = engine::World::current()) {
    savedTimeScale_ = w->timeScale;
    w->timeScale = 0;
    engine::Audio::SetPaused(true);
    w->SetApplicationPaused(true);
  }
}

void ModalPause::End() {
  if (!active_) return;
  active_ = false;
  if (engine::World* w = engine::World::current()) {
    // Whatever set the time scale meanwhile (a scene change) keeps its value.
    if (w->timeScale == 0) w->timeScale = savedTimeScale_;
    engine::Audio::SetPaused(false);
    w->SetApplicationPaused(false);
  }
}

}  // namespace shell
