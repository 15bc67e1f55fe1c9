// The touch state machine: press, held and release frames, drags and taps,
// the selection marker, the input blocker and the back key.
#include <gtest/gtest.h>

#include "MatchScene.h"

using matchtest::LineOfThree;
using matchtest::MatchScene;
using matchtest::Rows;

namespace {

// Looks only at the two 0s that wait in row 0, which no drag in these tests moves, so both cells
// read -1 only when the line itself was removed and not merely because a jewel was swapped. Ask
// right after the step concerned, since the board refills later.
bool Cleared(const MatchScene& s) {
  return s.Type(0, 0) == -1 && s.Type(1, 0) == -1;
}

}  // namespace

TEST(MatchTouch, DragSwapsInTheFirstFrameTheFingerIsOverTheNeighbour) {
  MatchScene s(LineOfThree());
  s.Press(2, 1);
  EXPECT_FALSE(Cleared(s));
  EXPECT_FALSE(s.gc().Selector->activeSelf()) << "no marker in the press frame";
  // The 0 from (2,1) lands on (2,0), row 0 reads 0 0 0, and the line is taken off the board within
  // this same step.
  s.Hold(2, 0);
  EXPECT_TRUE(Cleared(s));
  EXPECT_FALSE(s.gc().Pointer);
  EXPECT_FALSE(s.gc().Selector->activeSelf()) << "hidden once the pair is handed on";
  EXPECT_TRUE(s.gc().ishold) << "held until the release";
  s.Release();
  EXPECT_FALSE(s.gc().ishold);
}

TEST(MatchTouch, TapThenTapSwapsInTheSecondTouchsFirstHeldFrame) {
  MatchScene s(LineOfThree());
  // Taken before any touch, because At looks up whatever jewel occupies the cell at the time of
  // the call.
  engine::GameObject* first = s.At(2, 1)->gameObject();
  s.Press(2, 1);
  s.Hold(2, 1);
  EXPECT_TRUE(s.gc().Selector->activeSelf()) << "the marker shows from the second frame";
  EXPECT_NEAR(s.gc().Selector->position().x, first->position().x, 1e-4);
  s.Release();
  EXPECT_EQ(s.gc().Pointer.get(), first) << "stays selected after the release";
  // Frames with no finger down must not drop the selection, as the second tap needs it as the
  // first half of the pair.
  s.Frames(5);
  s.Press(2, 0);
  EXPECT_FALSE(Cleared(s)) << "not in the press frame";
  s.Hold(2, 0);
  EXPECT_TRUE(Cleared(s));
}

TEST(MatchTouch, TappingTheSelectedJewelAgainKeepsItSelected) {
  MatchScene s(LineOfThree());
  const Rows before = s.Types();
  engine::GameObject* first = s.At(2, 1)->gameObject();
  s.Press(2, 1);
  s.Release();
  s.Press(2, 1);
  s.Hold(2, 1);
  s.Release();
  EXPECT_EQ(s.gc().Pointer.get(), first);
  EXPECT_EQ(s.Types(), before);
}

TEST(MatchTouch, DiagonalDragMovesTheSelectionAndSwapsFromThere) {
  MatchScene s(LineOfThree());
  engine::GameObject* diagonal = s.At(2, 1)->gameObject();
  s.Press(1, 2);
  s.Hold(2, 1);  // onto the diagonal neighbour: no swap, it becomes the selection
  EXPECT_FALSE(Cleared(s));
  EXPECT_EQ(s.gc().Pointer.get(), diagonal);
  EXPECT_EQ(s.Type(1, 2), 5) << "the first jewel did not move";
  // Still the same touch: the pair is now (2,1) and (2,0), counted from the new selection and not
  // from the pressed cell (1,2).
  s.Hold(2, 0);  // on to its orthogonal neighbour
  EXPECT_TRUE(Cleared(s));
}

TEST(MatchTouch, PressOutsideTheBoardSelectsNothing) {
  MatchScene s(LineOfThree());
  // Pixel can only aim at a cell, so this press is fed to the input by hand. The finger then
  // slides onto (2,0) while down, which must not select a jewel either.
  engine::Input::BeginFrame();
  engine::Input::PointerDown(5, 5);  // the window's corner, far from the board
  s.world().Step(MatchScene::kStep);
  s.Hold(2, 0);
  s.Release();
  EXPECT_FALSE(s.gc().Pointer);
  EXPECT_FALSE(s.gc().Selector->activeSelf());
  EXPECT_FALSE(Cleared(s));
}

TEST(MatchTouch, BlockerStopsNewSelectionsButKeepsAnEarlierOne) {
  MatchScene s(LineOfThree());
  engine::GameObject* first = s.At(2, 1)->gameObject();
  s.Press(2, 1);
  s.Release();
  Timer::timer->NoSelect->SetActive(true);
  s.Drag(2, 0, 2, 1);
  EXPECT_FALSE(Cleared(s)) << "the blocker takes the touch";
  EXPECT_EQ(s.gc().Pointer.get(), first);
  Timer::timer->NoSelect->SetActive(false);
  // One tap on (2,0) completes the swap, so the selection made before the blocker is still usable
  // and not just still stored.
  s.Press(2, 0);
  s.Hold(2, 0);
  EXPECT_TRUE(Cleared(s));
}

TEST(MatchTouch, BlockerWithNothingSelectedSelectsNothing) {
  MatchScene s(LineOfThree());
  Timer::timer->NoSelect->SetActive(true);
  // The same drag clears the line when the blocker is off.
  s.Drag(2, 1, 2, 0);
  EXPECT_FALSE(s.gc().Pointer);
  EXPECT_FALSE(Cleared(s));
}

TEST(MatchTouch, AcceptedSwapPutsBothJewelsInBothArraysAtTheirNewCells) {
  // (0,0) 3 and (0,1) 5; with (1,1) 3 and (2,1) 3 the 3 moving up lines up
  MatchScene s(testutil::Jewels({
      "-33----",
      "-------",
  }));
  // Both objects are held by pointer because the 3 completes 3 3 3 in row 1 and leaves the arrays,
  // so it can't be looked up by cell after the drag.
  engine::GameObject* up = s.At(0, 0)->gameObject();
  engine::GameObject* down = s.At(0, 1)->gameObject();
  s.Drag(0, 0, 0, 1);
  EXPECT_EQ(JewelSpawner::spawn->JewelGrib[0][0].get(), down);
  EXPECT_EQ(JewelSpawner::spawn->JewelGribScript[0][0].get(), down->GetComponent<JewelObj>());
  EXPECT_EQ(down->GetComponent<JewelObj>()->jewel.JewelPosition, engine::Vec2(0, 0));
  EXPECT_TRUE(up->GetComponent<JewelObj>()->isLeaving) << "it made the line";
  // A leaving jewel keeps the cell it was swapped into as its position.
  EXPECT_EQ(up->GetComponent<JewelObj>()->jewel.JewelPosition, engine::Vec2(0, 1));
}

TEST(MatchTouch, BackKeyPausesAndResumesAndDoesNothingOnceTheLevelIsOver) {
  MatchScene s(LineOfThree());
  auto back = [&] {
    engine::Input::BeginFrame();
    engine::Input::KeyDown(engine::Key::Escape);
    s.world().Step(MatchScene::kStep);
    // Let go after the step, so that the next call is a new key press.
    engine::Input::KeyUp(engine::Key::Escape);
  };
  // The default 100 settle frames last about 1.67 s, past the level's start at 1.5 s.
  ASSERT_EQ(s.gc().GameState, Timer::PLAYING);
  back();
  EXPECT_EQ(s.gc().GameState, Timer::PAUSE);
  back();
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  s.gc().SetGameState(Timer::WIN);
  back();
  EXPECT_EQ(s.gc().GameState, Timer::WIN);
}
