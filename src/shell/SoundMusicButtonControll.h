#pragma once
// The switches and the rate prompt of a screen: the music and sound buttons
// show and apply the stored switches when the screen starts; two seconds
// later the rate prompt asks for a rating when the last won level is a
// multiple of rateEvery and the player has not rated yet.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

class SoundMusicButtonControll : public engine::ComponentOf<SoundMusicButtonControll> {
 public:
  // Seconds from the screen's start to the rate prompt.
  static constexpr float RATE_DELAY = 2;

  engine::Ref<engine::Image> Sound, Music;
  std::string RateUrl;       // this game's store page, set when the component starts
  std::string MoreGamesUrl;  // the maker's other games
  engine::Ref<engine::GameObject> RateUsMenu;
  int rateEvery = 2;  // 0 or less: never ask
  int CompletedLevel = 0;

  SoundMusicButtonControll();

  void SetButtonState();
  void ShowRateUsMenu();
  void HideRateUsMenu();
  void BRatee();
  void BMore();
  void BMusic();
  void BSound();

  void Start() override;
  bool OnMessage(std::string_view operation) override;
};
