/*
 * Pairs a press with its release through pressed_, which keeps the object that was hit.
 */
#include "engine/TouchAreas.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/UI.h"

namespace engine {

void TouchAreaInput::Update() {
  if (Input::GetMouseButtonDown(0)) {
    pressed_.reset();
    if (Collider2D* c = UI::OverlapPointer(GetComponent<Camera>())) {
      pressed_ = c->gameObject();
      c->gameObject()->SendMessage("OnMouseDown");
    }
  }
  if (Input::GetMouseButtonUp(0)) {
    // Cleared before the message goes out, so the handler already finds nothing pressed.
    Ref<GameObject> target = pressed_;
    pressed_.reset();
    if (target) target->SendMessage("OnMouseUp");
  }
}

}  // namespace engine
