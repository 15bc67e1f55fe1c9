// The drop-and-refill pass and the no-move check after it.
#include "board/SpawnController.h"

#include <algorithm>
#include <array>

#include "board/GribManager.h"
#include "board/JewelSpawner.h"
#include "board/Supporter.h"
#include "board/Ulti.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "level/EffectSpawner.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "progress/PLayerInfo.h"

// Counts DELAY down, starts one pass and switches the component off, so each enabling gives a
// single pass. DELAY is not refilled here: enabled again without a new value, the component starts
// a pass on its next update.
void SpawnController::Update() {
  DELAY -= engine::Time::deltaTime();
  if (DELAY <= 0) {
    StartCoroutine(DropAndSpawn());
    set_enabled(false);
  }
}

// The order matters: Drop settles the target cells in the arrays, and Spawn then fills what is
// still empty. Bonus powers and the star follow once the refill jewels have their cells.
engine::Sequence SpawnController::DropAndSpawn() {
  Drop();
  co_await engine::EndOfFrame();
  Spawn();
  BonusPower();
  ShowStar();
}

void SpawnController::Drop() {
  auto* spawner = JewelSpawner::spawn.get();
  auto* grib = GribManager::cell.get();
  if (!spawner || !grib) return;
  // Rows go from the bottom up so that lower jewels give up their cells first. With row 0 empty
  // and jewels at 1 and 2, the lower one takes 0 and the upper one then takes 1; in the other
  // order the upper one would pick 0 and pass its neighbour.
  for (int y = 0; y < kBoardHeight; ++y)
    for (int x = 0; x < kBoardWidth; ++x) {
      JewelObj* j = spawner->JewelAt(x, y);
      if (!j) continue;
      CellObj* c = grib->CellAt(x, y);
      if (c && c->cell.CellEffect == kCellEffectLock) continue;  // a locked jewel never falls
      j->getNewPosition();
    }
}

void SpawnController::Spawn() {
  auto* spawner = JewelSpawner::spawn.get();
  auto* grib = GribManager::cell.get();
  if (!spawner || !grib) return;
  auto* gc = GameController::action.get();
  std::array<int, kBoardWidth> counter{};
  for (int x = 0; x < kBoardWidth; ++x) {
    // Refill starts one row above the highest lock, since no jewel can fall past it. A lock at y 3
    // gives start 4, and empty cells from row 3 down stay empty.
    int start = 0;
    for (int y = 0; y < kBoardHeight; ++y)
      if (CellObj* c = grib->CellAt(x, y); c && c->cell.CellEffect == kCellEffectLock)
        start = y + 1;
    // new jewels come in above any jewel of the column still on its way in
    // from an earlier pass, so that none is drawn over another
    float height = REFILL_HEIGHT;
    for (int y = 0; y < kBoardHeight; ++y)
      if (JewelObj* j = spawner->JewelAt(x, y))
        height = std::max(height, j->gameObject()->localPosition.y + 1);
    for (int y = start; y < kBoardHeight; ++y) {
      // Outside play no jewel is made, but the move check at the end of the pass is still started.
      if (gc && gc->GameState != kStatePlaying) continue;
      if (!grib->CellAt(x, y) || spawner->JewelAt(x, y)) continue;
      engine::GameObject* obj = spawner->JewelInstantiate(x, y);
      if (!obj) continue;
      JewelObj* j = obj->GetComponent<JewelObj>();
      // The draw must exceed the constant, so a higher TIME_JEWEL_CHANCE makes jewels of power 4
      // rarer.
      if (PLayerInfo::MODE == PLayerInfo::MODE_LEVEL &&
          engine::Random::value() > TIME_JEWEL_CHANCE) {
        if (j) j->jewel.JewelPower = 4;
        if (auto* effect = EffectSpawner::effect.get()) effect->Clock(obj);
      }
      // Stacks the column's new jewels one unit apart. For empty cells 6, 7 and 8 they start at
      // height, height + 1 and height + 2, so they fall in order without overlapping.
      obj->localPosition = {obj->localPosition.x, height + static_cast<float>(counter[x]), 0};
      counter[x] += 1;
      StartCoroutine(Ulti::IEDrop(obj, {static_cast<float>(x), static_cast<float>(y)},
                                  GameController::DROP_SPEED));
      if (j && j->render) j->render->set_enabled(true);
    }
  }
  StartCoroutine(checkNomoremove());
}

void SpawnController::BonusPower() {
  auto* gc = GameController::action.get();
  if (!gc || !gc->isAddPower) return;
  gc->AddBonusPower();
  gc->isAddPower = false;
}

void SpawnController::ShowStar() {
  auto* gc = GameController::action.get();
  if (!gc || !gc->isShowStar) return;
  gc->isShowStar = false;
  gc->ShowStar();
  gc->isStar = true;
}

// Waits first, then acts only if no move is left and the level is still running. Level mode
// reshuffles the board; in other modes having no move loses the game.
engine::Sequence SpawnController::checkNomoremove() {
  co_await engine::WaitForSeconds(MOVE_CHECK_DELAY);
  auto* sp = Supporter::sp.get();
  if (!sp || sp->isNoMoreMove()) co_return;
  // a level already won or lost keeps its ending: no reshuffle, no second loss
  if (LevelOver()) co_return;
  auto* t = Timer::timer.get();
  if (t && t->NoSelect) t->NoSelect->SetActive(true);
  if (PLayerInfo::MODE == PLayerInfo::MODE_LEVEL)
    StartCoroutine(ReSpawnGrib());
  else if (t)
    t->Lost();
}

engine::Sequence SpawnController::ReSpawnGrib() {
  if (auto* t = Timer::timer.get(); t && t->Nomove) t->Nomove->SetActive(true);
  // The star is left out because EnableAllJewel does not bring it back after the reshuffle.
  if (auto* spawner = JewelSpawner::spawn.get())
    for (int x = 0; x < kBoardWidth; ++x)
      for (int y = 0; y < kBoardHeight; ++y)
        if (JewelObj* j = spawner->JewelAt(x, y); j && j->jewel.JewelType != kJewelStar)
          j->JewelDisable();
  co_await engine::WaitForSeconds(0.7);
  if (LevelOver()) {
    // the level ended meanwhile: its own sequence dims the board
    if (auto* t = Timer::timer.get(); t && t->Nomove) t->Nomove->SetActive(false);
    co_return;
  }
  // Respawn takes over from here: it switches Nomove off again and, unless the level has ended,
  // releases the input blocker set by checkNomoremove.
  if (auto* spawner = JewelSpawner::spawn.get()) StartCoroutine(spawner->Respawn());
}

// Without a GameController the level counts as still running.
bool SpawnController::LevelOver() {
  auto* gc = GameController::action.get();
  return gc && (gc->GameState == Timer::WIN || gc->GameState == Timer::LOST);
}
