#pragma once
// The booster instruction: the overlay with a pulsing hand that is shown
// while an armed booster waits for its tap, the first free boosters of level
// 1, and the attention arrows of the two booster buttons.
//
// The component sits on the overlay object itself: showing the overlay
// switches that object on, hiding it switches it off, and switching it off
// (for whatever reason) stops the hand's pulse and takes the armed booster's
// arrow away.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/UI.h"

class BoosterInstruction : public engine::ComponentOf<BoosterInstruction> {
 public:
  // --- fields, in declaration order ---
  engine::Ref<engine::Image> handImage;       // the pointing hand of the overlay
  engine::Ref<engine::Text> instructionText;  // the overlay's text, set by the scene
  float time = 1;                             // seconds of one pulse of the hand
  engine::Vec2 scale{0.3f, 0.3f};             // the hand's scale at the end of a pulse
  // The booster buttons; the second child of each is its attention arrow.
  engine::Ref<engine::GameObject> MultiColorBooster;
  engine::Ref<engine::GameObject> RawBooster;

  // The first free boosters, granted on level 1 to a player who has never
  // armed them.
  void UseMultiColorBooster();
  void UseRawBooster();
  // Show a button's arrow: that booster is ready to use.
  void ShowMultiBoosterArrow();
  void ShowRawBoosterArrow();
  // Show and hide the overlay.
  void ShowInstrucion();
  void HideInstruction();

  // A level that has ended takes the overlay away.
  void Update() override;
  // The overlay was hidden.
  void OnDisable() override;

 private:
  static void SetArrow(const engine::Ref<engine::GameObject>& button, bool on);
};
