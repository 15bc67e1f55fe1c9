// The level timer: countdown, pause and resume, and the end of a level.
#include "level/Timer.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "board/JewelSpawner.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "level/EffectSpawner.h"
#include "match/GameController.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"
#include "progress/Player.h"
#include "shell/SoundController.h"

namespace {
int State() {
  auto* gc = GameController::action.get();
  return gc ? gc->GameState : Timer::PLAYING;
}
void SetState(int s) {
  if (auto* gc = GameController::action.get()) gc->GameState = s;
}
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void Timer::Awake() {
  timer = this;
  timeText = FormatTime(GameTime);
}

void Timer::OnDestroy() {
  if (timer.get() == this) timer = nullptr;
}

std::string Timer::FormatTime(int seconds) {
  int m = static_cast<int>(std::floor(seconds / 60.0));
  int s = static_cast<int>(std::floor(seconds - 60.0 * m));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", m, s);
  return buf;
}

void Timer::TimeTick(bool b) {
  TimerRoutine = StartCoroutine(Countdown());
}

engine::Sequence Timer::Countdown() {
  while (true) {
    if (GameTime <= 0) {
      if (timerText) timerText->gameObject()->SetActive(false);
      engine::Debug::Log("GameOver! Coroutine");
      TimeUp();
      GameTime = 0;
      co_return;
    }
    auto* effect = EffectSpawner::effect.get();
    bool info = effect && effect->isInfoShowing;
    if (!info && State() == PLAYING) GameTime -= 1;
    timeText = FormatTime(GameTime);
    if (timerText) {
      timerText->text = timeText;
      timerText->gameObject()->SetActive(true);
    }
    co_await engine::WaitForSeconds(1);
  }
}

void Timer::TimeUp() {
  if (State() != PLAYING) return;
  SetState(LOST);
  GameTime = 0;
  Lost();
}

void Timer::Win() {
  if (auto* gc = GameController::action.get()) gc->isWin = true;
  SetState(WIN);
  Show(NoSelect, true);
  StartCoroutine(IEWin());
  engine::Debug::Log("WIN");
}

engine::Sequence Timer::IEWin() {
  DisableJewel(true);
  auto* gc = GameController::action.get();
  if (gc && gc->JewelStar) {
    if (auto* effect = EffectSpawner::effect.get())
      effect->StarWinEffect(gc->JewelStar->gameObject()->position());
    if (auto* picture = gc->JewelStar->gameObject()->child(0)) picture->SetActive(false);
  }
  if (auto* s = SoundController::Sound.get()) s->Win();
  co_await engine::WaitForSeconds(3);
  Show(WinAnimationUI, true);
  Show(StarsUIWin, true);
  co_await engine::WaitForSeconds(5);
  Show(WinUI, true);
}

void Timer::Lost() {
  SetState(LOST);
  Show(NoSelect, true);
  StartCoroutine(DisableAll());
  if (auto* s = SoundController::Sound.get()) s->Lose();
  engine::Debug::Log("LOSE");
  LoseAnimateviewRoutine = StartCoroutine(ILose());
}

engine::Sequence Timer::DisableAll() {
  DisableJewel(false);
  co_await engine::WaitForSeconds(0.75);
}

engine::Sequence Timer::ILose() {
  engine::Debug::Log("ILOSE");
  Show(LoseAnimationUI, true);
  Show(StarsUILose, true);
  co_await engine::WaitForSeconds(5);
  Show(LoseUI, true);
}

void Timer::Pause() {
  if (auto* s = SoundController::Sound.get()) s->Click();
  if (State() != PLAYING) return;
  SetState(PAUSE);
  Show(NoSelect, true);
  Show(PauseUI, true);
  engine::Time::setTimeScale(0);
}

void Timer::Resume() {
  if (auto* s = SoundController::Sound.get()) s->Click();
  if (State() != PAUSE) return;
  SetState(PLAYING);
  engine::Time::setTimeScale(1);
  // a reshuffle under way keeps the board blocked until its new jewels are in
  bool reshuffling = Nomove && Nomove->activeSelf();
  if (!reshuffling) Show(NoSelect, false);
  Show(PauseUI, false);
}

void Timer::DisableJewel(bool b) {
  auto* spawner = JewelSpawner::spawn.get();
  if (!spawner) return;
  auto* gc = GameController::action.get();
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 9; ++y) {
      JewelObj* j = spawner->JewelAt(x, y);
      if (!j) continue;
      if (b && gc && gc->JewelStar.get() == j) continue;
      j->JewelDisable();
    }
}

// The timer and bars have no canvases of their own yet; the raised order is
// kept so that they can take it when they arrive.
void Timer::CanvasUp() {
  canvasOrder = 5;
}

void Timer::ResetCanvas() {
  canvasOrder = 1;
}

void Timer::Restart() {
  if (auto* s = SoundController::Sound.get()) s->Click();
  if (PLayerInfo::Info) PLayerInfo::Info->Score = 0;
  if (PLayerInfo::MODE != PLayerInfo::MODE_LEVEL) {
    // classic mode starts again from its first level
    auto first = std::make_shared<Player>();
    first->Level = 1;
    first->Name = "1";
    PLayerInfo::MapPlayer = first;
  }
  engine::Time::setTimeScale(1);
  engine::World::Current().LoadScene("PlayScene");
}

void Timer::Next() {
  if (auto* s = SoundController::Sound.get()) s->Click();
  auto current = PLayerInfo::MapPlayer;
  int level = current ? current->Level : 0;
  int next = level + 1;
  // the next level when its map ships, else this level again
  if (next > DataLoader::LEVEL_COUNT ||
      !engine::Resources::LoadText("Maps/" + std::to_string(next)))
    next = level > 0 ? level : 1;
  size_t index = static_cast<size_t>(next - 1);
  if (DataLoader::MyData.size() > index && DataLoader::MyData[index]) {
    PLayerInfo::MapPlayer = DataLoader::MyData[index];
  } else {
    auto p = std::make_shared<Player>();
    p->Level = next;
    p->Name = std::to_string(next);
    PLayerInfo::MapPlayer = p;
  }
  if (PLayerInfo::Info) PLayerInfo::Info->Score = 0;
  engine::Time::setTimeScale(1);
  engine::World::Current().LoadScene("PlayScene");
}

bool Timer::OnMessage(std::string_view operation) {
  if (operation == "Restart")
    Restart();
  else if (operation == "Next")
    Next();
  else if (operation == "Resume")
    Resume();
  else if (operation == "Pause")
    Pause();
  else
    return false;
  return true;
}
