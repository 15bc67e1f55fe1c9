#pragma once
// The star's intro: a glow that flies to the board's origin, then follows the
// star down to its cell and reveals it; the star pops in, and at the end of
// that animation the star instruction popup opens over a frozen game.
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

class StarMove : public engine::ComponentOf<StarMove> {
  friend class StarReveal;

 public:
  // Targets in the board's frame (the effect and the jewels share the jewel
  // layer); -1 means no target.
  float X = -1;
  float Y = -1;
  bool actived = false;  // the effect follows the star
  engine::Ref<engine::GameObject> Instruction;
  engine::Ref<engine::GameObject> NoSelect;
  engine::SequenceHandle instructionRoutin;

  static constexpr float SPEED_X = 6;  // board units a second
  static constexpr float SPEED_Y = 8;
  static constexpr float SNAP = 0.15f;  // closer than this, the effect jumps to its target

  void Start() override;
  void Update() override;
  void MoveToX(float x);
  void MoveToY(float y);
  // End of the star's reveal animation: opens the instruction popup.
  void FinishAnim();
  // The star picture's clip that pops it in; its end calls FinishAnim.
  static constexpr const char* REVEAL_CLIP = "StarReveal";
  // The popup's close button.
  void closeInstruction();
  bool OnMessage(std::string_view operation) override;

  // Closes the instruction popup whether or not the intro is still there (the
  // effect is gone once the star is revealed): the game plays on when the
  // popup had paused it, and an open popup is always hidden.
  static void CloseInstructionPopup();
  static bool InstructionOpen();

 private:
  engine::Sequence Intro();
  static void OpenInstruction(const engine::Ref<engine::GameObject>& instruction,
                              const engine::Ref<engine::GameObject>& noSelect);
};

// On the revealed star's picture (the intro is gone by then): takes the end
// of the reveal animation to the instruction popup.
class StarReveal : public engine::ComponentOf<StarReveal> {
 public:
  engine::Ref<engine::GameObject> Instruction;
  engine::Ref<engine::GameObject> NoSelect;
  bool OnMessage(std::string_view operation) override;
};
