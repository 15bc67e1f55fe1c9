// Playing a level from the keyboard: the cursor, the pick and the swap go
// through the same checks as a finger's drag.
#include "MatchScene.h"
#include "engine/KeyboardFocus.h"
#include "match/BoardKeyboard.h"

using matchtest::LineOfThree;
using matchtest::MatchScene;

namespace {

class Keys {
 public:
  explicit Keys(MatchScene& s) : s_(s) {}
  void Press(engine::Key k) {
    engine::Input::BeginFrame();
    engine::Input::KeyDown(k);
    s_.world().Step(MatchScene::kStep);
    engine::Input::KeyUp(k);
  }
  BoardKeyboard& board() {
    BoardKeyboard* b = nullptr;
    s_.world().ForEach<BoardKeyboard>([&](BoardKeyboard& k) { b = &k; });
    return *b;
  }

 private:
  MatchScene& s_;
};

TEST(KeyboardPlay, ArrowsMoveTheCursorSpacePicksAndAnArrowSwapsIntoALine) {
  MatchScene s(LineOfThree());
  Keys k(s);
  BoardKeyboard& b = k.board();
  EXPECT_FALSE(b.cursor->activeSelf());
  k.Press(engine::Key::Left);  // the first key only shows the cursor
  EXPECT_TRUE(b.cursor->activeSelf());
  EXPECT_EQ(b.x, 3);
  EXPECT_EQ(b.y, 4);
  k.Press(engine::Key::Left);
  for (int i = 0; i < 3; ++i) k.Press(engine::Key::Down);
  EXPECT_EQ(b.x, 2);
  EXPECT_EQ(b.y, 1);
  EXPECT_EQ(b.cursor->localPosition.xy(), engine::Vec2(2, 1));
  k.Press(engine::Key::Space);
  ASSERT_TRUE(s.gc().Pointer);
  EXPECT_EQ(s.gc().Pointer.get(), s.At(2, 1)->gameObject());
  EXPECT_TRUE(s.gc().Selector->activeSelf());
  k.Press(engine::Key::Down);  // the swap and the clear, as a drag from (2,1) onto (2,0)
  EXPECT_EQ(s.Type(0, 0), -1);
  EXPECT_EQ(s.Type(1, 0), -1);
  EXPECT_EQ(s.Type(2, 0), -1);
  EXPECT_FALSE(s.gc().Pointer);
  s.Frames(120);
  EXPECT_GT(s.Score(), 0);
}

TEST(KeyboardPlay, ARefusedSwapSpringsBackAndPickingAgainLetsGo) {
  MatchScene s(LineOfThree());
  Keys k(s);
  BoardKeyboard& b = k.board();
  const int before = s.Type(4, 4);
  k.Press(engine::Key::Enter);  // shows the cursor
  k.Press(engine::Key::Right);  // (4, 4)
  k.Press(engine::Key::Enter);  // pick
  ASSERT_TRUE(s.gc().Pointer);
  k.Press(engine::Key::Enter);  // the same jewel again: let go
  EXPECT_FALSE(s.gc().Pointer);
  EXPECT_FALSE(s.gc().Selector->activeSelf());
  k.Press(engine::Key::Enter);
  k.Press(engine::Key::Up);  // no line: the pair springs back
  s.Frames(40);
  EXPECT_EQ(s.Type(4, 4), before);
  EXPECT_EQ(b.x, 4);
  EXPECT_EQ(b.y, 5);
  // the edges hold the cursor
  for (int i = 0; i < 12; ++i) k.Press(engine::Key::Up);
  EXPECT_EQ(b.y, 8);
}

TEST(KeyboardPlay, APausedGameTakesNoBoardKeysAndTheRingPressesThePanelsButtons) {
  MatchScene s(LineOfThree());
  Keys k(s);
  BoardKeyboard& b = k.board();
  Timer::timer->Pause();
  s.Frame();
  k.Press(engine::Key::Space);
  EXPECT_FALSE(b.cursor->activeSelf());
  EXPECT_FALSE(s.gc().Pointer);
  // Tab shows the ring on the pause panel's first button; Enter presses it
  k.Press(engine::Key::Tab);
  ASSERT_TRUE(engine::KeyboardFocus::ringShown());
  engine::Button* first = engine::KeyboardFocus::current->focused.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name, "ResumeButton");
  k.Press(engine::Key::Enter);
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
}

TEST(KeyboardPlay, TheFocusRingAndTheBoardCursorNeverShowTogether) {
  MatchScene s(LineOfThree());
  Keys k(s);
  BoardKeyboard& b = k.board();
  k.Press(engine::Key::Left);  // the cursor shows
  ASSERT_TRUE(b.cursor->activeSelf());
  k.Press(engine::Key::Tab);  // the ring takes over
  ASSERT_TRUE(engine::KeyboardFocus::ringShown());
  s.Frame();
  EXPECT_FALSE(b.cursor->activeSelf()) << "the cursor stayed beside the focus ring";
  // a press hides the ring; the next arrow shows the cursor again, alone
  s.Press(0, 8);
  s.Release();
  k.Press(engine::Key::Left);
  EXPECT_FALSE(engine::KeyboardFocus::ringShown());
  EXPECT_TRUE(b.cursor->activeSelf());
}

}  // namespace
