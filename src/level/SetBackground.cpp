#include "level/SetBackground.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progress/PLayerInfo.h"

void SetBackground::Start() {
  if (Background.empty()) return;
  int i = PLayerInfo::BACKGROUND;
  if (i < 0 || i >= static_cast<int>(Background.size())) {
    // a record from outside the known range: the first picture rather than none
    engine::Debug::Log("Background " + std::to_string(i) + " is not a known picture; using 0");
    i = 0;
  }
  engine::SpritePtr chosen = Background[static_cast<size_t>(i)];
  if (auto* sr = gameObject()->GetComponent<engine::SpriteRenderer>()) sr->sprite = chosen;
  // the level shows no other: the rest are let go, so nothing prepares them
  Background.assign(1, chosen);
}
