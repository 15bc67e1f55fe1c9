#include "scenes/Lasting.h"

#include "engine/World.h"
#include "shell/ButtonActionController.h"
#include "shell/MusicController.h"
#include "shell/SoundController.h"

namespace scenes {

void AddLastingObjects(engine::World& w) {
  if (!ButtonActionController::Click)
    w.CreateObject("ButtonActionController")->AddComponent<ButtonActionController>();
  if (!SoundController::Sound) w.CreateObject("Sound")->AddComponent<SoundController>();
  if (!MusicController::Music) w.CreateObject("Music")->AddComponent<MusicController>();
}

}  // namespace scenes
