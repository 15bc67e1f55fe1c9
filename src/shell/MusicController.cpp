/*
 * Keeps one looping music source alive across scenes and switches it between menu, level and boss
 * clips. Awake settles which instance is the lasting one and prepares its source and clips; after
 * that the requests, called directly or by name through OnMessage, end in PlayClip. Muting is
 * separate from clip choice, so a switched-off player still follows the scenes.
 */
#include "shell/MusicController.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "match/GameController.h"
#include "progress/PrefKeys.h"

const std::array<std::string, 3>& MusicController::DefaultFiles() {
  static const std::array<std::string, 3> files = {
      "sounds/music_menu.ogg", "sounds/music_level.ogg", "sounds/music_boss.ogg"};
  return files;
}

void MusicController::Awake() {
  if (Music && Music.get() != this) {
    // The music of an earlier scene plays on; this copy goes.
    engine::Destroy(gameObject());
    return;
  }
  Music = this;
  originalPosition = gameObject()->position();
  // Only a root object is marked to last; under a parent, its lifetime is the parent's.
  if (!gameObject()->parent()) engine::DontDestroyOnLoad(gameObject());
  if (!audiosource) {
    audiosource = GetComponent<engine::AudioSource>();
    if (!audiosource) audiosource = gameObject()->AddComponent<engine::AudioSource>();
  }
  audiosource->loop = true;
  for (size_t i = 0; i < MusicClips.size(); ++i)
    if (!MusicClips[i]) MusicClips[i] = engine::AudioClip::Load(DefaultFiles()[i]);
  // The stored switch holds from the start, whichever screen comes first
  // (1 is off).
  if (PrefKeys::Get(PrefKeys::MUSIC) == 1) MusicOFF();
}

void MusicController::OnDestroy() {
  // A rejected copy is destroyed too, and this test keeps it from clearing the reference to the
  // player that stays.
  if (Music.get() == this) Music.reset();
}

void MusicController::PlayClip(int index) {
  // A bad index or a missing source leaves currentClip and startCount as they were.
  if (index < 0 || index >= static_cast<int>(MusicClips.size()) || !audiosource) return;
  currentClip = index;
  ++startCount;
  audiosource->clip = MusicClips[static_cast<size_t>(index)];
  audiosource->Play();
}

void MusicController::MusicON() {
  if (audiosource) audiosource->mute = false;
}
void MusicController::MusicOFF() {
  if (audiosource) audiosource->mute = true;
}

void MusicController::BG_menu() {
  PlayClip(MENU);
}

// Leaves the menu clip running if it was the last one started, whereas BG_menu starts it again
// from the beginning.
void MusicController::PlayHomeMusic() {
  if (currentClip == MENU) {
    engine::Debug::Log("current clip is main menu music");
  } else {
    engine::Debug::Log("current clip is not main menu music");
    BG_menu();
  }
}

void MusicController::BG_play() {
  // Without a play controller this picks the level music.
  BG_play(GameController::action && GameController::action->isBossLevel);
}

void MusicController::BG_play(bool isBossLevel) {
  PlayClip(isBossLevel ? BOSS : LEVEL);
}

void MusicController::resetPosition() {
  gameObject()->SetPosition(originalPosition);
}

bool MusicController::OnMessage(std::string_view operation) {
  if (operation == "MusicON")
    MusicON();
  else if (operation == "MusicOFF")
    MusicOFF();
  else if (operation == "BG_menu")
    BG_menu();
  else if (operation == "PlayHomeMusic")
    PlayHomeMusic();
  else if (operation == "BG_play")
    BG_play();
  else if (operation == "resetPosition")
    resetPosition();
  else
    return false;
  // True tells the caller the name was handled; an unknown one returned false above.
  return true;
}
