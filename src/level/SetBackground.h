#pragma once
// The level's background picture, chosen by the level record's Background
// (PLayerInfo::BACKGROUND) when the scene starts; the list keeps only that one
// afterwards.
#include <vector>

#include "engine/Component.h"
#include "engine/Sprite.h"

class SetBackground : public engine::ComponentOf<SetBackground> {
 public:
  std::vector<engine::SpritePtr> Background;
  void Start() override;
};
