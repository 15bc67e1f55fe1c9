/*
 * Moves an intro object onto the star jewel, plays the star's reveal and then opens an instruction
 * popup that pauses play. A coroutine sets the timing while the per-frame update does the moving;
 * they share the target coordinates and the flag that starts the tracking of the star. The reveal
 * clip's end event passes through a hook on the star's picture to a coroutine run by the timer.
 * That coroutine sets the pause state and stops time, and closing the popup undoes both.
 */
#include "match/StarMove.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/JewelSpawner.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "level/Timer.h"
#include "match/GameController.h"

namespace {

// The star's scene object at its cell of the board, or none when the star
// has already left (the level was won).
engine::GameObject* StarObject() {
  auto* gc = GameController::action.get();
  auto* spawner = JewelSpawner::spawn.get();
  // A leaving star counts as gone, so callers must accept null at any time.
  if (!gc || !spawner || !gc->JewelStar || gc->JewelStar->isLeaving) return nullptr;
  const int x = static_cast<int>(gc->JewelStar->jewel.JewelPosition.x);
  const int y = static_cast<int>(gc->JewelStar->jewel.JewelPosition.y);
  if (x < 0 || x >= kBoardWidth || y < 0 || y >= kBoardHeight) return nullptr;
  engine::GameObject* obj = spawner->JewelGrib[x][y].get();
  // The cell may hold another object by now, so the star is returned only if the grid and the
  // star's own component agree on it.
  return obj == gc->JewelStar->gameObject() ? obj : nullptr;
}

engine::Ref<engine::GameObject> PopupOf(const engine::Ref<engine::GameObject>& own) {
  if (own) return own;
  return Timer::timer ? Timer::timer->Instruction : engine::Ref<engine::GameObject>();
}

// Lives on the timer, so that the popup still opens after the intro is gone.
engine::Sequence ShowingInstruction(engine::Ref<engine::GameObject> instruction,
                                    engine::Ref<engine::GameObject> noSelect) {
  engine::Debug::Log("showingInstruction");
  co_await engine::EndOfFrame();
  auto* gc = GameController::action.get();
  // The state is read after the wait, because the level may have been paused, won or lost during
  // that frame; the popup then stays shut.
  if (!gc || gc->GameState != Timer::PLAYING) co_return;
  gc->SetGameState(Timer::PAUSE);
  engine::Debug::Log("showingInstruction after after");
  if (instruction) instruction->SetActive(true);
  if (noSelect) noSelect->SetActive(true);
  engine::Time::setTimeScale(0);
}

}  // namespace

void StarMove::Start() {
  if (auto* anim = GetComponent<engine::Animation>()) anim->Play();
  StartCoroutine(Intro());
}

// The star pops in with its picture's grow clip, which here ends by calling
// FinishAnim.
static void PlayReveal(engine::GameObject* picture, const engine::Ref<engine::GameObject>& popup,
                       const engine::Ref<engine::GameObject>& blocker) {
  auto* anim = picture->GetComponent<engine::Animation>();
  if (!anim) return;
  // The clip is built once per animation; a second reveal reuses it, so the end event is not added
  // twice.
  if (!anim->GetClip(StarMove::REVEAL_CLIP)) {
    // Works on a copy, so the plain "Enable" clip does not gain the event.
    auto grow = anim->GetClip("Enable");
    auto clip = grow ? std::make_shared<engine::AnimationClip>(*grow)
                     : std::make_shared<engine::AnimationClip>();
    clip->name = StarMove::REVEAL_CLIP;
    // The event fires at 0.3 seconds at the earliest: a 0.2 second clip, or an empty one, gives
    // 0.3, while a 0.5 second clip gives 0.5.
    clip->AddEvent(std::max(clip->length, 0.3f), "FinishAnim");
    anim->AddClip(clip, clip->name);
  }
  auto* hook = picture->GetComponent<StarReveal>();
  if (!hook) hook = picture->AddComponent<StarReveal>();
  // The hook keeps its own references because the intro object is destroyed right after the reveal
  // starts.
  hook->Instruction = popup;
  hook->NoSelect = blocker;
  anim->set_enabled(true);
  anim->Play(StarMove::REVEAL_CLIP);
}

engine::Sequence StarMove::Intro() {
  // Until tracking starts, the object heads for local position (0, 0).
  X = 0;
  Y = 0;
  co_await engine::WaitForSeconds(1);
  actived = true;
  co_await engine::WaitForSeconds(0.75);
  // the star shows itself; a star already gone is left alone
  if (engine::GameObject* star = StarObject())
    if (engine::GameObject* picture = star->child(0)) {
      picture->SetActive(true);
      PlayReveal(picture, PopupOf(Instruction),
                 NoSelect
                     ? NoSelect
                     : (Timer::timer ? Timer::timer->NoSelect : engine::Ref<engine::GameObject>()));
    }
  engine::Destroy(gameObject());
}

void StarMove::Update() {
  // The target is read again each frame, so the object follows a star that moves.
  if (actived) {
    if (engine::GameObject* star = StarObject()) {
      X = star->localPosition.x;
      Y = star->localPosition.y;
    }
  }
  // -1 means no target on that axis.
  if (X != -1 && X != gameObject()->localPosition.x) MoveToX(X);
  if (Y != -1 && Y != gameObject()->localPosition.y) MoveToY(Y);
}

void StarMove::MoveToX(float x) {
  float& px = gameObject()->localPosition.x;
  // Within SNAP the position is set exactly, which ends the stepping and lets the equality test in
  // Update hold. With a target of 3, the object steps towards 3 and then lands on exactly 3.
  if (std::fabs(x - px) > SNAP) {
    px += (x > px ? 1.0f : -1.0f) * engine::Time::smoothDeltaTime() * SPEED_X;
  } else {
    px = x;
    X = -1;
  }
}

void StarMove::MoveToY(float y) {
  float& py = gameObject()->localPosition.y;
  if (std::fabs(y - py) > SNAP) {
    py += (y > py ? 1.0f : -1.0f) * engine::Time::smoothDeltaTime() * SPEED_Y;
  } else {
    py = y;
    Y = -1;
  }
}

void StarMove::FinishAnim() {
  Timer* t = Timer::timer.get();
  if (!t) return;
  engine::Ref<engine::GameObject> blocker = NoSelect ? NoSelect : t->NoSelect;
  instructionRoutin = t->StartCoroutine(ShowingInstruction(PopupOf(Instruction), blocker));
}

void StarMove::OpenInstruction(const engine::Ref<engine::GameObject>& instruction,
                               const engine::Ref<engine::GameObject>& noSelect) {
  Timer* t = Timer::timer.get();
  if (!t) return;
  t->StartCoroutine(ShowingInstruction(PopupOf(instruction), noSelect ? noSelect : t->NoSelect));
}

bool StarReveal::OnMessage(std::string_view operation) {
  if (operation != "FinishAnim") return false;
  StarMove::OpenInstruction(Instruction, NoSelect);
  return true;
}

void StarMove::closeInstruction() {
  CloseInstructionPopup();
}

bool StarMove::InstructionOpen() {
  auto popup = PopupOf({});
  return popup && popup->activeSelf();
}

void StarMove::CloseInstructionPopup() {
  auto* gc = GameController::action.get();
  if (!InstructionOpen()) return;  // the button does nothing unless the popup opened
  // Only a paused game is resumed, so a level already won or lost keeps its state.
  if (gc && gc->GameState == Timer::PAUSE) {
    gc->SetGameState(Timer::PLAYING);
    engine::Time::setTimeScale(1);
  }
  if (auto popup = PopupOf({})) popup->SetActive(false);
  if (Timer::timer) Timer::timer->ReleaseNoSelect();
}

bool StarMove::OnMessage(std::string_view operation) {
  if (operation == "FinishAnim") {
    FinishAnim();
    return true;
  }
  if (operation == "closeInstruction") {
    closeInstruction();
    return true;
  }
  return false;
}
