// The characters above the board: the boss of a boss level with its health,
// hits, attack and defeat, or the hero of an ordinary level with its match
// reaction; the boss popup and the cracked screen.
#include <algorithm>
#include <string>

#include "board/Ulti.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "level/BossIdentity.h"
#include "level/CrackedGlass.h"
#include "level/EffectSpawner.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "progress/PrefKeys.h"
#include "shell/MusicController.h"
#include "shell/SoundLink.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// An empty reference is skipped, so scene objects that were never assigned can be passed in
// freely.
void Show(const engine::Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// Without a game controller nothing counts as won, so the animation code that asks this carries
// on.
bool Won() {
  auto* gc = GameController::action.get();
  return gc && gc->isWin;
}

// A missing controller counts as playing, so a boss can still attack in a scene that has none.
bool Playing() {
  auto* gc = GameController::action.get();
  return !gc || gc->GameState == Timer::PLAYING;
}

// Every picture and text of the tree drawn at drawing order n.
void SortingOrder(GameObject* obj, int n) {
  if (!obj) return;
  for (auto* sr : obj->GetComponents<engine::SpriteRenderer>()) sr->sortingOrder = n;
  for (int i = 0; i < obj->childCount(); ++i) SortingOrder(obj->child(i), n);
}

// The reward offer is open.
bool OfferOpen() {
  return Timer::timer && Timer::timer->offerOpen();
}

// A figure this level never shows gives up its pictures, so they are not
// prepared for drawing: the renderers of its parts, and a boss's backdrops
// and face.
void LetPicturesGo(GameObject* obj) {
  // Only the sprites are dropped; the objects and renderers stay. Nothing in this code puts the
  // sprites back, so call it only for figures the level will not show.
  if (!obj) return;
  for (auto* sr : obj->GetComponents<engine::SpriteRenderer>()) sr->sprite = nullptr;
  for (int i = 0; i < obj->childCount(); ++i) LetPicturesGo(obj->child(i));
}

// A null chosen means that no boss is kept, so the tests for shared backdrops below all let the
// pictures go.
void LetBossGo(BossIdentity* id, const BossIdentity* chosen) {
  if (!id || id == chosen) return;
  LetPicturesGo(id->gameObject());
  // Two bosses may point to the same top backdrop; clearing it for the unused one would blank it
  // behind the chosen one.
  if (id->TopBackground && (!chosen || chosen->TopBackground != id->TopBackground))
    LetPicturesGo(id->TopBackground.get());
  id->backgrondSprite = nullptr;
  id->portrait = nullptr;
  // the still backdrop's own picture, when the chosen boss does not put its own there
  if (id->staticBackgroundObject && (!chosen || chosen->AnimatedBG))
    LetPicturesGo(id->staticBackgroundObject.get());
}

// The empty string stands for no figure or a skeleton not yet built, so callers can compare names
// without testing first.
std::string CurrentOn(const engine::Ref<engine::SkeletonAnimation>& skel) {
  return skel && skel->built() ? skel->state().CurrentName(0) : std::string();
}

}  // namespace

// ---------------------------------------------------------------- set-up

void EffectSpawner::CharacterSetup() {
  auto* gc = GameController::action.get();
  const bool boss = gc && gc->isBossLevel;
  if (boss) {
    bool fromRestart = false;
    if (engine::PlayerPrefs::HasKey(PrefKeys::BN.key)) {
      engine::Debug::Log("Bossnumber From Resume");
      int stored = engine::PlayerPrefs::GetInt(PrefKeys::BN.key, 0);
      // The key goes before the number is checked, so a stored boss serves one start only and a
      // bad number cannot come back at the next.
      engine::PlayerPrefs::DeleteKey(PrefKeys::BN.key);
      // a number that names no boss is ignored: the level starts as from the map
      if (stored >= 0 && stored < static_cast<int>(BossPlayers.size())) {
        bossNumber = stored;
        fromRestart = true;
      } else {
        engine::Debug::Warning("Bossnumber " + std::to_string(stored) +
                               " is not a boss; picking one");
      }
    } else {
      engine::Debug::Log("Bossnumber Fron NOT Resume");
    }
    // A resumed boss keeps its number and skips the popup; otherwise the popup opens and a boss is
    // drawn at random.
    if (!fromRestart) {
      ShowBossLevelInfo();
      bossNumber = engine::Random::Range(0, static_cast<int>(BossPlayers.size()));
    }
    Show(staticNormal1, false);
    Show(sliderObject, true);
    for (auto& hero : NormalPlayers) Show(hero, false);
    Show(NormalPlayersParent, false);
    // Every boss is hidden before the chosen one is shown, so ShowPlayer has the last word on
    // whatever they share.
    for (auto& b : BossPlayers)
      if (b)
        if (auto* id = b->GetComponent<BossIdentity>()) id->HidePlayer();
    // With an empty list no index passes this test: chosen stays null and the level runs without a
    // boss figure.
    GameObject* chosen = bossNumber >= 0 && bossNumber < static_cast<int>(BossPlayers.size())
                             ? BossPlayers[static_cast<size_t>(bossNumber)].get()
                             : nullptr;
    if (chosen) {
      currentBossIdentity = chosen->GetComponent<BossIdentity>();
      currentBossSkel = chosen->GetComponent<engine::SkeletonAnimation>();
      if (currentBossIdentity) currentBossIdentity->ShowPlayer();
      // The callback hears of each animation that starts on this boss, and StartAnimation picks
      // out the attack. It holds a plain this, so the spawner must outlive it.
      if (currentBossSkel && currentBossSkel->built())
        currentBossSkel->state().Start = [this](const engine::TrackEntry& e) { StartAnimation(e); };
      if (bossPopupName && currentBossIdentity) bossPopupName->text = currentBossIdentity->bossName;
      if (bossPopupPortrait && currentBossIdentity) {
        bossPopupPortrait->sprite = currentBossIdentity->portrait;
        // A boss without a portrait hides the popup's image instead of leaving an empty frame.
        bossPopupPortrait->gameObject()->SetActive(currentBossIdentity->portrait != nullptr);
      }
    }
    if (bossPopupHealth && gc) bossPopupHealth->text = "Health " + std::to_string(gc->bossHealth);
    // Pictures are released only now, once the boss is known, because LetBossGo has to compare
    // each boss with the chosen one.
    for (auto& hero : NormalPlayers) LetPicturesGo(hero.get());
    LetPicturesGo(staticNormal1.get());
    for (auto& b : BossPlayers)
      if (b) LetBossGo(b->GetComponent<BossIdentity>(), currentBossIdentity.get());
  } else {
    if (gc) gc->isBossLevel = false;
    for (auto& b : BossPlayers) Show(b, false);
    Show(sliderObject, false);
    for (auto& hero : NormalPlayers) Show(hero, false);
    Show(NormalPlayersParent, true);
    int a = engine::Random::Range(0, static_cast<int>(NormalPlayers.size()));
    engine::Debug::Log("one Random Player Picked up " + std::to_string(a));
    GameObject* hero = a < static_cast<int>(NormalPlayers.size())
                           ? NormalPlayers[static_cast<size_t>(a)].get()
                           : nullptr;
    if (hero) {
      // The local position is copied, so the hero lands on the marker only if both parents share
      // the same frame.
      if (position1) hero->localPosition = position1->localPosition;
      player1Skeleton = hero->GetComponent<engine::SkeletonAnimation>();
      p1Properties = hero->GetComponent<NormalPlayerProperties>();
      if (p1Properties) {
        // The skeleton's own scale is stored before ShowPlayer runs, so that call already finds it
        // in the properties.
        if (player1Skeleton && player1Skeleton->built())
          p1Properties->scale = {player1Skeleton->skeleton().scaleX,
                                 player1Skeleton->skeleton().scaleY};
        p1Properties->ShowPlayer(-1);
      } else {
        hero->SetActive(true);
      }
    }
    Show(staticNormal1, true);
    for (auto& other : NormalPlayers)
      if (other.get() != hero) LetPicturesGo(other.get());
    // no boss here: no boss, backdrop or cracked screen is shown
    for (auto& b : BossPlayers) {
      auto* id = b ? b->GetComponent<BossIdentity>() : nullptr;
      if (!id) continue;
      if (id->CrackedGlass)
        if (auto* glass = id->CrackedGlass->GetComponent<CrackedGlass>())
          glass->CrackedGlasses.clear();
      LetBossGo(id, nullptr);
    }
  }
  if (auto* music = MusicController::Music.get()) music->BG_play();
}

void EffectSpawner::ShowBossLevelInfo() {
  // While this flag is set BossAttackAnimation returns at once, so the boss does not strike behind
  // the popup.
  isInfoShowing = true;
  Show(BossLevelPopup, true);
  if (auto* timer = Timer::timer.get()) {
    Show(timer->NoSelect, true);
    timer->BossLevelCanvasUp();  // the time and the health stay in view above the popup
  }
}

void EffectSpawner::HideBossLevelInfo() {
  isInfoShowing = false;
  Show(BossLevelPopup, false);
  if (auto* timer = Timer::timer.get()) {
    timer->ReleaseNoSelect();  // unless something else still covers the board
    timer->ResetCanvas();
  }
}

// ---------------------------------------------------------------- hits and health

GameObject* EffectSpawner::HitBoss(Vec3 position) {
  GameObject* hit = Spawn(PREFAB_ENCHANT, parent.get());
  if (hit) {
    SortingOrder(hit, flyingOrder);
    Ulti::MoveTo(hit, position.xy(), {0, 4.418f}, HITBOSS_TIME, ARROW_DEPTH);
    engine::Destroy(hit, HITBOSS_TIME);
  }
  // The damage is timed apart from the picture: it lands after 1.0 s, 0.2 s before the flying hit
  // is destroyed, and it comes even if nothing was spawned.
  Invoke("HideHitEffect", HIT_DELAY);
  return hit;
}

void EffectSpawner::HideHitEffect() {
  auto* gc = GameController::action.get();
  if (!gc) return;
  // a hit that lands once the level is over (won or lost) changes nothing
  if (gc->isWin || gc->GameState == Timer::WIN || gc->GameState == Timer::LOST) return;
  gc->ReduceHealth(gc->reduceHealth);
  // isWin is read again after the health drops, so a blow that wins the level does not play the
  // ordinary hit reaction.
  if (!gc->isWin) BossGetHitAnimation();
}

// ---------------------------------------------------------------- boss animations

std::string EffectSpawner::BossAnimation() const {
  return CurrentOn(currentBossSkel);
}

std::string EffectSpawner::PlayerAnimation() const {
  return CurrentOn(player1Skeleton);
}

void EffectSpawner::BossGetHitAnimation() {
  if (Won()) return;
  // The hit plays only from idle, so it never cuts off an attack. The return to idle is scheduled
  // either way.
  if (currentBossIdentity && currentBossSkel && currentBossSkel->built() &&
      BossAnimation() == currentBossIdentity->bossIdle)
    currentBossSkel->state().SetAnimation(0, currentBossIdentity->bossHit, false);
  Invoke("BossIdleMoveMent", BOSS_IDLE_DELAY);
}

void EffectSpawner::BossIdleMoveMent() {
  if (Won()) return;
  if (!currentBossIdentity || !currentBossSkel || !currentBossSkel->built()) return;
  if (BossAnimation() != currentBossIdentity->bossIdle) {
    // Idle is queued behind the current animation, not set over it, so a hit or attack plays to
    // its end first.
    currentBossSkel->state().AddAnimation(0, currentBossIdentity->bossIdle, true, 0);
    engine::Debug::Log("Boss Idle");
  }
}

void EffectSpawner::BossAttackAnimation() {
  if (isInfoShowing || OfferOpen()) return;
  // the boss attacks only while the level is being played
  if (!Playing() || Won()) return;
  if (!currentBossIdentity || !currentBossSkel || !currentBossSkel->built()) return;
  // Setting the attack fires the Start callback, and that leads through StartAnimation to the
  // crack; nothing here starts it directly.
  if (BossAnimation() == currentBossIdentity->bossIdle)
    currentBossSkel->state().SetAnimation(0, currentBossIdentity->bossAttack, false);
}

void EffectSpawner::StartAnimation(const engine::TrackEntry& entry) {
  if (!currentBossIdentity || entry.name != currentBossIdentity->bossAttack) return;
  // The handle is kept so that BossDieAnimation can stop a crack that is still waiting.
  CrackEnum = StartCoroutine(IECrack(currentBossIdentity->BreakTime));
}

engine::Sequence EffectSpawner::IECrack(float breakTime) {
  // The wait lets the swing reach its blow. With a BreakTime of 0.5 the crack shows at 0.5 s and
  // goes at 1.3 s, after CRACK_TIME.
  co_await engine::WaitForSeconds(breakTime);
  if (Won()) co_return;  // the boss fell while it swung: no crack
  SoundLink::GlassBreak();
  if (currentBossIdentity) currentBossIdentity->ShowCrackScreen();
  // Idle is queued while the attack is still on the track, so the boss returns to it without a
  // further timer.
  BossIdleMoveMent();
  co_await engine::WaitForSeconds(CRACK_TIME);
  if (currentBossIdentity) currentBossIdentity->HideCrackScreen();
}

void EffectSpawner::BossDieAnimation() {
  // a crack under way ends with the boss
  StopCoroutine(CrackEnum);
  // The stopped coroutine no longer reaches its own HideCrackScreen, so the screen has to be
  // cleared here.
  if (currentBossIdentity) currentBossIdentity->HideCrackScreen();
  // Dizzy loops and replaces whatever is playing. A return to idle still pending does not disturb
  // it as long as isWin is set, since BossIdleMoveMent then does nothing.
  if (currentBossIdentity && currentBossSkel && currentBossSkel->built())
    currentBossSkel->state().SetAnimation(0, currentBossIdentity->bossDizzy, true);
}

// ---------------------------------------------------------------- hero

void EffectSpawner::PlayersMovement() {
  if (!p1Properties || !player1Skeleton || !player1Skeleton->built()) return;
  // Matches that come while the hero is still reacting are ignored, so quick combos neither
  // restart the movement nor pile up idle calls.
  if (PlayerAnimation() != p1Properties->idle) return;
  player1Skeleton->state().SetAnimation(0, p1Properties->matchMovement, false);
  Invoke("Player1Idle", PLAYER_IDLE_DELAY);
}

void EffectSpawner::Player1Idle() {
  if (!p1Properties || !player1Skeleton || !player1Skeleton->built()) return;
  // Queued, so a match movement longer than PLAYER_IDLE_DELAY still finishes before idle begins.
  player1Skeleton->state().AddAnimation(0, p1Properties->idle, true, 0);
}

bool EffectSpawner::CharacterMessage(std::string_view op) {
  // These strings must match the names given to Invoke; a method renamed in one place only would
  // no longer be called after its delay.
  if (op == "HideHitEffect")
    HideHitEffect();
  else if (op == "BossIdleMoveMent")
    BossIdleMoveMent();
  else if (op == "Player1Idle")
    Player1Idle();
  else if (op == "HideBossLevelInfo")
    HideBossLevelInfo();
  else if (op == "ShowBossLevelInfo")
    ShowBossLevelInfo();
  else
    return false;
  // True means the name was handled here; false leaves it to the caller.
  return true;
}
