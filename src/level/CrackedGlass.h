#pragma once
// The cracked-screen overlay: each time it is shown it puts one of its crack
// pictures, picked at random, on its image.
#include <vector>

#include "engine/Component.h"
#include "engine/Sprite.h"

class CrackedGlass : public engine::ComponentOf<CrackedGlass> {
 public:
  std::vector<engine::SpritePtr> CrackedGlasses;
  int shown = -1;  // index of the picture on the image
  void OnEnable() override;
};
