#pragma once
// The loading scene: fills its bar over 120 frames, then opens the home screen.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/UI.h"

class LoadWaiting : public engine::ComponentOf<LoadWaiting> {
 public:
  static constexpr int FRAMES = 120;
  engine::Ref<engine::Image> loadbar;

  void Awake() override;
  void Start() override;
  engine::Sequence Loading();
};
