// The level timer: countdown, pause and resume, the end of a level, the
// buttons that leave it and the reward offer.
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
#include "level/FlowLinks.h"
#include "level/WatchAdBooster.h"
#include "match/GameController.h"
#include "match/StarMove.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"
#include "progress/Player.h"
#include "progress/PrefKeys.h"
#include "shell/SoundLink.h"

namespace {
// Without a GameController the level counts as being played and SetState does nothing. The ended_
// flag is then what keeps a second ending out.
int State() {
  auto* gc = GameController::action.get();
  return gc ? gc->GameState : Timer::PLAYING;
}
void SetState(int s) {
  if (auto* gc = GameController::action.get()) gc->SetGameState(s);
}
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
bool Shown(const engine::Ref<engine::GameObject>& o) {
  return o && o->activeInHierarchy();
}
void Click() {
  SoundLink::Click();
}
}  // namespace

void Timer::Awake() {
  timer = this;
  flow::OnPlaySceneStart();
  timeText = FormatTime(GameTime);
}

void Timer::Start() {
  if (Timebar) Timebar->fillAmount = 1;
  if (watchAdUI) watchAdBooster = watchAdUI->GetComponent<WatchAdBooster>();
  // A classic run's best is the stored classic record, so that a lower run
  // never writes over a higher one.
  if (PLayerInfo::MODE == PLayerInfo::MODE_CLASSIC && PLayerInfo::MapPlayer) {
    int stored = PrefKeys::Get(PrefKeys::CLASSIC_HISCORE);
    if (PLayerInfo::MapPlayer->HightScore < stored) PLayerInfo::MapPlayer->HightScore = stored;
    if (auto* fx = EffectSpawner::effect.get()) fx->SetBest(PLayerInfo::MapPlayer->HightScore);
  }
}

void Timer::OnEnable() {
  flow::SubscribeReward(this);
}

void Timer::OnDisable() {
  flow::UnsubscribeReward(this);
}

void Timer::OnDestroy() {
  flow::UnsubscribeReward(this);
  // Clears the reference only while it still points here, so that a timer which has registered
  // itself since then is not lost.
  if (timer.get() == this) timer = nullptr;
}

std::string Timer::FormatTime(int seconds) {
  // 270 seconds give m = 4 and s = 270 - 240 = 30, so "4:30"; the seconds are padded to two
  // digits, so 9 gives "0:09".
  int m = static_cast<int>(std::floor(seconds / 60.0));
  int s = static_cast<int>(std::floor(seconds - 60.0 * m));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", m, s);
  return buf;
}

// ---------------------------------------------------------------- countdown

void Timer::TimeTick(bool) {
  // Each call starts a new countdown and leaves an earlier one running, so call it once per level:
  // two loops would take two seconds off the clock each second. The argument is not used.
  TimerRoutine = StartCoroutine(Countdown());
}

bool Timer::offerOpen() const {
  return Shown(watchAdUI);
}

void Timer::ShowTime() {
  timeText = FormatTime(GameTime);
  if (timerText) {
    timerText->text = timeText;
    if (!timerText->gameObject()->activeSelf()) timerText->gameObject()->SetActive(true);
  }
  if (watchAdTimeText) watchAdTimeText->text = timeText;
}

engine::Sequence Timer::Countdown() {
  while (true) {
    // The end is tested before the tick, so "0:00" stays on screen for one second before the level
    // is lost. Time added by AddTime within that second keeps the level going.
    if (GameTime <= 0) {
      if (timerText) timerText->gameObject()->SetActive(false);
      engine::Debug::Log("GameOver! Coroutine");
      TimerRoutine = {};
      TimeUp();
      GameTime = 0;
      co_return;
    }
    auto* effect = EffectSpawner::effect.get();
    bool info = effect && effect->isInfoShowing;
    // An open offer or a reward video in progress holds the clock. The ad
    // layer keeps its flag after a video closes and clears it 3 s after the
    // game is back in front (the desktop's video cards report that return).
    bool reward = offerOpen() || flow::IsRewardAd();
    // Only the subtraction is held back. The loop goes on ticking and redrawing while an offer or
    // the information popup is open, so nothing has to restart it afterwards.
    if (!info && !reward && State() == PLAYING) GameTime -= 1;
    ShowTime();
    co_await engine::WaitForSeconds(1);
  }
}

void Timer::TimeUp() {
  if (State() != PLAYING || ended_) return;
  // ended_ is left to Lost, which returns at once when it finds the flag set; setting it here
  // would skip the whole ending.
  SetState(LOST);
  GameTime = 0;
  Lost();
}

// ---------------------------------------------------------------- endings

void Timer::Win() {
  // The first ending stands: a boss hit or a star landing after the time ran
  // out does not turn a lost level into a won one.
  if (ended_) return;
  // Set before anything else so that a second ending, or a ReleaseNoSelect call, finds the level
  // over: from here on the blocker stays over the board.
  ended_ = true;
  if (auto* gc = GameController::action.get()) gc->isWin = true;
  SetState(WIN);
  Show(NoSelect, true);
  CloseOfferForEnding();
  StartCoroutine(IEWin());
  engine::Debug::Log("WIN");
}

engine::Sequence Timer::IEWin() {
  // Passing true spares the star jewel, whose position the win effect needs below; its picture is
  // hidden once the effect has been started.
  DisableJewel(true);
  auto* gc = GameController::action.get();
  if (gc && gc->JewelStar) {
    if (auto* effect = EffectSpawner::effect.get())
      effect->StarWinEffect(gc->JewelStar->gameObject()->position());
    if (auto* picture = gc->JewelStar->gameObject()->child(0)) picture->SetActive(false);
  }
  SoundLink::Win();
  co_await engine::WaitForSeconds(3);
  AnimateView = StartCoroutine(WinCharacterAnimation());
}

engine::Sequence Timer::WinCharacterAnimation() {
  Show(WinAnimationUI, true);
  Show(StarsUIWin, true);
  co_await engine::WaitForSeconds(5);
  // The panel is shown first because showFullAds stops this very sequence; that call has to stay
  // the last step.
  Show(WinUI, true);
  showFullAds();
}

void Timer::Lost() {
  if (ended_) return;
  ended_ = true;
  SetState(LOST);
  Show(NoSelect, true);
  CloseOfferForEnding();
  if (auto* effect = EffectSpawner::effect.get())
    effect->SetScore(PLayerInfo::Info ? PLayerInfo::Info->Score : 0);
  StartCoroutine(DisableAll());
  SoundLink::Lose();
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
  showFullAds();
}

void Timer::ClassicLvUp() {
  if (ended_) return;
  ended_ = true;
  // A level-up uses the WIN state, so showFullAds takes its second branch, where AnimateView is
  // empty because no win animation was started.
  SetState(WIN);
  Show(NoSelect, true);
  Show(LevelUpUI, true);
  CloseOfferForEnding();
  StartCoroutine(UpLevel());
}

engine::Sequence Timer::UpLevel() {
  DisableJewel(true);
  co_await engine::WaitForSeconds(1);
  showFullAds();
  const int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0;
  flow::ClassicScene(level + 1);
}

void Timer::showFullAds() {
  // The sequence that called this is at its last step; stopping it ends it.
  if (State() == LOST) {
    if (LoseAnimateviewRoutine) StopCoroutine(LoseAnimateviewRoutine);
    LoseAnimateviewRoutine = {};
  } else {
    if (AnimateView) StopCoroutine(AnimateView);
    AnimateView = {};
  }
  flow::ShowInterstitial();
}

// Disables the jewels cell by cell. With b true the star jewel is left alone, so a win can still
// use it; a loss passes false and spares none. Empty cells are skipped.
void Timer::DisableJewel(bool b) {
  auto* spawner = JewelSpawner::spawn.get();
  if (!spawner) return;
  auto* gc = GameController::action.get();
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      JewelObj* j = spawner->JewelAt(x, y);
      if (!j) continue;
      if (b && gc && gc->JewelStar.get() == j) continue;
      j->JewelDisable();
    }
}

// ---------------------------------------------------------------- pause

void Timer::Pause() {
  Click();
  if (State() != PLAYING || ended_) return;
  SetState(PAUSE);
  Show(NoSelect, true);
  Show(PauseUI, true);
  flow::AdPauseHook();
  engine::Time::setTimeScale(0);
}

void Timer::Resume() {
  Click();
  if (State() != PAUSE) return;
  // The state and the pause panel are put back before ReleaseNoSelect, which keeps the blocker for
  // as long as the game is not in PLAYING or PauseUI is still shown.
  SetState(PLAYING);
  engine::Time::setTimeScale(1);
  flow::HideNativeAd();
  Show(PauseUI, false);
  ReleaseNoSelect();
}

// Resume and HideWatchVid both end here, so closing one popup does not open the board under
// another. For example, resuming with the star instruction still open leaves the blocker on.
void Timer::ReleaseNoSelect() {
  if (!NoSelect) return;
  if (State() != PLAYING || ended_) return;
  if (offerOpen() || Shown(Instruction) || Shown(PauseUI)) return;
  if (auto* effect = EffectSpawner::effect.get(); effect && effect->isInfoShowing) return;
  // a reshuffle under way keeps the board blocked until its new jewels are in
  if (Nomove && Nomove->activeSelf()) return;
  NoSelect->SetActive(false);
}

// ---------------------------------------------------------------- canvases

void Timer::CanvasUp() {
  canvasOrder = 5;
  if (timerCanvas) timerCanvas->sortingOrder = 5;
  if (timebarCanvas) timebarCanvas->sortingOrder = 5;
}

// Raises the health bar in place of the time bar; ResetCanvas lowers all three canvases, so it
// undoes either method.
void Timer::BossLevelCanvasUp() {
  canvasOrder = 5;
  if (timerCanvas) timerCanvas->sortingOrder = 5;
  if (healthCanvas) healthCanvas->sortingOrder = 5;
}

void Timer::ResetCanvas() {
  canvasOrder = 1;
  for (auto* c : {timerCanvas.get(), timebarCanvas.get(), healthCanvas.get()}) {
    if (!c) continue;
    c->sortingOrder = 1;
    // switched off and on so that the new order takes effect at once
    c->set_enabled(false);
    c->set_enabled(true);
  }
}

// ---------------------------------------------------------------- classic counter

void Timer::ScoreBarProcess(int points) {
  ScoreStack += points;
  // One counter runs at a time. Points that arrive meanwhile only grow ScoreStack, and the running
  // loop takes them along.
  if (!startplus) {
    startplus = true;
    StartCoroutine(IEScoreBarProcess());
  }
}

engine::Sequence Timer::IEScoreBarProcess() {
  while (ScoreStack >= 1 && State() == PLAYING && PLayerInfo::Info) {
    // Points are counted in tens, one step a frame. A stack of 25 adds 30 and ends at -5; that
    // debt stays in ScoreStack, so 15 more points add just 10 and the total is right again at 40.
    ScoreStack -= 10;
    const int n = PLayerInfo::Info->Score + 10;
    const int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
    const int t = level * kClassicBaseScore;
    bool reached = n >= t;
    // At level 2 the target is 2 * kClassicBaseScore, and a step that would pass it is cut to it
    // exactly. The loop then ends, and points still in the stack wait for a later call.
    PLayerInfo::Info->Score = reached ? t : n;
    // the label follows the count
    if (auto* effect = EffectSpawner::effect.get()) effect->SetScore(PLayerInfo::Info->Score);
    if (reached) break;
    co_await engine::NextFrame();
  }
  // Cleared on each way out of the loop, a pause included, so that the next ScoreBarProcess call
  // can start the counter again.
  startplus = false;
}

// ---------------------------------------------------------------- leaving

void Timer::Restart() {
  if (GameController::action && GameController::action->isBossLevel) {
    if (auto* effect = EffectSpawner::effect.get()) PrefKeys::Set(PrefKeys::BN, effect->bossNumber);
  }
  if (PLayerInfo::MODE == PLayerInfo::MODE_LEVEL) {
    if (PLayerInfo::Info) PLayerInfo::Info->Score = 0;
    flow::ArcadeScene(PLayerInfo::MapPlayer);
    flow::HideNativeAd();
    flow::HideBanner();
  } else {
    // Outside level mode a restart goes back to level 1, not to the level that was being played.
    flow::ClassicScene(1);
  }
}

void Timer::Home() {
  // without the map and home screens the level starts again
  if (!flow::SelectMap(PLayerInfo::MODE)) {
    if (PLayerInfo::MODE == PLayerInfo::MODE_LEVEL)
      flow::ArcadeScene(PLayerInfo::MapPlayer);
    else
      flow::ClassicScene(1);
  }
  flow::HideNativeAd();
  flow::HideBanner();
  flow::ShowInterstitial();
}

void Timer::Next() {
  flow::HideNativeAd();
  flow::HideBanner();
  // Read once, before any scene call, because the fallback and the map's pointer both need the
  // number of the level just played.
  const int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0;
  if (!flow::SelectMap(1)) PlayNextLevelHere(level);
  // the map's star pointer goes to the next level (its list index is this level's number)
  flow::SetStarPointMoveIndex(level >= DataLoader::LEVEL_COUNT ? -1 : level);
}

// Without the map screen the next level is played straight away when its
// map ships, else this level again.
void Timer::PlayNextLevelHere(int level) {
  // From level 7 the map "Maps/8" is looked for; without it level 7 is played again. With no
  // record the level is 0, and the choice ends at 1 either way.
  int next = level + 1;
  if (next > DataLoader::LEVEL_COUNT ||
      !engine::Resources::LoadText("Maps/" + std::to_string(next)))
    next = level > 0 ? level : 1;
  size_t index = static_cast<size_t>(next - 1);
  std::shared_ptr<Player> record;
  if (DataLoader::MyData.size() > index && DataLoader::MyData[index]) {
    record = DataLoader::MyData[index];
  } else {
    // A level with no record yet gets a new one with its number and name; it is not added to
    // MyData here.
    record = std::make_shared<Player>();
    record->Level = next;
    record->Name = std::to_string(next);
  }
  if (PLayerInfo::Info) PLayerInfo::Info->Score = 0;
  flow::ArcadeScene(record);
}

void Timer::Music(engine::GameObject* button) {
  flow::BMusic(button);
}

void Timer::Sound(engine::GameObject*) {}

// ---------------------------------------------------------------- reward offer

void Timer::ShowWatchVideoPopup(int boosterType) {
  auto* gc = GameController::action.get();
  if (State() != PLAYING || ended_) return;
  if (gc && gc->currentBooster != GameController::BoosterType::None) return;
  Show(NoSelect, true);
  Show(watchAdUI, true);
  // The flag and the open popup both hold the clock in Countdown, so both have to be let go when
  // the offer closes.
  flow::SetRewardAd(true);
  if (!watchAdBooster && watchAdUI) watchAdBooster = watchAdUI->GetComponent<WatchAdBooster>();
  if (watchAdBooster) watchAdBooster->SetBoosterRewardType(boosterType);
  ShowTime();
}

void Timer::HideWatchVid() {
  Show(watchAdUI, false);
  flow::SetRewardAd(false);
  if (watchAdBooster) watchAdBooster->whichBoosterType = 4;
  ReleaseNoSelect();
}

// An offer still open when the level ends goes with it, and lets go of the
// ad layer's flag.
void Timer::CloseOfferForEnding() {
  // Does the same as HideWatchVid but leaves the blocker on, since the level is over.
  if (!offerOpen()) return;
  Show(watchAdUI, false);
  flow::SetRewardAd(false);
  if (watchAdBooster) watchAdBooster->whichBoosterType = 4;
}

void Timer::ShowRewardAd(int boosterNumber) {
  flow::ShowRewardVideo(boosterNumber);
}

void Timer::BoosterReward(int boosterNumber) {
  // a video that ends after the level was won or lost grants nothing
  if (ended_) return;
  auto* gc = GameController::action.get();
  switch (boosterNumber) {
    case 2:
      if (gc) gc->isRawAvailable = true;
      flow::ShowRawBoosterArrow();
      HideWatchVid();
      break;
    case 1:
      if (gc) gc->isMultiColorAvailable = true;
      flow::ShowMultiBoosterArrow();
      HideWatchVid();
      break;
    case 0:
      AddTime(5);
      break;
    default:
      break;
  }
}

void Timer::AddTime(int timeToAdd) {
  // The countdown picks up the new value at its next tick, so the labels follow within about a
  // second: 10 seconds left become 15.
  GameTime += timeToAdd;
  engine::Debug::Log("Gametime after watch ad " + std::to_string(GameTime));
  if (auto* gc = GameController::action.get())
    gc->currentBooster = GameController::BoosterType::None;
}

bool Timer::OnMessage(std::string_view operation) {
  if (operation == "Restart")
    Restart();
  else if (operation == "Next")
    Next();
  else if (operation == "Home")
    Home();
  else if (operation == "Resume")
    Resume();
  else if (operation == "Pause")
    Pause();
  else if (operation == "Music")
    Music(nullptr);
  else if (operation == "Sound")
    Sound(nullptr);
  else if (operation == "HideWatchVid") {
    Click();
    HideWatchVid();
  } else if (operation == "StartPlayingAd") {
    if (watchAdBooster) watchAdBooster->StartPlayingAd();
  } else if (operation == "closeInstruction")
    StarMove::CloseInstructionPopup();
  else
    return false;
  // True for a known name, even when the method then ignored the press; false lets the caller know
  // that the name was not one of these.
  return true;
}
