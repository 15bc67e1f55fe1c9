#include "match/GameController.h"

#include <algorithm>

#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/Grid.h"
#include "board/JewelObj.h"
#include "board/JewelSpawner.h"
#include "board/SpawnController.h"
#include "board/Supporter.h"
#include "board/Ulti.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/UI.h"
#include "level/EffectSpawner.h"
#include "level/Timer.h"
#include "match/BoardAccess.h"
#include "match/BoosterInstruction.h"
#include "match/StarMove.h"
#include "progress/PLayerInfo.h"
#include "shell/AdController.h"
#include "shell/MusicController.h"
#include "shell/NativeShare.h"
#include "shell/ShellSettings.h"
#include "shell/SoundLink.h"

namespace {

using match::CellAt;
using match::JewelAt;
using match::kMagic;
using match::kStar;
constexpr int kMaxTime = kLevelTime;

bool NameHasJewel(const engine::GameObject* obj) {
  return obj && obj->name.find("Jewel") != std::string::npos;
}

int CellX(const Jewel& j) {
  return static_cast<int>(j.JewelPosition.x);
}
int CellY(const Jewel& j) {
  return static_cast<int>(j.JewelPosition.y);
}

// An obstacle on the cell (x, y): a jewel there never joins a line.
bool HasObstacle(int x, int y) {
  CellObj* c = CellAt(x, y);
  return c && c->cell.CellEffect > 0;
}

void PlayJewelCrash() {
  SoundLink::JewelCrash();
}

void RedFlash() {
  if (EffectSpawner::effect) EffectSpawner::effect->glass();
}

void AddCombo() {
  if (EffectSpawner::effect) EffectSpawner::effect->ComboCount += 1;
}

void ShowNoSelect(bool on) {
  if (Timer::timer && Timer::timer->NoSelect) Timer::timer->NoSelect->SetActive(on);
}

// A row or column power sweeps its line, walking (x, y) by (dx, dy) from the
// edge: obstacles on it break, free jewels on it go; the power's own cell and
// the star are spared.
void SweepLine(int x, int y, int dx, int dy, int ownX, int ownY) {
  std::vector<engine::Ref<CellObj>> cells;
  JewelList jewels;
  for (; OnBoard(x, y); x += dx, y += dy) {
    if (x == ownX && y == ownY) continue;
    CellObj* c = CellAt(x, y);
    if (c && c->cell.CellEffect > 0) cells.emplace_back(c);
    JewelObj* j = JewelAt(x, y);
    if (j && j->jewel.JewelType != kStar && c && c->cell.CellEffect == kCellEffectNone)
      jewels.emplace_back(j);
  }
  for (const auto& c : cells)
    if (c) c->RemoveEffect();
  for (const auto& j : jewels)
    if (j) j->Destroy();
}

}  // namespace

const char* const GameController::kStorePrefix = shell::settings::kStoreDetailsPrefix;

void GameController::SetGameState(int state) {
#ifndef NDEBUG
  if (state != GameState) {
    static const char* const kNames[] = {"playing", "paused", "won", "lost"};
    auto name = [](int s) { return s >= 0 && s < 4 ? std::string(kNames[s]) : std::to_string(s); };
    engine::Debug::Log("Play state: " + name(GameState) + " -> " + name(state));
  }
#endif
  GameState = state;
}

JewelObj* GameController::JewelOf(engine::GameObject* obj) {
  if (!obj) return nullptr;
  return obj->GetComponent<JewelObj>();
}

// ---------------------------------------------------------------- lifecycle

void GameController::Awake() {
  action = this;
  if (MusicController::Music) MusicController::Music->resetPosition();
  SoundLink::ResetPosition();
  isWin = false;
}

void GameController::Start() {
  StartCoroutine(StartSequence());
}

void GameController::Update() {
  // The back key is read by the one rule for every screen (shell::BackKey).
  JewelSelecter();
}

void GameController::OnDestroy() {
  if (action.get() == this) action.reset();
}

bool GameController::OnMessage(std::string_view operation) {
  if (operation == "onShareTouched") {
    onShareTouched();
    return true;
  }
  if (operation == "HideFirstLevelPopup") {
    HideFirstLevelPopup();
    return true;
  }
  if (operation == "EnableMultiColor") {
    EnableMultiColor();
    return true;
  }
  if (operation == "EnableRawBooster") {
    EnableRawBooster();
    return true;
  }
  if (operation == "EnableExtraTimeBooster") {
    EnableExtraTimeBooster();
    return true;
  }
  return false;
}

// ---------------------------------------------------------- start sequence

engine::Sequence GameController::StartSequence() {
  // 1. Build the board from the chosen level's map, or the classic map.
  std::string mapName = "classic";
  if (PLayerInfo::MODE == PLayerInfo::MODE_LEVEL && PLayerInfo::MapPlayer)
    mapName = PLayerInfo::MapPlayer->Name;
  if (GribManager::cell)
    GribManager::cell->StartCoroutine(GribManager::cell->GribMapCreate(mapName));

  // 2. Let the board build and fill.
  co_await engine::WaitForSeconds(1.5);

  // 3. The combo ticker.
  if (EffectSpawner::effect)
    EffectSpawner::effect->StartCoroutine(EffectSpawner::effect->ComboTick());

  // 4. The first-level popup on levels 1 and 2 holds the countdown and the
  // board; classic mode (whose record holds the classic level) has none.
  const int level = PLayerInfo::MODE == PLayerInfo::MODE_LEVEL && PLayerInfo::MapPlayer
                        ? PLayerInfo::MapPlayer->Level
                        : 0;
  if (level == 1 || level == 2) {
    if (EffectSpawner::effect) EffectSpawner::effect->isInfoShowing = true;
    if (FirstLevelPopup) FirstLevelPopup->SetActive(true);
    ShowNoSelect(true);
    if (Timer::timer) Timer::timer->CanvasUp();
  } else {
    // an open boss popup keeps the board covered until it is closed
    ShowNoSelect(EffectSpawner::effect && EffectSpawner::effect->isInfoShowing);
  }

  // 5. The countdown.
  if (Timer::timer) Timer::timer->TimeTick(true);

  // 6. Playing, unless the first step of the countdown has already lost the
  // level (a level whose time is 0), or the player paused it before it began:
  // the pause panel is up and answers its Resume.
  if (GameState != Timer::PAUSE && (!Timer::timer || !Timer::timer->ended()))
    SetGameState(Timer::PLAYING);

  // 7. The share texts.
  subject = engine::Application::productName();
  shareText = "Play with me with new free game " + engine::Application::productName();
  Sharelink = std::string(kStorePrefix) + engine::Application::identifier();
  gameLink = "Download the game on play store at  " + Sharelink;

  // 8. The banner.
  if (AdController::controller) AdController::controller->ShowAdmobBanner();
}

void GameController::onShareTouched() {
  NativeShare::ShareWithChooser(subject, shareText, gameLink);
}

void GameController::HideFirstLevelPopup() {
  if (FirstLevelPopup) FirstLevelPopup->SetActive(false);
  if (EffectSpawner::effect) EffectSpawner::effect->isInfoShowing = false;
  if (Timer::timer) {
    Timer::timer->ResetCanvas();
    Timer::timer->ReleaseNoSelect();
  }
  // Level 1 grants the first free boosters to a player who has never armed them.
  const int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0;
  if (level == 1 && boosterInstruction) {
    boosterInstruction->UseMultiColorBooster();
    boosterInstruction->UseRawBooster();
  }
}

// ---------------------------------------------------------------- input

bool GameController::RawBoosterTap(engine::Vec2 touch) {
  if (boosterInstruction) boosterInstruction->HideInstruction();
  if (!Pointer) {
    engine::Debug::Log("Point is null");
    return false;
  }
  EnableSelector(Pointer->position());
  Selected = JewelTouchChecker(touch);
  if (!Selected || !NameHasJewel(Selected)) return false;
  JewelObj* j = JewelOf(Selected);
  if (!j) return false;
  if (j->jewel.JewelType == kMagic || j->jewel.JewelPower == ROW_LIGHTING) {
    engine::Debug::Log("Already has multicolor candy - ");
    return true;
  }
  // The tapped cell goes as the rest of the row does: a lock or ice on it
  // breaks and its jewel stays (taking the jewel would leave a locked empty
  // cell that stops the refill); a free jewel goes, unless it is the star.
  const int x = CellX(j->jewel), y = CellY(j->jewel);
  engine::Ref<CellObj> held = HasObstacle(x, y) ? CellAt(x, y) : nullptr;
  PDestroyRow(x, y);
  if (held)
    held->RemoveEffect();
  else if (j->jewel.JewelType != kStar)
    j->Destroy();
  currentBooster = BoosterType::None;
  Pointer = nullptr;
  Selected = nullptr;
  return false;
}

bool GameController::MultiColorBoosterTap(engine::Vec2 touch) {
  engine::Debug::Log("Inside booster ");
  ishold = false;
  if (boosterInstruction) boosterInstruction->HideInstruction();
  if (!Pointer) {
    engine::Debug::Log("Point is null");
    return false;
  }
  EnableSelector(Pointer->position());
  Selected = JewelTouchChecker(touch);
  if (!Selected || !NameHasJewel(Selected)) {
    engine::Debug::Log("Point is null");
    return false;
  }
  JewelObj* j = JewelOf(Selected);
  if (!j) return false;
  if (j->jewel.JewelType == kMagic || j->jewel.JewelType == kStar) {
    if (j->jewel.JewelType == kMagic) engine::Debug::Log("Already has multicolor candy - ");
    return true;
  }
  // a picture is named after its file: "art/jewels/jewel3.svg" is "jewel3"
  std::string spriteName;
  if (j->render && j->render->sprite) spriteName = j->render->sprite->path;
  spriteName = spriteName.substr(spriteName.find_last_of('/') + 1);
  spriteName = spriteName.substr(0, spriteName.rfind('.'));
  engine::Debug::Log("jewel 1 name " + spriteName);
  MultiColorBoosterReGroup(j, kMagic, MAGIC, engine::Vec3(j->jewel.JewelPosition));
  currentBooster = BoosterType::None;
  Pointer = nullptr;
  Selected = nullptr;
  engine::Debug::Log("Point is null");
  return false;
}

bool GameController::BoosterTapAt(engine::Vec2 screenPoint) {
  if (currentBooster != BoosterType::Raw && currentBooster != BoosterType::MultiColor) return false;
  if (!Pointer) Pointer = JewelTouchChecker(screenPoint);
  const bool refused = currentBooster == BoosterType::Raw ? RawBoosterTap(screenPoint)
                                                          : MultiColorBoosterTap(screenPoint);
  if (!refused && Pointer && !NameHasJewel(Pointer)) Pointer = nullptr;
  return true;
}

void GameController::JewelSelecter() {
  // A selected jewel that has left the board counts as none.
  if (JewelObj* p = JewelOf(Pointer); p && p->isLeaving) Pointer = nullptr;
  const engine::Vec2 touch{engine::Input::mouseX(), engine::Input::mouseY()};

  if (engine::Input::GetMouseButtonDown(0)) {
    ishold = true;
    if (!Pointer) Pointer = JewelTouchChecker(touch);
    if (Supporter::sp) Supporter::sp->StopSuggestionAnim();
    engine::Debug::Log("Inside  GetMouse ButtonDown");
    if (currentBooster == BoosterType::Raw) {
      if (RawBoosterTap(touch)) return;
    } else if (currentBooster == BoosterType::MultiColor) {
      if (MultiColorBoosterTap(touch)) return;
    }
    if (Pointer && !NameHasJewel(Pointer)) Pointer = nullptr;
    return;
  }

  if (engine::Input::GetMouseButton(0) && ishold) {
    if (!Pointer) return;
    EnableSelector(Pointer->position());
    // A selected jewel that has started to fall waits until it has landed
    // (the marker follows it down): its fall would carry it back to its old
    // cell on screen while the board has swapped it.
    if (JewelObj* p = JewelOf(Pointer); p && p->isMove) return;
    Selected = JewelTouchChecker(touch);
    if (!Selected || Selected == Pointer || !NameHasJewel(Selected)) {
      Selected = nullptr;
      return;
    }
    if (DistanceChecker(Pointer, Selected)) {
      RuleChecker(Pointer, Selected);
      Pointer = nullptr;
      Selected = nullptr;
      if (Selector) Selector->SetActive(false);
    } else {
      Pointer = Selected;
      Selected = nullptr;
      EnableSelector(Pointer->position());
    }
    return;
  }

  if (engine::Input::GetMouseButtonUp(0)) ishold = false;
}

engine::GameObject* GameController::JewelTouchChecker(engine::Vec2 mouseposition) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return nullptr;
  // a button or panel over the board takes the touch, not the jewel under it
  if (engine::UI::RaycastBlocked(mouseposition)) return nullptr;
  const engine::Vec3 world = cam->ScreenToWorldPoint(mouseposition);
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world.xy());
  return hit ? hit->gameObject() : nullptr;
}

void GameController::EnableSelector(engine::Vec3 pos) {
  if (!Selector) return;
  Selector->SetPosition({pos.x, pos.y, Selector->position().z});
  Selector->SetActive(true);
}

bool GameController::DistanceChecker(engine::GameObject* obj1, engine::GameObject* obj2) {
  JewelObj* a = JewelOf(obj1);
  JewelObj* b = JewelOf(obj2);
  if (!a || !b) return false;
  return engine::Vec2::Distance(a->jewel.JewelPosition, b->jewel.JewelPosition) <= 1.0f;
}

void GameController::SwapJewelPosition(engine::GameObject* jewel1, engine::GameObject* jewel2) {
  JewelObj* a = JewelOf(jewel1);
  JewelObj* b = JewelOf(jewel2);
  if (!a || !b || !JewelSpawner::spawn) return;
  std::swap(a->jewel.JewelPosition, b->jewel.JewelPosition);
  JewelSpawner::spawn->PlaceJewel(CellX(b->jewel), CellY(b->jewel), jewel2, b);
  JewelSpawner::spawn->PlaceJewel(CellX(a->jewel), CellY(a->jewel), jewel1, a);
  if (a->jewel.JewelType == kStar || b->jewel.JewelType == kStar) WinChecker();
}

// ------------------------------------------------------- swap and groups

void GameController::RuleChecker(engine::GameObject* obj1, engine::GameObject* obj2) {
  JewelObj* a = JewelOf(obj1);
  JewelObj* b = JewelOf(obj2);
  if (!a || !b || a->isLeaving || b->isLeaving) return;
  const engine::Vec2 posA = a->jewel.JewelPosition;
  const engine::Vec2 posB = b->jewel.JewelPosition;
  const int typeA = a->jewel.JewelType;
  const int typeB = b->jewel.JewelType;

  // The lines each jewel would make in the other's cell.
  JewelList listA =
      Ulti::ListPlus(a->GetCollumn(posB, typeA, nullptr), a->GetRow(posB, typeA, nullptr), a);
  JewelList listB =
      Ulti::ListPlus(b->GetCollumn(posA, typeB, nullptr), b->GetRow(posA, typeB, nullptr), b);

  const bool magic = typeA == kMagic || typeB == kMagic;
  const bool star = typeA == kStar || typeB == kStar;
  bool refuse = star && magic;
  if (listA.size() <= 2 && listB.size() <= 2 && !magic) refuse = true;
  // A jewel on an obstacle never joins a line: an obstacle holds its jewel in
  // place, so neither jewel of a swap may sit on one.
  if (HasObstacle(static_cast<int>(posA.x), static_cast<int>(posA.y)) ||
      HasObstacle(static_cast<int>(posB.x), static_cast<int>(posB.y)))
    refuse = true;
  if (refuse) {
    a->SetBackAnimation(obj2);
    b->SetBackAnimation(obj1);
    return;
  }

  Ulti::MoveTo(obj1, posB, JewelObj::DELAY);
  Ulti::MoveTo(obj2, posA, JewelObj::DELAY);
  SwapJewelPosition(obj1, obj2);
  JewelProcess(std::move(listA), std::move(listB), obj1, obj2);
}

void GameController::JewelProcess(JewelList list1, JewelList list2, engine::GameObject* obj1,
                                  engine::GameObject* obj2) {
  engine::Ref<JewelObj> a = JewelOf(obj1);
  engine::Ref<JewelObj> b = JewelOf(obj2);
  if (!a || !b) return;
  const int typeA = a->jewel.JewelType;
  const int typeB = b->jewel.JewelType;

  if (list1.size() >= 3) {
    ListProcess(std::move(list1), obj2, obj1, typeA);
  } else if (typeA == kMagic) {
    b->Destroy();
    StartCoroutine(DestroyType(typeB, obj2->position()));
    a->Destroy();
  }

  if (list2.size() >= 3) {
    ListProcess(std::move(list2), obj1, obj2, typeB);
    return;
  }
  if (typeB == kMagic) {
    a->Destroy();
    StartCoroutine(DestroyType(typeA, obj1->position()));
    b->Destroy();
  }
}

void GameController::JewelProcess(JewelList list1, engine::GameObject* obj1) {
  JewelObj* j = JewelOf(obj1);
  if (!j || list1.size() <= 2) return;
  ListProcess(std::move(list1), obj1, nullptr, j->jewel.JewelType);
}

void GameController::ListProcess(JewelList list, engine::GameObject* obj, engine::GameObject* obj1,
                                 int type) {
  JewelObj* anchor = JewelOf(obj1 ? obj1 : obj);
  if (!anchor) return;
  JewelScript = anchor;
  const engine::Vec3 pos(static_cast<float>(CellX(anchor->jewel)),
                         static_cast<float>(CellY(anchor->jewel)), 0);
  const size_t n = list.size();
  if (n <= 2) return;
  if (n == 3) {
    DestroyJewel(list);
    AddCombo();
    dropjewel();
  } else if (n == 4) {
    ReGroup(list, type, BOOM, pos);
    DestroyRandom();
    AddCombo();
    dropjewel();
  } else {
    engine::Debug::Log("multi Color Booster created ");
    ReGroup(list, kMagic, MAGIC, pos);
    AddCombo();
    DestroyRandom();
    DestroyRandom();
    dropjewel();
  }
}

void GameController::DestroyJewel(const JewelList& list) {
  PlayJewelCrash();
  RedFlash();
  for (const auto& j : list)
    if (j) j->Destroy();
}

void GameController::ReGroup(const JewelList& list, int type, int power, engine::Vec3 pos) {
  PlayJewelCrash();
  RedFlash();
  for (const auto& j : list)
    if (j) j->ReGroup(pos.xy());
  StartCoroutine(SpawnJewelPower(type, power, pos));
}

void GameController::dropjewel() {
  if (!drop) return;
  drop->DELAY = DROP_DELAY;
  drop->set_enabled(true);
}

// ---------------------------------------------------------- special jewels

engine::Sequence GameController::SpawnJewelPower(int type, int power, engine::Vec3 pos) {
  co_await engine::WaitForSeconds(0.4);
  if (!JewelSpawner::spawn) co_return;
  engine::Ref<engine::GameObject> obj = JewelSpawner::spawn->SpawnJewelPower(type, power, pos);
  co_await engine::WaitForSeconds(0.2);
  if (!obj) co_return;
  if (JewelObj* j = obj->GetComponent<JewelObj>()) {
    // A special jewel that a power has already begun to remove keeps its
    // touch area off for good; one that is falling gets it back when it has
    // landed.
    if (j->isLeaving || j->isMove) co_return;
    if (engine::Collider2D* c = j->Collider()) c->set_enabled(true);
  } else if (auto* c = obj->GetComponent<engine::Collider2D>()) {
    c->set_enabled(true);
  }
}

void GameController::PBoom(int x, int y) {
  dropjewel();
  for (int i = x - 1; i <= x + 1; ++i)
    for (int j = y - 1; j <= y + 1; ++j) {
      if (!OnBoard(i, j) || (i == x && j == y)) continue;
      JewelObj* jewel = JewelAt(i, j);
      if (jewel && jewel->jewel.JewelType != kStar) jewel->Destroy();
    }
}

void GameController::PDestroyRow(int _x, int y) {
  dropjewel();
  SoundLink::Fire();
  SweepLine(0, y, 1, 0, _x, y);
}

void GameController::PDestroyCollumn(int x, int _y) {
  dropjewel();
  SoundLink::Fire();
  SweepLine(x, 0, 0, 1, x, _y);
}

engine::Sequence GameController::DestroyType(int type, engine::Vec3 pos) {
  ShowNoSelect(true);
  dropjewel();
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      JewelObj* j = JewelAt(x, y);
      if (!j || j->jewel.JewelType != type) continue;
      if (EffectSpawner::effect) EffectSpawner::effect->MGE(pos, j->gameObject()->position());
      j->Destroy();
    }
  co_await engine::WaitForSeconds(0.2);
  // A level that was won or lost while the beams flew, or an open popup,
  // keeps the board blocked.
  if (Timer::timer) Timer::timer->ReleaseNoSelect();
}

void GameController::PDestroyType(int type, engine::Vec3 pos) {
  StartCoroutine(DestroyType(type, pos));
}

void GameController::PBonusTime() {
  StartCoroutine(TimeInc());
}

engine::Sequence GameController::TimeInc() {
  for (int i = 0; i < 22; ++i) {
    // never takes time away: with 270 s or more left (rewards, a boss
    // level's own time) the time stays as it is
    if (!Timer::timer || Timer::timer->GameTime >= kMaxTime) co_return;
    Timer::timer->GameTime += 1;
    if (Timer::timer->GameTime >= kMaxTime) {
      Timer::timer->GameTime = kMaxTime;
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void GameController::AddBonusPower() {
  for (int tries = 0; tries < 62; ++tries) {
    const int x = engine::Random::Range(0, kBoardWidth);
    const int y = engine::Random::Range(0, kBoardHeight);
    JewelObj* j = JewelAt(x, y);
    CellObj* c = CellAt(x, y);
    if (!j || !c || j->jewel.JewelType == kMagic || j->jewel.JewelPower != 0 ||
        c->cell.CellEffect != kCellEffectNone)
      continue;
    const int power = engine::Random::Range(ROW_LIGHTING, COLLUMN_LIGHTING + 1);
    j->jewel.JewelPower = power;
    if (EffectSpawner::effect) EffectSpawner::effect->ThunderRow(j->gameObject(), power);
    return;
  }
}

void GameController::DestroyRandom() {
  dropjewel();
  if (PLayerInfo::MODE != PLayerInfo::MODE_LEVEL) return;
  if (isStar) {
    if (isBossLevel) {
      engine::Debug::Log("Boss level");
      return;
    }
    // The star may already have left the board (the level is won): leave it alone.
    if (!JewelStar || JewelStar->isLeaving) return;
    const engine::Vec2 p = posUnderStar();
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    JewelObj* j = JewelAt(x, y);
    if (j && j != JewelStar.get()) {
      j->Destroy();
      if (GribManager::cell && GribManager::cell->GribCell[x][y] && EffectSpawner::effect)
        EffectSpawner::effect->Thunder(GribManager::cell->GribCell[x][y]->position());
    }
    return;
  }
  std::vector<engine::Ref<CellObj>> list = getListCellEffect();
  if (list.empty()) {
    destroynotempty();
    return;
  }
  engine::Ref<CellObj> c =
      list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  if (!c) return;
  c->RemoveEffect();
  if (c && EffectSpawner::effect) EffectSpawner::effect->Thunder(c->gameObject()->position());
}

engine::Vec2 GameController::posUnderStar() {
  if (!JewelStar) return {0, 0};
  const engine::Vec2 star = JewelStar->jewel.JewelPosition;
  const int sx = static_cast<int>(star.x), sy = static_cast<int>(star.y);
  std::vector<engine::Vec2> below;
  for (int y = 0; y < sy; ++y)
    if (JewelAt(sx, y)) below.emplace_back(static_cast<float>(sx), static_cast<float>(y));
  if (below.empty()) return star;
  return below[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(below.size())))];
}

void GameController::destroynotempty() {
  std::vector<engine::Ref<CellObj>> list = getListNotEmpty();
  if (list.empty()) return;
  engine::Ref<CellObj> c =
      list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  if (!c) return;
  const int x = static_cast<int>(c->cell.CellPosition.x);
  const int y = static_cast<int>(c->cell.CellPosition.y);
  JewelObj* j = JewelAt(x, y);
  if (!j) return;
  j->Destroy();
  if (c && EffectSpawner::effect) EffectSpawner::effect->Thunder(c->gameObject()->position());
}

std::vector<engine::Ref<CellObj>> GameController::getListNotEmpty() {
  std::vector<engine::Ref<CellObj>> list;
  for (int y = 0; y < kBoardHeight; ++y)
    for (int x = 0; x < kBoardWidth; ++x) {
      CellObj* c = CellAt(x, y);
      if (c && c->cell.CellType > 1 && JewelAt(x, y)) list.emplace_back(c);
    }
  return list;
}

// ------------------------------------------------------------------ boosters

// Once the level is won or lost the booster buttons do nothing: arming there
// would use up a booster that no tap can apply any more.
bool GameController::LevelOver() const {
  return GameState == Timer::WIN || GameState == Timer::LOST;
}

void GameController::OpenBoosterOffer(int offer) {
  // The reward offer: watch a video for the booster (or the extra time).
  if (Timer::timer) Timer::timer->ShowWatchVideoPopup(offer);
}

void GameController::ArmBooster(BoosterType type, bool& available, int offer) {
  // A booster in hand is armed for the next pick; one already used opens its offer.
  if (currentBooster != BoosterType::None || LevelOver()) return;
  if (!available) {
    OpenBoosterOffer(offer);
    return;
  }
  currentBooster = type;
  available = false;
  if (boosterInstruction) boosterInstruction->ShowInstrucion();
}

void GameController::EnableMultiColor() {
  ArmBooster(BoosterType::MultiColor, isMultiColorAvailable, 1);
}

void GameController::EnableRawBooster() {
  ArmBooster(BoosterType::Raw, isRawAvailable, 2);
}

void GameController::EnableExtraTimeBooster() {
  if (currentBooster == BoosterType::None && !LevelOver()) OpenBoosterOffer(0);
}

void GameController::MultiColorBoosterReGroup(JewelObj* item, int type, int power,
                                              engine::Vec3 pos) {
  if (!item) return;
  PlayJewelCrash();
  RedFlash();
  item->ReGroup(pos.xy());
  StartCoroutine(SpawnJewelPower(type, power, pos));
}

// ------------------------------------------------------------ star objective

void GameController::ShowStar() {
  std::vector<engine::Vec2> cells;
  for (int y = kBoardHeight - 1; y >= 0 && cells.empty(); --y)
    for (int x = 0; x < kBoardWidth; ++x)
      if (CellAt(x, y)) cells.emplace_back(static_cast<float>(x), static_cast<float>(y));
  if (cells.empty() || !JewelSpawner::spawn) return;
  JewelSpawner::spawn->SpawnStar(
      cells[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(cells.size())))]);
  SoundLink::StarIn();
  // A star placed on the lowest cell of its column never falls, so no landing
  // would ever ask for the win: ask now.
  WinChecker();
}

void GameController::WinChecker() {
  if (isBossLevel || !JewelStar) return;
  const int x = CellX(JewelStar->jewel);
  const int y = CellY(JewelStar->jewel);
  int lowest = 0;
  for (int r = 0; r < kBoardHeight; ++r)
    if (CellAt(x, r)) {
      lowest = r;
      break;
    }
  if (y != lowest) return;
  if (Timer::timer) Timer::timer->Win();
  // The star leaves the board once the win has begun.
  if (JewelSpawner::spawn && OnBoard(x, y) &&
      JewelSpawner::spawn->JewelGribScript[x][y].get() == JewelStar.get())
    JewelSpawner::spawn->VacateCell(x, y);
  JewelStar->isLeaving = true;
  engine::Destroy(JewelStar->gameObject());
}

// --------------------------------------------------------------- boss values

void GameController::SetLevelParams(int bNumber, int bossPower, int timer) {
  if (EffectSpawner::effect) EffectSpawner::effect->bossNumber = bNumber;
  bossHealth = bossPower;
  healthBarValue = 0;
  healthOnText = bossPower;
  ShowHealth();
  if (Timer::timer) Timer::timer->GameTime = timer;
}

void GameController::ReduceHealth(int health) {
  // The bar fills up to the boss's health; the number counts down to 0.
  healthBarValue = std::min(healthBarValue + health, bossHealth);
  healthOnText = std::max(0, healthOnText - health);
  ShowHealth();
  if (healthBarValue == bossHealth && !isWin) {
    if (EffectSpawner::effect) EffectSpawner::effect->BossDieAnimation();
    if (Timer::timer) Timer::timer->Win();
  }
}

void GameController::ShowHealth() {
  if (healthSlider)
    if (auto* bar = healthSlider->GetComponent<engine::Slider>()) {
      bar->minValue = 0;
      bar->maxValue = static_cast<float>(std::max(1, bossHealth));
      bar->SetValue(static_cast<float>(healthBarValue));
    }
  if (healthBarText) {
    if (auto* t = healthBarText->GetComponent<engine::Text>())
      t->text = std::to_string(healthOnText);
    if (auto* t = healthBarText->GetComponent<engine::TextMesh>())
      t->text = std::to_string(healthOnText);
  }
}
