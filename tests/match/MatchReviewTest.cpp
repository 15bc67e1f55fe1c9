// Scenarios where timed steps of the match engine overlap: a special jewel
// that a power removes before it becomes pickable, and a colour clear whose
// beams are still flying when the level ends.
#include <gtest/gtest.h>

#include "MatchScene.h"

using matchtest::MatchScene;
using matchtest::Show;
using testutil::Jewels;

// Frame F: a line of four in row 0, its bomb placed at (2,0) at F+24.
// Frame F+16: a line of three in row 1 takes the bomb at (3,1) with it; that
// bomb goes off at F+28 and removes the new bomb at (2,0), whose touch area
// must stay off although its own placement would switch it on at F+36.
TEST(MatchOverlap, ASpecialJewelRemovedBeforeItIsPickableIsNeverPickable) {
  // B: a bomb of colour 1
  MatchScene s(Jewels(
      {
          "-----1-",
          "--0B1--",
          "00-0---",
      },
      {{'B', "1:1"}}));
  s.Press(2, 1);
  s.Hold(2, 0);  // F
  s.Release();
  s.Frames(13);   // F+14
  s.Press(5, 2);  // F+15
  s.Hold(5, 1);   // F+16
  EXPECT_EQ(s.Type(3, 1), -1) << Show(s.Types());
  s.Release();  // F+17
  s.Frames(7);  // F+24: the new bomb is placed
  ASSERT_EQ(s.Power(2, 0), GameController::BOOM) << Show(s.Types());
  engine::Ref<JewelObj> bomb = s.At(2, 0);
  s.Frames(4);  // F+28: the bomb at (3,1) goes off
  ASSERT_TRUE(bomb);
  EXPECT_TRUE(bomb->isLeaving);
  EXPECT_EQ(s.Type(2, 0), -1);
  for (int f = 28; f <= 41 && bomb; ++f) {
    EXPECT_FALSE(bomb->Collider()->enabled()) << "F+" << f;
    s.Frame();
  }
  EXPECT_FALSE(bomb) << "gone once its removal has run";
}

// A colour clear blocks the board for 0.2 s and then frees it, unless the
// level has ended in the meantime: the end of the level blocks it for good.
struct EndCase {
  const char* name;
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
  void (*end)();  // what happens while the beams fly; none: nothing
  bool blocked;   // the board is still blocked after the beams
};

class MatchColourClearEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(MatchColourClearEnd, BlockerAfterTheBeams) {
  MatchScene s(Jewels({
      "0------",
      "-------",
      "-------",
      "-------",
      "---M0--",
      "~",
  }));
  s.Press(3, 4);
  s.Hold(4, 4);  // F: the beams fly, the board is blocked
  ASSERT_TRUE(Timer::timer->NoSelect->activeSelf());
  s.Frames(3);
  if (GetParam().end) GetParam().end();
  s.Frames(12);
  EXPECT_EQ(Timer::timer->NoSelect->activeSelf(), GetParam().blocked);
  if (GetParam().blocked) {
    // a press and a drag on the won or lost board select nothing
    s.Drag(0, 0, 1, 0);
    EXPECT_FALSE(s.gc().Pointer);
  }
}

INSTANTIATE_TEST_SUITE_P(MatchEnds, MatchColourClearEnd,
                         ::testing::Values(EndCase{"StillPlaying", nullptr, false},
                                           EndCase{"Won", [] { Timer::timer->Win(); }, true},
                                           EndCase{"TimeUp", [] { Timer::timer->TimeUp(); }, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A selected jewel that starts to fall keeps its selection and the marker
// follows it down; a neighbour under the finger is swapped with it only once
// it has landed, so that on screen it ends where the board holds it.
TEST(MatchOverlap, ASelectedJewelThatFallsIsSwappedOnceItHasLanded) {
  // A is a 1 and B a 2
  MatchScene s(Jewels(
      {
          "A------",
          "2------",
          "2------",
          "0B-----",
          "0------",
          "-0-----",
      },
      {{'A', "1"}, {'B', "2"}}));
  engine::Ref<JewelObj> a = s.At(0, 5);
  engine::Ref<JewelObj> partner = s.At(1, 2);
  s.Drag(1, 0, 0, 0);  // clears (0,0) (0,1) (0,2); column 0 falls by three in the drop pass
  ASSERT_EQ(s.Type(0, 2), -1) << Show(s.Types());
  s.Press(0, 5);  // select A
  s.Hold(0, 5);
  s.Release();
  ASSERT_EQ(s.gc().Pointer.get(), a->gameObject());
  ASSERT_GE(s.FramesUntil([&] { return a->isMove; }, 120), 0) << "the drop pass";
  s.Press(1, 2);  // the finger on B, A's neighbour once A has landed
  for (int f = 0; f < 6; ++f) s.Hold(1, 2);
  EXPECT_TRUE(a->isMove) << "still falling";
  EXPECT_EQ(s.At(0, 2), a.get()) << "not swapped while it falls";
  // (placed in the frame's input step, before the fall moves on by 1/60 s)
  EXPECT_NEAR(s.gc().Selector->position().y, a->gameObject()->position().y,
              GameController::DROP_SPEED / 60 + 1e-3)
      << "the marker follows it";
  int held = 0;
  while (a->isMove && held < 60) {
    s.Hold(1, 2);
    ++held;
  }
  s.Hold(1, 2);  // the first held frame after it has landed: the pair is tried
  s.Release();
  EXPECT_EQ(s.At(1, 2), a.get()) << Show(s.Types());
  EXPECT_TRUE(partner->isLeaving) << "B made the column in A's cell";
  s.Frames(30);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->jewel.JewelPosition, engine::Vec2(1, 2));
  EXPECT_NEAR(a->gameObject()->localPosition.x, 1, 1e-4);
  EXPECT_NEAR(a->gameObject()->localPosition.y, 2, 1e-4);
}
