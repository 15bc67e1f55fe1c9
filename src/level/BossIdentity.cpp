/*
 * Switches a boss figure on or off together with its backdrop, animated or still as AnimatedBG
 * says, and does the same for the crack overlay and its holder.
 */
#include "level/BossIdentity.h"

#include "engine/UI.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void BossIdentity::ShowPlayer() {
  gameObject()->SetActive(true);
  if (AnimatedBG) {
    Show(TopBackground, true);
    return;
  }
  // Without a still backdrop the figure is shown alone.
  if (!staticBackgroundObject) return;
  // The picture is set before the backdrop is switched on, and a SpriteRenderer is preferred over
  // an Image.
  if (auto* sr = staticBackgroundObject->GetComponent<engine::SpriteRenderer>())
    sr->sprite = backgrondSprite;
  else if (auto* img = staticBackgroundObject->GetComponent<engine::Image>())
    img->sprite = backgrondSprite;
  staticBackgroundObject->SetActive(true);
}

void BossIdentity::HidePlayer() {
  gameObject()->SetActive(false);
  Show(AnimatedBG ? TopBackground : staticBackgroundObject, false);
}

void BossIdentity::ShowCrackScreen() {
  if (!CrackedGlass) return;
  if (auto* holder = CrackedGlass->parent()) holder->SetActive(true);
  CrackedGlass->SetActive(true);
}

void BossIdentity::HideCrackScreen() {
  if (!CrackedGlass) return;
  if (auto* holder = CrackedGlass->parent()) holder->SetActive(false);
  CrackedGlass->SetActive(false);
}
