#pragma once
// Press and release on world touch areas. Put one on the camera: a pointer
// press over a touch area (and not taken by a UI element that blocks the
// world) sends "OnMouseDown" to the area's object; the release that follows
// sends "OnMouseUp" to that same object, wherever the pointer is by then.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {

class TouchAreaInput : public ComponentOf<TouchAreaInput> {
 public:
  void Update() override;
  GameObject* pressed() const { return pressed_.get(); }

 private:
  Ref<GameObject> pressed_;
};

}  // namespace engine
