// A cell's looks, its background layers and its obstacle.
#include "board/CellObj.h"

#include "board/GribManager.h"
#include "board/JewelSpawner.h"
#include "level/EffectSpawner.h"
#include "match/GameController.h"
#include "shell/SoundLink.h"

using engine::GameObject;

// The obstacle picture sits on child 0, so a prefab must keep that child first.
GameObject* CellObj::Overlay() const {
  return gameObject()->child(0);
}

// The type here is an index into CellSprite, one below CellType. An index out of range leaves the
// base picture alone, but the obstacle picture is still refreshed.
void CellObj::SetSprite(int type) {
  auto* grib = GribManager::cell.get();
  if (grib && type >= 0 && type < static_cast<int>(grib->CellSprite.size()))
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->sprite = grib->CellSprite[type];
  setChilEffectSprite(cell.CellEffect);
}

void CellObj::setChilEffectSprite(int celleffect) {
  GameObject* overlay = Overlay();
  if (!overlay) return;
  if (celleffect >= 1) {
    auto* grib = GribManager::cell.get();
    if (grib && celleffect < static_cast<int>(grib->EffectSprite.size()))
      if (auto* r = overlay->GetComponent<engine::SpriteRenderer>())
        r->sprite = grib->EffectSprite[celleffect];
  } else {
    overlay->SetActive(false);
  }
}

void CellObj::SetSpriteEvent() {
  SetSprite(cell.CellType - 1);
}

// A cell of type 3 needs two calls: 3 to 2, then 2 to 1. Only the second lowers CellNotEmpty, and
// the return at 1 keeps a plain cell from being counted off twice.
void CellObj::CelltypeProcess() {
  if (cell.CellType <= 1) return;
  cell.CellType -= 1;
  // The record must be lowered first, since SetSpriteEvent picks the picture from it, whether
  // called by the clip or directly.
  runAnim();
  if (cell.CellType == 1) {
    if (auto* gc = GameController::action.get()) {
      gc->CellNotEmpty -= 1;
      if (gc->CellNotEmpty == 0) gc->isShowStar = true;
    }
  }
}

void CellObj::runAnim() {
  auto* anim = GetComponent<engine::Animation>();
  if (!anim) {
    SetSpriteEvent();  // a cell without its clip still shows the change
    return;
  }
  anim->set_enabled(true);
  if (!anim->Play("CellChangeSprite")) SetSpriteEvent();
}

void CellObj::RemoveEffect() {
  if (cell.CellEffect < 1) return;
  if (GameObject* overlay = Overlay()) overlay->SetActive(false);
  float x = cell.CellPosition.x, y = cell.CellPosition.y;
  auto* effect = EffectSpawner::effect.get();
  if (cell.CellEffect == kCellEffectIce) {
    if (effect) effect->IceCrash(x, y);
    SoundLink::IceCrash();
  } else if (cell.CellEffect == kCellEffectLock) {
    if (effect) effect->LockCrash(x, y);
    SoundLink::LockCrash();
  }
  // Cleared only after the branches above have read the kind, and before RuleChecker runs, so the
  // landing check meets a cell without an obstacle.
  cell.CellEffect = kCellEffectNone;
  // the jewel, free now, may complete a line with its neighbours
  if (auto* spawner = JewelSpawner::spawn.get())
    if (JewelObj* j = spawner->JewelAt(static_cast<int>(x), static_cast<int>(y))) j->RuleChecker();
}

bool CellObj::OnMessage(std::string_view operation) {
  if (operation == "SetSpriteEvent") {
    SetSpriteEvent();
    return true;
  }
  return false;
}
