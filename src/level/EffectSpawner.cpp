/*
 * Makes the play scene's visual effects by copying templates, and keeps the score labels, the
 * combo countdown and the energy bar. Awake publishes the object as effect and hooks the label
 * callback; OnDestroy takes both back. A scored jewel enters at ScoreInc, which adds the points,
 * feeds the energy through BonusEffect in level mode, and shows the points and the new total.
 * ComboTick and IEEnergyInc are sequences that make one pass per frame, sharing ComboCountdown and
 * EnergyStack with the plain methods that top them up.
 */
#include "level/EffectSpawner.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/GribManager.h"
#include "board/Grid.h"
#include "board/Ulti.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "progress/PLayerInfo.h"
#include "shell/MusicController.h"
#include "shell/SoundLink.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Every picture and text of the tree drawn at drawing order n.
void SetSortingOrder(GameObject* obj, int n) {
  // A null object ends the recursion, so callers can pass a missing child or copy.
  if (!obj) return;
  for (auto* sr : obj->GetComponents<engine::SpriteRenderer>()) sr->sortingOrder = n;
  for (auto* tm : obj->GetComponents<engine::TextMesh>()) tm->sortingOrder = n;
  for (int i = 0; i < obj->childCount(); ++i) SetSortingOrder(obj->child(i), n);
}

// World position of the board cell (x, y); none when the board has no cell there.
bool CellWorldPosition(int x, int y, Vec3& out) {
  // OnBoard must pass before the casts to size_t, since a negative index would turn into a huge
  // one. On false, out is left untouched.
  if (!GribManager::cell || !OnBoard(x, y)) return false;
  GameObject* c = GribManager::cell->GribCell[static_cast<size_t>(x)][static_cast<size_t>(y)].get();
  if (!c) return false;
  out = c->position();
  return true;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void EffectSpawner::Awake() {
  effect = this;
  for (auto& column : JewelCrashArray)
    for (auto& piece : column) piece.reset();
  // The play information shows the level, the best score and the score here
  // when the play scene starts.
  PLayerInfo::ShowScoreLabels = [](int level, int best, int score) {
    // The callback captures nothing and looks effect up at each call, so it serves whichever
    // spawner is current and does nothing when there is none.
    if (!effect) return;
    effect->SetLevel(level);
    effect->SetBest(best);
    effect->SetScore(score);
  };
}

void EffectSpawner::Start() {
  // The star counter sits near the top left corner: the mirror image of the
  // point at 92 % of the width and 84 % of the height.
  engine::Camera* cam = engine::Camera::main();
  Vec3 w = cam ? cam->ViewportToWorldPoint({0.92f, 0.84f}) : Vec3{0, 0, 0};
  engine::Debug::Log("ScreenToViewportPoint pos " + engine::ToString(w));
  // Flipping the sign of x mirrors the point about world x = 0: a corner at x 2.5 puts the counter
  // at -2.5. Without a camera the counter goes to the origin.
  if (starsDestPos) starsDestPos->SetPosition({-w.x, w.y, 0});
  StartCoroutine(IECharacterSetup());
}

engine::Sequence EffectSpawner::IECharacterSetup() {
  // The characters follow the level file, which the board build reads when
  // the play controller starts: wait for the end of the first frame.
  co_await engine::EndOfFrame();
  CharacterSetup();
}

void EffectSpawner::OnDestroy() {
  // If another spawner's Awake has taken over effect in the meantime, its registration and
  // callback must survive this one's end.
  if (effect.get() == this) {
    effect.reset();
    PLayerInfo::ShowScoreLabels = nullptr;
  }
}

bool EffectSpawner::OnMessage(std::string_view operation) {
  // The glass message is answered here and returns true even in a mode where glass() changes
  // nothing; all others go to CharacterMessage, whose answer is passed on.
  if (operation == "glass") {
    glass();
    return true;
  }
  return CharacterMessage(operation);
}

GameObject* EffectSpawner::Spawn(int prefab, GameObject* layer) {
  // An index outside the table or an empty slot gives null rather than an error, so each caller
  // has to check the copy before placing it.
  if (prefab < 0 || prefab >= static_cast<int>(EffectPrefabs.size())) return nullptr;
  GameObject* tpl = EffectPrefabs[static_cast<size_t>(prefab)].get();
  if (!tpl) return nullptr;
  return engine::Instantiate(tpl, layer);
}

// ---------------------------------------------------------------- effects

GameObject* EffectSpawner::JewelCash(Vec3 position) {
  GameObject* piece = Spawn(PREFAB_JEWELCRASH, JewelCrashParent.get());
  if (!piece) return nullptr;
  // The depth of the given position is replaced by CRASH_DEPTH. No destroy is scheduled here, so
  // the piece stays until other code removes it.
  piece->localPosition = {position.x, position.y, CRASH_DEPTH};
  return piece;
}

void EffectSpawner::boom(Vec3 position) {
  GameObject* e = Spawn(PREFAB_BOOM, parent.get());
  // The sound plays before the null check, so it is heard even when there is no template to show.
  SoundLink::Boom();
  if (!e) return;
  e->localPosition = position;
  engine::Destroy(e, BOOM_TIME);
}

GameObject* EffectSpawner::Enchant(GameObject* obj) {
  if (!obj) return nullptr;
  return Spawn(PREFAB_ENCHANT, obj);
}

GameObject* EffectSpawner::ThunderRow(GameObject* jewel, int power) {
  if (!jewel || !jewel->child(0)) return nullptr;
  // The mark hangs under the jewel's first child, so it follows that child's movement and goes
  // when the child is destroyed.
  GameObject* mark = Spawn(PREFAB_THUNDERROW, jewel->child(0));
  if (mark && power == 3) mark->localEulerAngles = {0, 0, 90};
  return mark;
}

GameObject* EffectSpawner::FireArrow(Vec3 position, bool vertical) {
  GameObject* arrow = Spawn(PREFAB_FIREARROW, parent.get());
  if (!arrow) return nullptr;
  arrow->localPosition = {position.x, position.y, ARROW_DEPTH};
  if (vertical) arrow->localEulerAngles = {0, 0, 90};
  engine::Destroy(arrow, FILEARROW_TIME);
  return arrow;
}

GameObject* EffectSpawner::Clock(GameObject* jewel) {
  if (!jewel || !jewel->child(0)) return nullptr;
  return Spawn(PREFAB_CLOCK, jewel->child(0));
}

GameObject* EffectSpawner::MGE(Vec3 from, Vec3 to) {
  GameObject* bolt = Spawn(PREFAB_MGE, parent.get());
  if (bolt) {
    bolt->localPosition = {from.x, from.y, BOLT_DEPTH};
    // atan2 covers all directions, including a straight vertical shot where the x difference is 0.
    // From (0, 0) to (1, 1) the bolt is turned by 45 degrees.
    const float angle = std::atan2(to.y - from.y, to.x - from.x) * engine::kRad2Deg;
    bolt->localEulerAngles = {0, 0, angle};
    Ulti::MoveTo(bolt, to.xy(), THUNDER_TIME);
    // The move and the bolt's life share THUNDER_TIME, so the bolt disappears on arrival.
    engine::Destroy(bolt, THUNDER_TIME);
  }
  SoundLink::Gun();
  return bolt;
}

GameObject* EffectSpawner::MGE(Vec3 from, Vec3 to, float depth) {
  GameObject* bolt = MGE(from, to);
  // The move keeps driving x and y; what lasts of this is the depth.
  if (bolt) bolt->localPosition = bolt->localPosition + Vec3{from.x, from.y, depth};
  return bolt;
}

GameObject* EffectSpawner::Thunder(Vec3 target) {
  // Without an Energy object the bolt starts from the origin.
  const Vec3 from = Energy ? Energy->position() : Vec3{0, 0, 0};
  return MGE(from, target, THUNDER_DEPTH);
}

GameObject* EffectSpawner::MiniStar(Vec3 position) {
  GameObject* star = Spawn(PREFAB_MINISTAR, StarParents.get());
  if (!star) return nullptr;
  SetSortingOrder(star, flyingOrder);
  // The destination is read once at launch; moving starsDestPos later does not redirect a star
  // already flying.
  const engine::Vec2 dest = starsDestPos ? starsDestPos->position().xy() : engine::Vec2{0, 0};
  Ulti::MoveTo(star, position.xy(), dest, MINISTAR_TIME, MINISTAR_DEPTH);
  engine::Destroy(star, MINISTAR_LIFE);
  return star;
}

GameObject* EffectSpawner::StarWinEffect(Vec3 position) {
  GameObject* star = Spawn(PREFAB_STARWIN, parent.get());
  if (!star) return nullptr;
  // Only x and y are set, so the copy keeps its template's depth, which the constant z curve below
  // then holds.
  star->localPosition.x = position.x;
  star->localPosition.y = position.y;
  // It grows to three times its size while it moves to the layer's origin and fades out.
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Startwin";
  // The start values must be read after the star is placed, as the curves begin from them. They
  // differ from star to star, which is why each one gets its own clip. The end values are
  // absolute: scale 3, x and y 0.
  const Vec3 p = star->localPosition;
  const float s = star->localScale.x;
  clip->SetCurve("", "m_LocalScale.x", engine::AnimationCurve::Linear(0, s, STARWIN_TIME, 3));
  clip->SetCurve("", "m_LocalScale.y", engine::AnimationCurve::Linear(0, s, STARWIN_TIME, 3));
  clip->SetCurve("", "localPosition.x", engine::AnimationCurve::Linear(0, p.x, STARWIN_TIME, 0));
  clip->SetCurve("", "localPosition.y", engine::AnimationCurve::Linear(0, p.y, STARWIN_TIME, 0));
  clip->SetCurve("", "localPosition.z", engine::AnimationCurve::Constant(0, STARWIN_TIME, p.z));
  if (GameObject* picture = star->child(0))
    clip->SetCurve(picture->name, "m_Color.a",
                   engine::AnimationCurve::Linear(0, 1, STARWIN_TIME, 0));
  auto* anim = star->GetComponent<engine::Animation>();
  if (!anim) anim = star->AddComponent<engine::Animation>();
  anim->AddClip(clip, clip->name);
  anim->Play(clip->name);
  engine::Destroy(star, STARWIN_TIME);
  return star;
}

GameObject* EffectSpawner::CellCrash(int prefab, float x, float y) {
  Vec3 at;
  // The cell is looked up before anything is spawned, so a position off the board leaves no stray
  // copy behind. The casts drop the fraction: 2.9 means column 2.
  if (!CellWorldPosition(static_cast<int>(x), static_cast<int>(y), at)) return nullptr;
  GameObject* e = Spawn(prefab, parent.get());
  if (!e) return nullptr;
  // The cell's position is in world space, hence SetPosition and not localPosition as in the
  // effects above.
  e->SetPosition(at);
  engine::Destroy(e, ICECRASH_TIME);
  return e;
}

GameObject* EffectSpawner::IceCrash(float x, float y) {
  return CellCrash(PREFAB_ICECRASH, x, y);
}

GameObject* EffectSpawner::LockCrash(float x, float y) {
  return CellCrash(PREFAB_LOCKCRASH, x, y);
}

void EffectSpawner::glass() {
  if (PLayerInfo::MODE != PLayerInfo::MODE_LEVEL) return;
  if (redglass) redglass->set_enabled(true);
}

// ---------------------------------------------------------------- score, combo, energy

namespace {
bool Playing() {
  // With no controller the game counts as playing, so points are still added.
  return !GameController::action || GameController::action->GameState == Timer::PLAYING;
}
bool BossLevel() {
  return GameController::action && GameController::action->isBossLevel;
}
}  // namespace

void EffectSpawner::ScoreInc(Vec3 position) {
  // The first jewel of a combo, with ComboCount 0, gives 10 points; at ComboCount 3 it gives 40.
  const int points = 10 * ComboCount + 10;
  PLayerInfo* info = PLayerInfo::Info.get();
  if (PLayerInfo::MODE == PLayerInfo::MODE_LEVEL) {
    // Outside play the points are not added, yet the bonus, the hit or star and the floating
    // number below still happen.
    if (info && Playing()) info->Score += points;
    BonusEffect();
    if (BossLevel()) {
      HitBoss(position);
    } else {
      MiniStar(position);
      PlayersMovement();
    }
  } else if (info) {
    const int lv = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
    const int target = lv * kClassicBaseScore;
    // the counter counts the points up to the target; the jewel scored once
    // it is reached starts the level-up and its own points do not count
    if (info->Score < target) {
      // At level 2 the target is 10000: a score of 9990 still goes to the score bar, while 10000
      // takes the other branch.
      if (Timer::timer) Timer::timer->ScoreBarProcess(points);
    } else if (Playing() && Timer::timer) {
      Timer::timer->ClassicLvUp();
    }
  }
  ScoreEff(points, position);
  SetScore(info ? info->Score : 0);
}

void EffectSpawner::ContinueCombo() {
  // Sets the countdown to its full length rather than adding to it, so quick matches do not pile
  // up time.
  ComboCountdown = REFRESH_COMBO_TIME;
}

engine::Sequence EffectSpawner::ComboTick() {
  for (;;) {
    // The combo ends one pass after the countdown runs out: the pass that brings it to 0 or below
    // only subtracts, and the next one clears ComboCount.
    if (ComboCountdown > 0)
      ComboCountdown -= engine::Time::deltaTime();
    else
      ComboCount = 0;
    co_await engine::NextFrame();
  }
}

void EffectSpawner::BonusEffect() {
  ThunderCount += 1;
  PowerCount += 1;
  // The share is stacked before EnergyInc is called, so that a newly started fill finds something
  // to draw; a fill already running picks it up on its next pass.
  EnergyStack += 1.0f / 21;
  EnergyInc();
  GameController* gc = GameController::action.get();
  // BossLevel() is true only when the controller exists, which is why gc is used here without the
  // check the power branch needs.
  if (ThunderCount >= 21 && BossLevel()) {
    gc->DestroyRandom();
    ThunderCount = 0;
    SetEnergyFill(0);
    // Clearing the stack also ends a running fill at its next loop test, so the emptied bar does
    // not creep up again from old jewels.
    EnergyStack = 0;
  }
  if (PowerCount >= 32) {
    PowerCount = 0;
    if (gc) gc->isAddPower = true;
  }
}

void EffectSpawner::EnergyInc() {
  // One fill at a time: a second sequence would drain the same stack and move the bar at double
  // speed.
  if (!isEnergyInc) StartCoroutine(IEEnergyInc());
}

void EffectSpawner::SetEnergyFill(float f) {
  // The clamped value is kept even without a bar, because IEEnergyInc counts on from it.
  EnergyFill = std::clamp(f, 0.0f, 1.0f);
  if (EnergyBar) EnergyBar->fillAmount = EnergyFill;
}

engine::Sequence EffectSpawner::IEEnergyInc() {
  isEnergyInc = true;
  // (a hair above 0 counts as drawn in: 10 steps of 1/210 make one jewel's 1/21)
  while (EnergyStack > 1e-6f) {
    // Each pass moves 1/210 from the stack to the bar. Three jewels at once stack 3/21, which
    // takes 30 frames to draw in.
    SetEnergyFill(EnergyFill + 1.0f / 210);
    EnergyStack -= 1.0f / 210;
    // a full bar starts again from empty (the 21st jewel's last step lands a
    // rounding hair under 1)
    if (EnergyFill >= 1 - 1e-5f) SetEnergyFill(0);
    co_await engine::NextFrame();
  }
  EnergyStack = 0;
  // The flag is cleared here only after the loop, so a sequence stopped midway would leave it set
  // and EnergyInc would start no new fill.
  isEnergyInc = false;
}

GameObject* EffectSpawner::ScoreEff(int score, Vec3 position) {
  GameObject* e = Spawn(PREFAB_SCORE, parent.get());
  if (!e) return nullptr;
  // The number goes on the copy's first child; without a text mesh there, the copy still appears
  // with its template's content.
  if (GameObject* label = e->child(0))
    if (auto* text = label->GetComponent<engine::TextMesh>()) text->text = std::to_string(score);
  e->localPosition.x = position.x;
  e->localPosition.y = position.y;
  engine::Destroy(e, SCORESHOW_TIME);
  return e;
}

void EffectSpawner::SetScore(int n) {
  // The string is stored whether or not a label is attached, so ScoreText holds the last value
  // set; the best score and level below work the same way.
  ScoreText = std::to_string(n);
  if (Score) Score->text = ScoreText;
}
void EffectSpawner::SetBest(int n) {
  BestText = std::to_string(n);
  if (best) best->text = BestText;
}
void EffectSpawner::SetLevel(int n) {
  LevelText = "Level " + std::to_string(n);
  if (level) level->text = LevelText;
}
