#include "shell/ModalPause.h"

#include "engine/Audio.h"
#include "engine/World.h"

namespace shell {

void ModalPause::Begin() {
  if (active_) return;
  active_ = true;
  if (engine::World* w = engine::World::current()) {
    w->HoldTime();
    engine::Audio::SetPaused(true);
    w->SetApplicationPaused(true);
  }
}

void ModalPause::End() {
  if (!active_) return;
  active_ = false;
  if (engine::World* w = engine::World::current()) {
    // The time scale the game asked for meanwhile (a pause, a scene change) is
    // the one it gets back.
    w->ReleaseTime();
    engine::Audio::SetPaused(false);
    w->SetApplicationPaused(false);
  }
}

}  // namespace shell
