#pragma once
// Keyboard use of the UI: Tab (or an arrow when nothing else takes the
// arrows) shows a focus ring on a button; Tab moves it to the next button in
// reading order, an arrow to the nearest button that way, and Enter or Space
// presses it. Only buttons that could be tapped are taken: interactable, on
// the window and not covered by anything that takes touches. A pointer press
// hides the ring. One lasting object carries it for every screen.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/UI.h"

namespace engine {

class KeyboardFocus : public ComponentOf<KeyboardFocus> {
 public:
  static inline Ref<KeyboardFocus> current;
  // A game element that takes the arrow keys this frame (a board cursor)
  // writes the frame number here; the ring then leaves the arrows alone.
  static inline int64_t arrowsClaimedFrame = -1;
  static bool ringShown() { return current && current->shown; }
  static void ClaimArrows();

  bool shown = false;
  Ref<Button> focused;
  Ref<RectTransform> ring;  // drawn around the focused button

  // The buttons a tap could press now, in reading order (rows, then left to right).
  static std::vector<Button*> Candidates();
  static bool IsArrow(Key k) {
    return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down;
  }
  // The arrow pressed this frame, if any.
  static bool ArrowDown(Key* out);

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void Place();
};

}  // namespace engine
