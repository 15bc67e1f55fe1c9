#pragma once
// The reward offer popup: a rewarded video for extra time (offer 0), the
// multi-colour booster (1) or the row booster (2).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

class WatchAdBooster : public engine::ComponentOf<WatchAdBooster> {
 public:
  int whichBoosterType = 4;  // 0 extra time, 1 multi-colour, 2 row, 4 nothing offered
  engine::Ref<engine::Image> boosterLogo;
  engine::Ref<engine::Text> MainText, TimeText, DescriptionText;
  engine::SpritePtr timeBooster, rawBooster, multicolorBooster;

  void SetBoosterRewardType(int type);
  // The watch button: asks the ad layer for a video for the offer.
  void StartPlayingAd();
};
