// The move finder, the idle hint and its timer.
#include "board/Supporter.h"

#include "board/GribManager.h"
#include "board/JewelSpawner.h"
#include "board/Ulti.h"
#include "engine/Time.h"
#include "level/EffectSpawner.h"
#include "match/GameController.h"

using engine::Vec2;

void Supporter::Awake() {
  sp = this;
}

// An older instance destroyed after a newer one has registered itself must not clear the newer
// one's entry.
void Supporter::OnDestroy() {
  if (sp.get() == this) sp = nullptr;
}

void Supporter::Update() {
  auto* gc = GameController::action.get();
  int state = gc ? gc->GameState : kStatePlaying;
  // a remainder below a ten-thousandth of a second is float noise, not time
  if (SP_DELAY > 1e-4f && state == 0 && !isNomove) {
    // The countdown stands still while isNomove is set or the state is not 0, so the wait resumes
    // where it stopped.
    SP_DELAY -= engine::Time::deltaTime();
    return;
  }
  if (isNomove || state != 0) return;
  // Restarted before the search, so the next hint comes one HINT_REPEAT later. Searching again
  // here makes the hint fit the board as it is now.
  SP_DELAY = HINT_REPEAT;
  isNoMoreMove();
  PlaySuggestionAnim();
}

// Scans column by column from (0, 0) and stops at the first jewel with a partner. The old pair is
// emptied first, so after a failed search PlaySuggestionAnim finds nothing to play.
bool Supporter::isNoMoreMove() {
  StopSuggestionAnim();
  AvaiableMove = {};
  AvaiableObj = {};
  auto* spawner = JewelSpawner::spawn.get();
  auto* grib = GribManager::cell.get();
  if (spawner && grib) {
    for (int x = 0; x < kBoardWidth; ++x)
      for (int y = 0; y < kBoardHeight; ++y) {
        JewelObj* j = spawner->JewelAt(x, y);
        CellObj* c = grib->CellAt(x, y);
        // A jewel in a cell with an effect cannot start a swap; getListPos applies the same rule
        // to the target cell.
        if (!j || !c || c->cell.CellEffect != kCellEffectNone) continue;
        obj = j;
        JewelObj* partner = MoveChecker(x, y, j);
        if (!partner) continue;
        AvaiableMove[0] = j->jewel.JewelPosition;
        AvaiableObj[0] = spawner->JewelAt(static_cast<int>(AvaiableMove[0].x),
                                          static_cast<int>(AvaiableMove[0].y));
        AvaiableMove[1] = partner->jewel.JewelPosition;
        AvaiableObj[1] = spawner->JewelAt(static_cast<int>(AvaiableMove[1].x),
                                          static_cast<int>(AvaiableMove[1].y));
        isNomove = false;
        return true;
      }
  }
  // This also halts the timer in Update until a later search finds a move.
  isNomove = true;
  return false;
}

// The result is a copy of vtmplist, so a caller's loop is not disturbed when a later call refills
// the member.
std::vector<Vec2> Supporter::getListPos(int x, int y) {
  vtmplist.clear();
  auto* grib = GribManager::cell.get();
  if (!grib) return vtmplist;
  const int d[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};  // above, below, right, left
  for (auto& o : d) {
    int px = x + o[0], py = y + o[1];
    CellObj* c = grib->CellAt(px, py);
    if (c && c->cell.CellEffect == kCellEffectNone)
      vtmplist.emplace_back(static_cast<float>(px), static_cast<float>(py));
  }
  return vtmplist;
}

// Tries o in each open neighbouring cell and returns the jewel it would change places with.
JewelObj* Supporter::MoveChecker(int x, int y, JewelObj* o) {
  auto* spawner = JewelSpawner::spawn.get();
  if (!spawner || !o) return nullptr;
  for (Vec2 p : getListPos(x, y)) {
    JewelObj* at = spawner->JewelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    if (at && at->jewel.JewelType == kJewelMultiColour)
      return at;  // a swap with a multi-colour jewel is always a move
    // The joined list counts o itself: two jewels from the column search and none from the row
    // give 2 + 1 + 0 = 3, enough for a line.
    JewelList line = Ulti::ListPlus(o->GetCollumn(p, o->jewel.JewelType, nullptr),
                                    o->GetRow(p, o->jewel.JewelType, nullptr), o);
    if (line.size() >= 3) return at;  // none when p is empty: the search for o ends
  }
  return nullptr;
}

void Supporter::RefreshTime() {
  SP_DELAY = HINT_REPEAT;
}

void Supporter::PlaySuggestionAnim() {
  // A hint needs both halves of the swap, so half a pair plays nothing.
  if (!AvaiableObj[0] || !AvaiableObj[1]) return;
  AvaiableObj[0]->JewelSuggesttion();
  AvaiableObj[1]->JewelSuggesttion();
  auto* gc = GameController::action.get();
  if (gc && gc->isBossLevel)
    if (auto* effect = EffectSpawner::effect.get()) effect->BossAttackAnimation();
}

void Supporter::StopSuggestionAnim() {
  for (auto& j : AvaiableObj)
    if (j) j->JewelStopSuggesttion();
}
