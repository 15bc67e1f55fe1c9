#pragma once
// The sound-effect player: one object named "Sound" that lasts across scenes.
// Every effect plays its clip once, as a one-shot, so effects overlap freely.
// The sound switch mutes and unmutes the player.
#include <array>
#include <string>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class SoundController : public engine::ComponentOf<SoundController> {
 public:
  // The lasting sound player (the first one made; a later copy destroys itself).
  static inline engine::Ref<SoundController> Sound;

  // Clip indices of SoundClips.
  enum Clip : int {
    CLICK = 0,
    JEWEL_CRASH = 1,
    LOCK_CRASH = 2,
    ICE_CRASH = 3,
    WIN = 4,
    LOSE = 5,
    STAR_IN = 6,
    FIRE = 7,
    GUN = 8,
    BOOM = 9,
    GLASS_BREAK = 10,
    CLIP_COUNT = 11
  };
  // The operation names, by clip index ("Click", "JewelCrash", …).
  static const std::array<std::string_view, CLIP_COUNT>& ClipNames();

  // The sound files of the clips, relative to the assets folder.
  static const std::array<std::string, CLIP_COUNT>& DefaultFiles();

  // The clips, by index; those left unset are loaded from DefaultFiles() when
  // the player is created.
  std::array<engine::AudioClipPtr, CLIP_COUNT> SoundClips;
  // The source the effects play through (made on the player's object if unset).
  engine::Ref<engine::AudioSource> audiosource;
  engine::Vec3 originalPosition{0, 0, 0};

  void Click();
  void JewelCrash();
  void LockCrash();
  void IceCrash();
  void Win();
  void Lose();
  void StarIn();
  void Fire();
  void Gun();
  void Boom();
  void GlassBreak();

  void SoundON();
  void SoundOFF();
  void resetPosition();

  bool muted() const { return audiosource && audiosource->mute; }

  // Plays clip `index` once as a one-shot (silent while muted; every request is counted).
  void PlayOneShot(int index);

  // How often the effect `name` ("LockCrash", …) was asked for / actually heard
  // since the counters were last reset (tests, the debug overlay).
  int playCount(std::string_view name) const;
  int heardCount(std::string_view name) const;
  void ResetCounts();

  void Awake() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view operation) override;

 private:
  std::array<int, CLIP_COUNT> requested_{};
  std::array<int, CLIP_COUNT> heard_{};
};
