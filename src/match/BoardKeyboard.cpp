#include "match/BoardKeyboard.h"

#include <optional>

#include "board/GribManager.h"
#include "board/Grid.h"
#include "board/JewelObj.h"
#include "board/Supporter.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/KeyboardFocus.h"
#include "level/Timer.h"
#include "match/GameController.h"

using engine::Input;
using engine::Key;

engine::GameObject* BoardKeyboard::JewelAt(int cx, int cy) const {
  GameController* gc = GameController::action.get();
  GribManager* grib = GribManager::cell.get();
  auto* cam = engine::Camera::main();
  if (!gc || !grib || !grib->GribParent || !cam) return nullptr;
  // through the finger's own test: what a tap on the cell would pick
  const engine::Vec3 world =
      grib->GribParent->TransformPoint({static_cast<float>(cx), static_cast<float>(cy), 0});
  // A button or panel over the cell makes the touch test fail, so a covered jewel comes back as
  // null, just like an empty cell.
  engine::GameObject* hit = gc->JewelTouchChecker(cam->WorldToScreenPoint(world));
  if (!hit || hit->name.find("Jewel") == std::string::npos) return nullptr;
  return hit;
}

void BoardKeyboard::Update() {
  GameController* gc = GameController::action.get();
  const bool playing = gc && gc->GameState == Timer::PLAYING;
  // one keyboard mark at a time: the focus ring takes over from the cursor,
  // which comes back with the next arrow once the ring is gone
  if (engine::KeyboardFocus::ringShown()) shown = false;
  if (!playing || engine::KeyboardFocus::ringShown()) {
    if (cursor) cursor->SetActive(false);
    return;
  }
  if (Input::GetMouseButtonDown(0)) {  // a finger takes over
    shown = false;
    picked.reset();
    PlaceCursor();
    return;
  }
  Key arrow;
  const bool arrowKey = engine::KeyboardFocus::ArrowDown(&arrow);
  const bool pick = Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Enter);
  if (!arrowKey && !pick) {
    PlaceCursor();
    return;
  }
  engine::KeyboardFocus::ClaimArrows();
  if (!shown) {  // the first key shows the cursor where it is
    shown = true;
    PlaceCursor();
    return;
  }
  if (pick) {
    Pick();
  } else {
    const int dx = arrow == Key::Left ? -1 : arrow == Key::Right ? 1 : 0;
    const int dy = arrow == Key::Down ? -1 : arrow == Key::Up ? 1 : 0;
    Step(dx, dy);
  }
  PlaceCursor();
}

void BoardKeyboard::Pick() {
  GameController* gc = GameController::action.get();
  engine::GameObject* j = JewelAt(x, y);
  // an armed booster takes the pick as it would a tap on the cell
  if (j && gc->currentBooster != GameController::BoosterType::None) {
    picked.reset();
    gc->BoosterTapAt(engine::Camera::main()->WorldToScreenPoint(j->position()));
    return;
  }
  if (picked && picked.get() == j) {  // picked again: let it go
    picked.reset();
    gc->Pointer = nullptr;
    if (gc->Selector) gc->Selector->SetActive(false);
    return;
  }
  if (!j) return;
  picked = j;
  gc->Pointer = j;
  gc->EnableSelector(j->position());
  if (Supporter::sp) Supporter::sp->StopSuggestionAnim();
}

void BoardKeyboard::Step(int dx, int dy) {
  const int nx = x + dx, ny = y + dy;
  if (nx < 0 || nx >= kBoardWidth || ny < 0 || ny >= kBoardHeight) return;
  GameController* gc = GameController::action.get();
  // GameController clears Pointer once its jewel is leaving the board; the arrow then just moves
  // the cursor.
  if (picked && gc->Pointer.get() == picked.get()) {
    // a picked jewel swaps with its neighbour, as a drag onto it would
    engine::GameObject* other = JewelAt(nx, ny);
    // A falling jewel keeps its pick and the cursor stays put, so the arrow can be pressed again
    // after the landing.
    if (auto* p = picked->GetComponent<JewelObj>(); p && p->isMove) return;
    if (other && gc->DistanceChecker(picked.get(), other)) {
      gc->RuleChecker(picked.get(), other);
      gc->Pointer = nullptr;
      gc->Selected = nullptr;
      if (gc->Selector) gc->Selector->SetActive(false);
    }
    picked.reset();
  }
  // The cursor moves even when the swap is refused: Right from (3, 4) gives (4, 4).
  x = nx;
  y = ny;
}

void BoardKeyboard::PlaceCursor() {
  if (!cursor) return;
  cursor->SetActive(shown);
  if (!shown) return;
  cursor->localPosition = {static_cast<float>(x), static_cast<float>(y), cursor->localPosition.z};
}
