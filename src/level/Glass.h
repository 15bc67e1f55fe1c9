#pragma once
// The red flash overlay: its animation player plays the flash when switched
// on, and the flash's last event switches the player off again.
#include <string_view>

#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class glass : public engine::ComponentOf<glass> {
 public:
  engine::Ref<engine::Animation> amin;  // the overlay's animation player

  // Called by the flash clip when it has played.
  void DisableAnimator();

  bool OnMessage(std::string_view operation) override;
};
