#pragma once
// The level timer: the countdown, the play states and the three ways a level
// ends (won, lost, the classic level-up), the pause panel and the buttons of
// the result panels, the interstitial at the end of a level, and the reward
// offer that opens over the board. One per play scene, reached through
// Timer::timer.
#include <string>
#include <string_view>

#include "board/BoardCodes.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

class WatchAdBooster;

class Timer : public engine::ComponentOf<Timer> {
 public:
  enum GameState {
    PLAYING = kStatePlaying,
    PAUSE = kStatePause,
    WIN = kStateWin,
    LOST = kStateLost
  };

  static inline engine::Ref<Timer> timer;

  int GameTime = kLevelTime;                      // seconds left in the level
  engine::Ref<engine::Text> timerText;            // the time left on the HUD ("4:30")
  engine::Ref<engine::Text> watchAdTimeText;      // the same on the reward offer
  engine::Ref<engine::Image> Timebar;             // the time bar, full from the start
  engine::Ref<engine::GameObject> NoSelect;       // the input blocker over the board
  engine::Ref<engine::GameObject> PauseUI;        // the pause panel
  engine::Ref<engine::GameObject> Nomove;         // the no-move notice
  engine::Ref<engine::GameObject> WinUI, LoseUI;  // the result panels
  engine::Ref<engine::GameObject> WinAnimationUI, LoseAnimationUI;  // the banners
  engine::Ref<engine::GameObject> StarsUIWin, StarsUILose;          // their star decorations
  engine::Ref<engine::GameObject> LevelUpUI;  // "Level up!", the classic level-up's banner
  engine::Ref<engine::GameObject> watchAdUI;  // the reward offer
  engine::Ref<WatchAdBooster> watchAdBooster;
  int ScoreStack = 0;      // classic points waiting to be counted
  bool startplus = false;  // the classic counter runs
  engine::SequenceHandle TimerRoutine;
  engine::SequenceHandle LoseAnimateviewRoutine;
  engine::SequenceHandle AnimateView;
  // The canvases of the timer text, the time bar and the boss health bar.
  engine::Ref<engine::Canvas> timerCanvas, timebarCanvas, healthCanvas;
  // The star instruction popup (the star's intro opens it), for the blocker rule.
  engine::Ref<engine::GameObject> Instruction;
  // The boss information popup, for the list of what is shown.
  engine::Ref<engine::GameObject> BossPopup;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- the countdown and the play states ---
  void TimeTick(bool b);
  void TimeUp();
  void Win();
  void Lost();
  void ClassicLvUp();
  void Pause();
  void Resume();
  void DisableJewel(bool b);
  void showFullAds();
  void CanvasUp();
  void BossLevelCanvasUp();
  void ResetCanvas();
  void ScoreBarProcess(int points);

  // --- buttons of the pause and result panels ---
  void Restart();
  void Home();
  void Next();
  void Music(engine::GameObject* button);
  void Sound(engine::GameObject* button);

  // --- the reward offer ---
  void ShowWatchVideoPopup(int boosterType);
  void HideWatchVid();
  void ShowRewardAd(int boosterNumber);
  void BoosterReward(int boosterNumber);
  void AddTime(int timeToAdd);

  // Hides the input blocker unless something still needs it: the level is
  // not being played, or an offer, an information popup, the star instruction
  // or a reshuffle is open.
  void ReleaseNoSelect();
  // The level has ended (won, lost or levelled up): the first ending stands.
  bool ended() const { return ended_; }
  bool offerOpen() const;

  bool OnMessage(std::string_view operation) override;

  // The text the countdown shows for `seconds` ("4:30", "0:09").
  static std::string FormatTime(int seconds);
  // The text shown now.
  std::string timeText;
  // Drawing order of the timer and bars: 5 while a popup covers the board.
  int canvasOrder = 1;

 private:
  engine::Sequence Countdown();
  engine::Sequence IEWin();
  engine::Sequence WinCharacterAnimation();
  engine::Sequence DisableAll();
  engine::Sequence ILose();
  engine::Sequence UpLevel();
  engine::Sequence IEScoreBarProcess();
  void ShowTime();
  void PlayNextLevelHere(int level);
  void CloseOfferForEnding();
  bool ended_ = false;
};
