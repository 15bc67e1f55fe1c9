// A gamepad plays the whole game on the keyboard's paths: the buttons, as an
// input script (or a player's recording) writes them, against each screen.
#include <string>

#include "../support/PadPresses.h"
#include "MatchScene.h"
#include "engine/KeyboardFocus.h"
#include "level/Timer.h"
#include "match/BoardKeyboard.h"

using matchtest::LineOfThree;
using matchtest::MatchScene;

namespace {

// Presses the pad buttons named in `buttons`, one a frame, then lets
// `settle` frames pass.
void Pad(MatchScene& s, const std::string& buttons, int settle = 2) {
  testutil::PressPads(buttons, [&] { s.world().Step(MatchScene::kStep); });
  s.Frames(settle);
}

bool PausePanelShown() {
  return Timer::timer && Timer::timer->PauseUI && Timer::timer->PauseUI->activeSelf();
}

TEST(GamepadPlay, TheButtonsPlayALevel) {
  struct Case {
    const char* what;
    const char* buttons;
    int state;  // the play state after them
    bool pausePanel;
  } cases[] = {
      {"Start pauses", "Start", Timer::PAUSE, true},
      {"Start again resumes", "Start Start", Timer::PLAYING, false},
      {"B is back: it pauses", "B", Timer::PAUSE, true},
      {"and B again resumes", "B B", Timer::PLAYING, false},
      {"on the pause panel the d-pad shows the ring and A presses its first button", "Start Down A",
       Timer::PLAYING, false},
      {"X, Y and Back do nothing", "X Y Back", Timer::PLAYING, false},
  };
  for (const auto& c : cases) {
    MatchScene s(LineOfThree());
    Pad(s, c.buttons);
    EXPECT_EQ(s.gc().GameState, c.state) << c.what;
    EXPECT_EQ(PausePanelShown(), c.pausePanel) << c.what;
  }
}

TEST(GamepadPlay, TheDPadMovesTheCursorAndAPicksAndSwapsIntoALine) {
  MatchScene s(LineOfThree());
  BoardKeyboard* b = nullptr;
  s.world().ForEach<BoardKeyboard>([&](BoardKeyboard& k) { b = &k; });
  ASSERT_NE(b, nullptr);
  Pad(s, "Left", 0);  // the first press only shows the cursor
  EXPECT_TRUE(b->cursor->activeSelf());
  Pad(s, "Left Down Down Down", 0);
  EXPECT_EQ(b->x, 2);
  EXPECT_EQ(b->y, 1);
  Pad(s, "A", 0);
  ASSERT_TRUE(s.gc().Pointer);
  EXPECT_EQ(s.gc().Pointer.get(), s.At(2, 1)->gameObject());
  Pad(s, "Down", 0);  // the swap, as a drag from (2, 1) onto (2, 0): the line clears
  EXPECT_EQ(s.Type(0, 0), -1);
  EXPECT_EQ(s.Type(1, 0), -1);
  EXPECT_EQ(s.Type(2, 0), -1);
  s.Frames(120);
  EXPECT_GT(s.Score(), 0);
  // a paused level takes no board buttons
  Pad(s, "Start");
  Pad(s, "A");
  EXPECT_FALSE(s.gc().Pointer);
}

}  // namespace
