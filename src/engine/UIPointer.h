#pragma once
// The UI's pointer handling between frames (UI::ProcessInput), kept by each
// world: a new world starts with nothing pressed, whatever ran before it.
#include <cstdint>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Selectable;
class ScrollView;

struct UIPointerState {
  Ref<Selectable> press;
  Ref<ScrollView> scroll;
  Vec2 pressPoint{0, 0};
  bool cancelled = false;  // the press became a drag
  int64_t lastFrame = -1;  // the frame whose pointer was handled
};

}  // namespace engine
