#include "level/SetBackground.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progress/PLayerInfo.h"

void SetBackground::Start() {
  if (Background.empty()) return;
  int i = PLayerInfo::BACKGROUND;
  if (i < 0 || i >= static_cast<int>(Background.size())) {
    // a record from outside the known range: the first picture rather than none
    engine::Debug::Warning("Background " + std::to_string(i) + " is not a known picture; using 0");
    i = 0;
  }
  if (auto* sr = gameObject()->GetComponent<engine::SpriteRenderer>())
    sr->sprite = Background[static_cast<size_t>(i)];
  // the others are not shown in this scene: no need to keep (and rasterise) them
  Background = {Background[static_cast<size_t>(i)]};
}
