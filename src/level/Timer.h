#pragma once
// The level timer: the countdown, the play states and the end of a level.
// This holds what the board and the match engine call; the result panels and
// the reward offer join it later.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

class Timer : public engine::ComponentOf<Timer> {
 public:
  enum GameState { PLAYING = 0, PAUSE = 1, WIN = 2, LOST = 3 };

  static inline engine::Ref<Timer> timer;

  int GameTime = 270;                       // seconds left in the level
  engine::Ref<engine::TextMesh> timerText;  // shows the time left ("4:30")
  // The input blocker: while shown, touches do not reach the board.
  engine::Ref<engine::GameObject> NoSelect;
  engine::Ref<engine::GameObject> PauseUI;
  // The no-move notice, shown by the no-move check and the reshuffle.
  engine::Ref<engine::GameObject> Nomove;
  engine::Ref<engine::GameObject> WinUI, LoseUI;
  engine::Ref<engine::GameObject> WinAnimationUI, LoseAnimationUI;
  engine::Ref<engine::GameObject> StarsUIWin, StarsUILose;
  engine::SequenceHandle TimerRoutine;
  engine::SequenceHandle LoseAnimateviewRoutine;
  engine::SequenceHandle AnimateView;

  static constexpr int ClassicBaseScore = 5000;

  void Awake() override;
  void OnDestroy() override;

  // Starts the countdown.
  void TimeTick(bool b);
  void TimeUp();
  void Win();
  void Lost();
  void Pause();
  void Resume();
  void DisableJewel(bool b);
  void CanvasUp();
  void ResetCanvas();
  // Buttons of the pause and result panels: play the level again from the
  // start, or go on to the next level. Until the map screen exists both stay
  // in the play scene.
  void Restart();
  void Next();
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
  engine::Sequence DisableAll();
  engine::Sequence ILose();
};
