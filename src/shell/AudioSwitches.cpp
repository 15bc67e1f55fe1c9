/*
 * Reads the stored music and sound switches, flips them and carries the result to the icons and
 * the players. A flip stores the new value and then runs the same helper that Apply uses, so
 * picture and player are set from one value.
 */
#include "shell/AudioSwitches.h"

#include "engine/UI.h"
#include "progress/PrefKeys.h"
#include "shell/ButtonActionController.h"
#include "shell/MusicController.h"
#include "shell/SoundLink.h"

namespace shell {

// Without a Click object the four sprites are fetched once, on the first such call, and reused.
const std::array<engine::SpritePtr, 4>& AudioSwitches::ButtonSprite() {
  if (ButtonActionController::Click) return ButtonActionController::Click->ButtonSprite;
  static const std::array<engine::SpritePtr, 4> sprites = {
      engine::Sprite::Get("art/ui/music_on.svg"), engine::Sprite::Get("art/ui/music_off.svg"),
      engine::Sprite::Get("art/ui/sound_on.svg"), engine::Sprite::Get("art/ui/sound_off.svg")};
  return sprites;
}

bool AudioSwitches::MusicOn() {
  return PrefKeys::Get(PrefKeys::MUSIC) != PrefKeys::MUTED;
}
bool AudioSwitches::SoundOn() {
  return PrefKeys::Get(PrefKeys::SOUND) != PrefKeys::MUTED;
}

namespace {
void ShowMusic(engine::Image* icon, bool on) {
  if (icon) {
    icon->sprite = AudioSwitches::ButtonSprite()[on ? 0 : 1];
    icon->alsoShows = {AudioSwitches::ButtonSprite()[on ? 1 : 0]};  // a tap swaps them
  }
  if (MusicController::Music) {
    if (on)
      MusicController::Music->MusicON();
    else
      MusicController::Music->MusicOFF();
  }
}
void ShowSound(engine::Image* icon, bool on) {
  if (icon) {
    // Sound's pair starts at index 2: on shows 2 and lists 3, off shows 3 and lists 2.
    icon->sprite = AudioSwitches::ButtonSprite()[on ? 2 : 3];
    icon->alsoShows = {AudioSwitches::ButtonSprite()[on ? 3 : 2]};
  }
  SoundLink::SetOn(on);
}
}  // namespace

void AudioSwitches::BMusic(engine::Image* icon) {
  // With MUTED stored, MusicOn() is false, so `on` is true and 0 is stored; the next flip stores
  // MUTED again.
  const bool on = !MusicOn();
  PrefKeys::Set(PrefKeys::MUSIC, on ? 0 : PrefKeys::MUTED);
  ShowMusic(icon, on);
}

void AudioSwitches::BSound(engine::Image* icon) {
  const bool on = !SoundOn();
  PrefKeys::Set(PrefKeys::SOUND, on ? 0 : PrefKeys::MUTED);
  ShowSound(icon, on);
}

void AudioSwitches::Apply(engine::Image* musicIcon, engine::Image* soundIcon) {
  ShowMusic(musicIcon, MusicOn());
  ShowSound(soundIcon, SoundOn());
}

}  // namespace shell
