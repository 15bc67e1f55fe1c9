// A jewel's movement and looks: the fall target, the landing bounce, appear,
// disappear, the spring-back of a refused swap and the idle hint.
#include "board/JewelObj.h"

#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/JewelSpawner.h"
#include "board/Supporter.h"
#include "board/Ulti.h"
#include "match/GameController.h"

using engine::GameObject;

engine::Animation* JewelObj::PictureAnimation() const {
  GameObject* picture = gameObject()->child(0);
  return picture ? picture->GetComponent<engine::Animation>() : nullptr;
}

engine::Collider2D* JewelObj::Collider() const {
  return gameObject()->GetComponent<engine::Collider2D>();
}

// Looks for the lowest empty cell of the column that can be reached, records it in the board
// arrays and the jewel's own record, and only then starts the visible fall. An occupied cell does
// not end the search, so the method relies on Drop working from the bottom row up.
void JewelObj::getNewPosition() {
  auto* grib = GribManager::cell.get();
  auto* spawner = JewelSpawner::spawn.get();
  if (!grib || !spawner) return;
  int x = static_cast<int>(jewel.JewelPosition.x);
  int y = static_cast<int>(jewel.JewelPosition.y);
  if (!OnBoard(x, y)) return;
  int target = y;
  // With the jewel at y 5, rows 4 and 2 empty, a hole at 3 and settled jewels at 1 and 0, target
  // goes from 5 to 4, skips 3 and ends at 2.
  for (int r = y - 1; r >= 0; --r) {
    if (grib->Map[x][r] == 0) continue;  // holes are fallen through
    CellObj* c = grib->CellAt(x, r);
    if (c && c->cell.CellEffect == kCellEffectLock) break;  // no jewel falls past a lock
    if (!spawner->JewelGribScript[x][r]) target = r;
  }
  // only clear our own entry: the position may already hold the jewel that took our place
  if (spawner->JewelGribScript[x][y].get() == this) spawner->VacateCell(x, y);
  // Record and arrays take the target before the object has moved, so the next jewel of the same
  // pass sees this cell as taken.
  jewel.JewelPosition = {static_cast<float>(x), static_cast<float>(target)};
  spawner->PlaceJewel(x, target, gameObject(), this);
  if (target != y)
    StartCoroutine(Ulti::IEDrop(gameObject(), jewel.JewelPosition, GameController::DROP_SPEED));
  ResetRenderer();
}

// Stays still outside play and while isNomove is set. A controller or Supporter that does not
// exist does not block the bounce.
void JewelObj::Bounce() {
  auto* gc = GameController::action.get();
  auto* sp = Supporter::sp.get();
  if (gc && gc->GameState != kStatePlaying) return;
  if (sp && sp->isNomove) return;
  if (auto* anim = PictureAnimation()) {
    anim->set_enabled(true);
    anim->Play("bounce");
  }
}

void JewelObj::JewelEnable() {
  if (auto* anim = PictureAnimation()) {
    anim->set_enabled(true);
    anim->Play("Enable");
  }
}

void JewelObj::JewelDisable() {
  if (auto* anim = PictureAnimation()) {
    anim->set_enabled(true);
    anim->Play("Disable");
  }
}

void JewelObj::ResetRenderer() {
  GameObject* picture = gameObject()->child(0);
  if (!picture) return;
  picture->localPosition = {0, 0, 0};
  picture->localEulerAngles = {0, 0, 0};
}

// Picks the clip by where the partner lies. From (2, 3), a partner at (2, 4) shares x and lies
// higher, giving "MoveBack_Up"; a partner at (1, 3) gives "MoveBack_Left".
void JewelObj::SetBackAnimation(GameObject* Obj) {
  if (auto* sp = Supporter::sp.get(); sp && sp->isNomove) return;
  if (!Obj) return;
  auto* other = Obj->GetComponent<JewelObj>();
  if (!other) return;
  float ox = other->jewel.JewelPosition.x, oy = other->jewel.JewelPosition.y;
  float x = jewel.JewelPosition.x, y = jewel.JewelPosition.y;
  auto* anim = PictureAnimation();
  if (!anim) return;
  anim->set_enabled(true);
  if (ox == x)
    anim->Play(y < oy ? "MoveBack_Up" : "MoveBack_Down");
  else
    anim->Play(x < ox ? "MoveBack_Right" : "MoveBack_Left");
}

void JewelObj::JewelSuggesttion() {
  if (auto* anim = PictureAnimation()) {
    anim->set_enabled(true);
    anim->Play("Suggesttion");
  }
}

void JewelObj::JewelStopSuggesttion() {
  auto* anim = PictureAnimation();
  // Only a running hint is stopped, so a bounce or another clip on the same component plays on.
  if (!anim || !anim->IsPlaying("Suggesttion")) return;
  anim->Stop("Suggesttion");
  anim->set_enabled(false);
  // A hint stopped halfway may leave the picture shifted or turned.
  ResetRenderer();
}

// Runs after the frame's movement. At local y 8.75 the alpha is (9 - 8.75) / 0.5 = 0.5; at 9 and
// above it is 0.
void JewelObj::LateUpdate() {
  if (!render) return;
  float y = gameObject()->localPosition.y;
  if (y > SHOW_BELOW) {
    // fade in over the last half unit above the top edge
    render->color.a = engine::Clamp01((SHOW_BELOW + 0.5f - y) / 0.5f);
    hiddenAbove_ = true;
  } else if (hiddenAbove_) {
    // Full alpha is written once, on the first frame back at or below the edge. After that the
    // alpha is left alone, so other code can change it.
    render->color.a = 1;
    hiddenAbove_ = false;
  }
}

bool JewelObj::OnMessage(std::string_view operation) {
  if (operation == "ResetRenderer") {
    ResetRenderer();
    return true;
  }
  return false;
}
