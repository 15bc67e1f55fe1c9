/*
 * An empty CrackedGlasses leaves shown and the sprite as they were; otherwise the pick goes to an
 * Image, or to a SpriteRenderer when there is none.
 */
#include "level/CrackedGlass.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/UI.h"

void CrackedGlass::OnEnable() {
  if (CrackedGlasses.empty()) return;
  shown = engine::Random::Range(0, static_cast<int>(CrackedGlasses.size()));
  const engine::SpritePtr& pic = CrackedGlasses[static_cast<size_t>(shown)];
  if (auto* img = gameObject()->GetComponent<engine::Image>())
    img->sprite = pic;
  else if (auto* sr = gameObject()->GetComponent<engine::SpriteRenderer>())
    sr->sprite = pic;
}
