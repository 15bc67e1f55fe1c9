/*
 * Ties the overlay and the button arrows to the booster that GameController has armed. The order
 * of calls matters: currentBooster has to be set before the overlay shows and cleared only after
 * it hides, since both steps read it to find the arrow to switch off. Arming also saves a mark
 * that ends the free grant for that booster.
 */
#include "match/BoosterInstruction.h"

#include "engine/Tween.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "progress/PrefKeys.h"

namespace {

engine::GameObject* HandObject(const engine::Ref<engine::Image>& hand) {
  return hand ? hand->gameObject() : nullptr;
}

}  // namespace

void BoosterInstruction::SetArrow(const engine::Ref<engine::GameObject>& button, bool on) {
  if (!button) return;
  if (engine::GameObject* arrow = button->child(1)) arrow->SetActive(on);
}

// ------------------------------------------------------ the first free grant

void BoosterInstruction::UseMultiColorBooster() {
  if (PrefKeys::Get(PrefKeys::MULTI_BOOSTER) != 0) return;
  if (MultiColorBooster) MultiColorBooster->SetActive(true);
  // Without this flag a press on the button would open the ad offer instead of arming the booster.
  if (GameController::action) GameController::action->isMultiColorAvailable = true;
  ShowMultiBoosterArrow();
}

void BoosterInstruction::UseRawBooster() {
  if (PrefKeys::Get(PrefKeys::RAW_BOOSTER) != 0) return;
  if (RawBooster) RawBooster->SetActive(true);
  if (GameController::action) GameController::action->isRawAvailable = true;
  ShowRawBoosterArrow();
}

void BoosterInstruction::ShowMultiBoosterArrow() {
  SetArrow(MultiColorBooster, true);
}

void BoosterInstruction::ShowRawBoosterArrow() {
  SetArrow(RawBooster, true);
}

// ------------------------------------------------------------ the overlay

void BoosterInstruction::ShowInstrucion() {
  gameObject()->SetActive(true);
  if (engine::GameObject* hand = HandObject(handImage))
    engine::Tween::ScaleLoop(hand, {scale.x, scale.y, 0}, time);
  GameController* gc = GameController::action.get();
  if (!gc) return;
  if (gc->currentBooster == GameController::BoosterType::MultiColor) {
    SetArrow(MultiColorBooster, false);
    // Saved on arming, not on use, so the free grant is spent even if the booster is never tapped
    // onto a jewel.
    PrefKeys::Set(PrefKeys::MULTI_BOOSTER, 1);
  } else if (gc->currentBooster == GameController::BoosterType::Raw) {
    SetArrow(RawBooster, false);
    PrefKeys::Set(PrefKeys::RAW_BOOSTER, 1);
  }
}

void BoosterInstruction::HideInstruction() {
  gameObject()->SetActive(false);
  // Switching the object off has cancelled the pulse through OnDisable, so this reset is not
  // overwritten and the next pulse starts from full size.
  if (engine::GameObject* hand = HandObject(handImage)) hand->localScale = {1, 1, 1};
}

void BoosterInstruction::Update() {
  // Once the level is won or lost no tap can use the booster any more.
  GameController* gc = GameController::action.get();
  if (gc && (gc->GameState == Timer::WIN || gc->GameState == Timer::LOST)) HideInstruction();
}

void BoosterInstruction::OnDisable() {
  // Done before the controller check, so the hand stops even when there is no GameController.
  if (engine::GameObject* hand = HandObject(handImage)) engine::Tween::Cancel(hand);
  GameController* gc = GameController::action.get();
  if (!gc) return;
  if (gc->currentBooster == GameController::BoosterType::MultiColor)
    SetArrow(MultiColorBooster, false);
  else if (gc->currentBooster == GameController::BoosterType::Raw)
    SetArrow(RawBooster, false);
}
