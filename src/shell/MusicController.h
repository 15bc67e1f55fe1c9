#pragma once
// The music player: one object named "Music" that lasts across scenes. Menu
// music runs on from the home screen to the map and back without a restart;
// the play scene picks the level or the boss music.
#include <array>
#include <string>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class MusicController : public engine::ComponentOf<MusicController> {
 public:
  // The lasting music player (the first one made; a later copy destroys itself).
  static inline engine::Ref<MusicController> Music;

  static constexpr int MENU = 0, LEVEL = 1, BOSS = 2;

  // The music files, relative to the assets folder: menu, level, boss level.
  static const std::array<std::string, 3>& DefaultFiles();

  // The clips (menu, level, boss level); unset ones are loaded from
  // DefaultFiles() when the player is created.
  std::array<engine::AudioClipPtr, 3> MusicClips;
  // The looping source the music plays through (made on the object if unset).
  engine::Ref<engine::AudioSource> audiosource;
  engine::Vec3 originalPosition{0, 0, 0};
  int currentClip = -1;  // the clip on the player (index into MusicClips), -1 none
  int startCount = 0;    // how often a clip was started from the beginning

  bool muted() const { return audiosource && audiosource->mute; }

  void MusicON();
  void MusicOFF();
  void BG_menu();
  void PlayHomeMusic();
  // The level music, or the boss music in a boss level (of the play controller).
  void BG_play();
  void BG_play(bool isBossLevel);
  void resetPosition();

  void Awake() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view operation) override;

 private:
  void PlayClip(int index);
};
