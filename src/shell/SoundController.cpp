/*
 * Plays a fixed set of sound effects through one audio source and counts them. The named methods
 * and OnMessage all end in PlayOneShot, and one clip index links the names, files, loaded clips
 * and both counters. Awake has to run first: it claims the shared Sound reference, finds or makes
 * the source, loads the clips and applies the stored mute.
 */
#include "shell/SoundController.h"

#include "engine/World.h"
#include "progress/PrefKeys.h"

// The order must follow the Clip enum, because OnMessage and the count lookups use a name's
// position as its clip index.
const std::array<std::string_view, SoundController::CLIP_COUNT>& SoundController::ClipNames() {
  static const std::array<std::string_view, CLIP_COUNT> names = {
      "Click",  "JewelCrash", "LockCrash", "IceCrash", "Win",       "Lose",
      "StarIn", "Fire",       "Gun",       "Boom",     "GlassBreak"};
  return names;
}

// Same order as the Clip enum: Awake loads entry i into SoundClips[i].
const std::array<std::string, SoundController::CLIP_COUNT>& SoundController::DefaultFiles() {
  static const std::array<std::string, CLIP_COUNT> files = {
      "sounds/click.wav", "sounds/jewel_crash.wav", "sounds/lock_crash.wav", "sounds/ice_crash.wav",
      "sounds/win.wav",   "sounds/lose.wav",        "sounds/star_in.wav",    "sounds/fire.wav",
      "sounds/gun.wav",   "sounds/boom.wav",        "sounds/glass_break.wav"};
  return files;
}

void SoundController::Awake() {
  if (Sound && Sound.get() != this) {
    // The sound player of an earlier scene plays on; this copy goes.
    engine::Destroy(gameObject());
    // Returns before anything is set up, so Sound keeps pointing at the earlier player.
    return;
  }
  Sound = this;
  originalPosition = gameObject()->position();
  // Only a root object is kept across scenes here; a player with a parent shares that parent's
  // lifetime.
  if (!gameObject()->parent()) engine::DontDestroyOnLoad(gameObject());
  // A source assigned beforehand wins, then one already on the object, and only then is a new one
  // added. SoundOFF below needs it, since it does nothing without a source.
  if (!audiosource) {
    audiosource = GetComponent<engine::AudioSource>();
    if (!audiosource) audiosource = gameObject()->AddComponent<engine::AudioSource>();
  }
  for (size_t i = 0; i < SoundClips.size(); ++i)
    if (!SoundClips[i]) SoundClips[i] = engine::AudioClip::Load(DefaultFiles()[i]);
  // The stored switch holds from the start, whichever screen comes first
  // (1 is off).
  if (PrefKeys::Get(PrefKeys::SOUND) == 1) SoundOFF();
}

void SoundController::OnDestroy() {
  // A duplicate that Awake destroyed also comes through here, and without this check it would
  // clear the reference to the surviving player.
  if (Sound.get() == this) Sound.reset();
}

// An index outside 0 to 10 is ignored and not counted. While muted, a request raises requested_
// but not heard_, so after one muted and one unmuted click the counts for "Click" are 2 and 1.
void SoundController::PlayOneShot(int index) {
  if (index < 0 || index >= CLIP_COUNT) return;
  const auto i = static_cast<size_t>(index);
  ++requested_[i];
  if (!audiosource) return;
  if (!audiosource->mute) ++heard_[i];
  if (SoundClips[i]) audiosource->PlayOneShot(SoundClips[i]);
}

void SoundController::Click() {
  PlayOneShot(CLICK);
}
void SoundController::JewelCrash() {
  PlayOneShot(JEWEL_CRASH);
}
void SoundController::LockCrash() {
  PlayOneShot(LOCK_CRASH);
}
void SoundController::IceCrash() {
  PlayOneShot(ICE_CRASH);
}
void SoundController::Win() {
  PlayOneShot(WIN);
}
void SoundController::Lose() {
  PlayOneShot(LOSE);
}
void SoundController::StarIn() {
  PlayOneShot(STAR_IN);
}
void SoundController::Fire() {
  PlayOneShot(FIRE);
}
void SoundController::Gun() {
  PlayOneShot(GUN);
}
void SoundController::Boom() {
  PlayOneShot(BOOM);
}
void SoundController::GlassBreak() {
  PlayOneShot(GLASS_BREAK);
}

// Changes only the source's flag; the stored preference is not written here or in SoundOFF.
void SoundController::SoundON() {
  if (audiosource) audiosource->mute = false;
}
void SoundController::SoundOFF() {
  if (audiosource) audiosource->mute = true;
}

void SoundController::resetPosition() {
  gameObject()->SetPosition(originalPosition);
}

// Matches the exact clip name; an unknown name gives 0, the same as an effect that was not
// requested.
int SoundController::playCount(std::string_view name) const {
  const auto& names = ClipNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return requested_[i];
  return 0;
}

int SoundController::heardCount(std::string_view name) const {
  const auto& names = ClipNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return heard_[i];
  return 0;
}

void SoundController::ResetCounts() {
  requested_.fill(0);
  heard_.fill(0);
}

// Clip names are tried before the three control operations. True means the name was recognised,
// even if the effect was muted; an unknown name returns false.
bool SoundController::OnMessage(std::string_view operation) {
  const auto& names = ClipNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == operation) {
      PlayOneShot(static_cast<int>(i));
      return true;
    }
  if (operation == "SoundON")
    SoundON();
  else if (operation == "SoundOFF")
    SoundOFF();
  else if (operation == "resetPosition")
    resetPosition();
  else
    return false;
  return true;
}
