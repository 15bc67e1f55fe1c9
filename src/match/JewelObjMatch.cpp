// The jewel's own part of the match engine: the line search from one jewel,
// the landing check, the removal and merge sequences and the powers.
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/Grid.h"
#include "board/JewelObj.h"
#include "board/JewelSpawner.h"
#include "board/SpawnController.h"
#include "board/Supporter.h"
#include "board/Ulti.h"
#include "engine/World.h"
#include "level/EffectSpawner.h"
#include "match/BoardAccess.h"
#include "match/GameController.h"

namespace {

using match::CellAt;
using match::JewelAt;
using match::kStar;

// The jewel at (x, y) if it may join a line of colour `type`: same colour and
// no obstacle on its cell. Otherwise none, which ends a scan.
JewelObj* LineMember(int x, int y, int type) {
  // An empty cell, or one without a CellObj, also ends the scan, so callers need no bounds or null
  // checks of their own here.
  JewelObj* j = JewelAt(x, y);
  if (!j || j->jewel.JewelType != type) return nullptr;
  CellObj* c = CellAt(x, y);
  if (!c || c->cell.CellEffect != kCellEffectNone) return nullptr;
  return j;
}

}  // namespace

// ------------------------------------------------------------- line search

JewelList JewelObj::GetLeft(engine::Vec2 Pos, int type) {
  JewelList list;
  const int px = static_cast<int>(Pos.x), py = static_cast<int>(Pos.y);
  const int jx = static_cast<int>(jewel.JewelPosition.x);
  for (int x = px - 1; x >= 0; --x) {
    // Pos need not be the jewel's own cell. When it is another one, the jewel's present cell ends
    // the scan, so the jewel is not counted as its own neighbour: from column 6, a jewel now
    // standing in column 4 lets the scan look at column 5 only.
    if (x == jx) break;
    JewelObj* j = LineMember(x, py, type);
    if (!j) break;
    list.emplace_back(j);
  }
  return list;
}

JewelList JewelObj::GetRight(engine::Vec2 Pos, int type) {
  JewelList list;
  const int px = static_cast<int>(Pos.x), py = static_cast<int>(Pos.y);
  const int jx = static_cast<int>(jewel.JewelPosition.x);
  for (int x = px + 1; x < kBoardWidth; ++x) {
    if (x == jx) break;
    JewelObj* j = LineMember(x, py, type);
    if (!j) break;
    list.emplace_back(j);
  }
  return list;
}

// Up is towards larger y. Like the other three scans, it leaves out the cell at Pos and lists the
// members nearest first.
JewelList JewelObj::GetTop(engine::Vec2 Pos, int type) {
  JewelList list;
  const int px = static_cast<int>(Pos.x), py = static_cast<int>(Pos.y);
  const int jy = static_cast<int>(jewel.JewelPosition.y);
  for (int y = py + 1; y < kBoardHeight; ++y) {
    if (y == jy) break;
    JewelObj* j = LineMember(px, y, type);
    if (!j) break;
    list.emplace_back(j);
  }
  return list;
}

JewelList JewelObj::GetBot(engine::Vec2 Pos, int type) {
  JewelList list;
  const int px = static_cast<int>(Pos.x), py = static_cast<int>(Pos.y);
  const int jy = static_cast<int>(jewel.JewelPosition.y);
  for (int y = py - 1; y >= 0; --y) {
    if (y == jy) break;
    JewelObj* j = LineMember(px, y, type);
    if (!j) break;
    list.emplace_back(j);
  }
  return list;
}

JewelList JewelObj::GetRow(engine::Vec2 Pos, int type, JewelObj* bonus) {
  JewelList l = GetLeft(Pos, type);
  JewelList r = GetRight(Pos, type);
  // The two lists hold neighbours only, so two of them stand for a line of three. One on each side
  // is enough (1 + 1), while a single neighbour gives an empty list.
  if (l.size() + r.size() < 2) return {};
  return Ulti::ListPlus(l, r, bonus);
}

JewelList JewelObj::GetCollumn(engine::Vec2 Pos, int type, JewelObj* bonus) {
  JewelList t = GetTop(Pos, type);
  JewelList b = GetBot(Pos, type);
  if (t.size() + b.size() < 2) return {};
  return Ulti::ListPlus(t, b, bonus);
}

JewelList JewelObj::getList() {
  // Rows and columns are judged apart: one neighbour to the left and one above make no line. The
  // jewel itself is handed in only at the outer join, not in both halves, so two row neighbours
  // and two column neighbours come to five with it.
  const engine::Vec2 p = jewel.JewelPosition;
  return Ulti::ListPlus(GetRow(p, jewel.JewelType, nullptr),
                        GetCollumn(p, jewel.JewelType, nullptr), this);
}

int JewelObj::getListcount() {
  return static_cast<int>(getList().size());
}

// ----------------------------------------------------------- landing check

void JewelObj::RuleChecker() {
  // The star takes no part in lines; its landing only asks whether the level is won.
  if (isLeaving || !GameController::action) return;
  if (jewel.JewelType == kStar) {
    GameController::action->WinChecker();
    return;
  }
  // A jewel that came to rest on an obstacle does not join a line.
  if (CellObj* c =
          CellAt(static_cast<int>(jewel.JewelPosition.x), static_cast<int>(jewel.JewelPosition.y));
      c && c->cell.CellEffect > 0)
    return;
  JewelList list = getList();
  if (list.size() >= 3) listProcess(std::move(list));
}

void JewelObj::listProcess(JewelList list) {
  // Looks for the member with the largest group of its own, since the landed jewel may see only
  // part of the shape. If it ends a row of three whose far end also tops a column of three, it
  // counts 3 but the corner counts 5, and the corner's list is the one cleared. A tie keeps the
  // earlier member.
  if (!GameController::action) return;
  JewelObj* bestMember = nullptr;
  int bestCount = -1;
  for (const auto& m : list) {
    if (!m) continue;
    const int n = m->getListcount();
    if (n > bestCount) {
      bestCount = n;
      bestMember = m.get();
    }
  }
  if (!bestMember) return;
  Checked = true;
  // The group comes from the best member, but the object passed along is still the jewel that
  // landed.
  GameController::action->JewelProcess(bestMember->getList(), gameObject());
}

// ------------------------------------------------------------------ removal

void JewelObj::Destroy() {
  // The flag lets a jewel leave only once, whether through here or through ReGroup. The cell is
  // vacated before the sequence starts, so the grid no longer holds this jewel during the
  // removal's waits.
  if (isLeaving) return;
  isLeaving = true;
  RemoveFromList(static_cast<int>(jewel.JewelPosition.x), static_cast<int>(jewel.JewelPosition.y));
  StartCoroutine(_Destroy());
}

void JewelObj::RemoveFromList(int x, int y) {
  if (JewelSpawner::spawn && OnBoard(x, y)) {
    const auto& script = JewelSpawner::spawn->JewelGribScript[x][y];
    // Only this jewel's own entry: a cell that already holds another jewel keeps it.
    if (script.get() == this || !script) JewelSpawner::spawn->VacateCell(x, y);
  }
  // Done even when the cell was left to another jewel or the position is off the board, because
  // this jewel is leaving in either case.
  if (engine::Collider2D* c = Collider()) c->set_enabled(false);
}

void JewelObj::ReGroup(engine::Vec2 pos) {
  // Sets the same flag as Destroy, which is why the sequence awaits _Destroy directly: a call to
  // Destroy would return at once.
  if (isLeaving) return;
  isLeaving = true;
  StartCoroutine(_ReGroup(pos));
}

engine::Sequence JewelObj::_ReGroup(engine::Vec2 pos) {
  RemoveFromList(static_cast<int>(jewel.JewelPosition.x), static_cast<int>(jewel.JewelPosition.y));
  co_await engine::WaitForSeconds(0.185);
  // The move gets the same DELAY that _Destroy waits before the power and the crash piece.
  Ulti::MoveTo(gameObject(), pos, DELAY);
  // The removal runs on inside this sequence, so the merged jewels' powers go
  // off before the special jewel is placed in the same frame.
  co_await _Destroy();
}

engine::Sequence JewelObj::_Destroy() {
  // Expects isLeaving to be set and the cell vacated already, as both Destroy and _ReGroup do.
  const int x = static_cast<int>(jewel.JewelPosition.x);
  const int y = static_cast<int>(jewel.JewelPosition.y);
  // 1. Peel the cell's background layer and break the neighbours' obstacles.
  if (CellObj* c = CellAt(x, y)) c->CelltypeProcess();
  if (GameController::action) GameController::action->CellRemoveEffect(x, y);
  co_await engine::WaitForSeconds(DELAY);

  // 2. The power, the drop wait and the crash piece.
  if (jewel.JewelPower >= 1) PowerProcess(jewel.JewelPower);
  if (GameController::action && GameController::action->drop)
    GameController::action->drop->DELAY = GameController::DROP_DELAY;
  JewelCrash();
  co_await engine::EndOfFrame();

  // 3. The score.
  if (EffectSpawner::effect) EffectSpawner::effect->ScoreInc(gameObject()->position());
  co_await engine::EndOfFrame();

  // 4. The combo window.
  if (EffectSpawner::effect) EffectSpawner::effect->ContinueCombo();
  co_await engine::EndOfFrame();

  // 5. Gone.
  if (Supporter::sp) Supporter::sp->RefreshTime();
  // Ends whatever else runs on this jewel. No wait may be put between this and the deletion, or
  // the sequence might not come back to finish it.
  StopAllCoroutines();
  engine::Destroy(gameObject());
}

void JewelObj::JewelCrash() {
  if (!EffectSpawner::effect) return;
  const int x = static_cast<int>(jewel.JewelPosition.x);
  const int y = static_cast<int>(jewel.JewelPosition.y);
  if (!OnBoard(x, y)) return;
  // The piece is picked by the jewel's cell but placed at the object's position, and the two
  // differ for a merged jewel that has moved to its meeting point.
  engine::GameObject* crash = EffectSpawner::effect->JewelCrashArray[x][y].get();
  if (!crash) return;
  const engine::Vec3 p = gameObject()->position();
  crash->SetPosition({p.x, p.y, EffectSpawner::CRASH_DEPTH});
  // Switching off first restarts a piece that is still active from an earlier removal in this
  // cell; switching on alone would change nothing.
  crash->SetActive(false);
  crash->SetActive(true);
}

// ------------------------------------------------------------------- powers

void JewelObj::PowerProcess(int power) {
  // The cell tells the controller what to clear, while the world position is used only for the
  // effects.
  GameController* gc = GameController::action.get();
  if (!gc) return;
  const int x = static_cast<int>(jewel.JewelPosition.x);
  const int y = static_cast<int>(jewel.JewelPosition.y);
  const engine::Vec3 p = gameObject()->position();
  switch (power) {
    case GameController::BOOM:
      gc->PBoom(x, y);
      if (EffectSpawner::effect) EffectSpawner::effect->boom(p);
      break;
    case GameController::ROW_LIGHTING:
      if (EffectSpawner::effect) EffectSpawner::effect->FireArrow(p, false);
      gc->PDestroyRow(x, y);
      break;
    case GameController::COLLUMN_LIGHTING:
      if (EffectSpawner::effect) EffectSpawner::effect->FireArrow(p, true);
      gc->PDestroyCollumn(x, y);
      break;
    case GameController::TIME:
      gc->PBonusTime();
      break;
    // MAGIC (8) ends up here too: _Destroy passes on any power from 1 up, but this one has no
    // action of its own on removal.
    default:
      break;
  }
}
