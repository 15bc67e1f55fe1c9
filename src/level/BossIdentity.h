#pragma once
// A boss figure's identity: the names of its animations, when its attack
// cracks the screen, the crack overlay and the backdrop it brings.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

class BossIdentity : public engine::ComponentOf<BossIdentity> {
 public:
  std::string bossIdle = "idle";      // looped
  std::string bossHit = "hit";        // once
  std::string bossAttack = "attack";  // once
  std::string bossDizzy = "dizzy";    // looped, the defeat
  // Seconds from the start of the attack animation to the screen crack.
  float BreakTime = 0.6f;
  // The crack overlay; its parent is the overlay's holder.
  engine::Ref<engine::GameObject> CrackedGlass;
  bool AnimatedBG = true;
  engine::Ref<engine::GameObject> TopBackground;           // the animated backdrop
  engine::Ref<engine::GameObject> staticBackgroundObject;  // the still backdrop
  engine::SpritePtr backgrondSprite;                       // its picture for this boss
  std::string bossName;                                    // shown in the boss popup
  engine::SpritePtr portrait;                              // the boss's face in the popup

  // Shows the figure and its backdrop; hides them.
  void ShowPlayer();
  void HidePlayer();
  // Shows the overlay's holder, then the overlay; hides both.
  void ShowCrackScreen();
  void HideCrackScreen();
};
