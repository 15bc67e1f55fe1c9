// Tweens advance with the world's scaled frame time.
#include <gtest/gtest.h>

#include "engine/Tween.h"
#include "engine/World.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60;

class TweenTest : public ::testing::Test {
 protected:
  void Steps(int n) {
    for (int i = 0; i < n; ++i) w.Step(kStep);
  }
  World w;
};

// Static casts print the curve's number on a failure. The input 2 stands for a frame that steps
// past the tween's end: it must give the end value and not run on along the curve.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InOutSine,
                 Ease::OutBack}) {
    EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << static_cast<int>(e);
    EXPECT_FLOAT_EQ(EaseValue(e, 1), 1) << static_cast<int>(e);
    EXPECT_FLOAT_EQ(EaseValue(e, 2), 1) << "clamped " << static_cast<int>(e);
  }
  EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.25f), 0.25f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f) << "overshoots before settling";
}

// Thirty frames are half of the one second, so x is halfway from -6 to 0, at -3. The midpoint is
// checked loosely because frame times add up with rounding, the end tightly because the tween must
// land on its target. The y check shows that MoveX leaves the other axes alone.
TEST_F(TweenTest, MoveXReachesItsTargetExactlyAtTheEndAndStops) {
  auto* obj = w.CreateObject("panel");
  obj->localPosition = {-6, 2, 0};
  Tween::MoveX(obj, 0, 1.0f);
  Steps(30);
  EXPECT_NEAR(obj->localPosition.x, -3, 1e-3);
  EXPECT_FLOAT_EQ(obj->localPosition.y, 2);
  Steps(30);
  EXPECT_FLOAT_EQ(obj->localPosition.x, 0);
  EXPECT_FALSE(Tween::IsTweening(obj));
  obj->localPosition.x = 5;  // nothing keeps writing x afterwards
  Steps(5);
  EXPECT_FLOAT_EQ(obj->localPosition.x, 5);
}

TEST_F(TweenTest, TimeScaleZeroHoldsATweenAndOneLetsItGoOn) {
  auto* obj = w.CreateObject("panel");
  Tween::MoveX(obj, 6, 1.0f);
  Steps(31);
  const float held = obj->localPosition.x;
  w.timeScale = 0;
  // Two seconds of frozen frames, more than the 29 frames the tween still needs, so a tween
  // running on unscaled time would finish here.
  Steps(120);
  EXPECT_FLOAT_EQ(obj->localPosition.x, held);
  w.timeScale = 1;
  Steps(40);
  EXPECT_FLOAT_EQ(obj->localPosition.x, 6);
}

// The 0.5 seconds are one way, 30 frames, so a full round takes 60: from scale 1 it is at 2 after
// 30 frames and at 1 again after 60. The target's z equals the start's, so z must not move.
TEST_F(TweenTest, AScaleLoopGoesOutAndBackUntilCancelled) {
  auto* obj = w.CreateObject("hand");
  Tween::ScaleLoop(obj, {2, 2, 1}, 0.5f, Ease::Linear);
  struct Case {
    int frames;  // frames since the loop began
    float scale;
  };
  int done = 0;
  for (Case c : {Case{15, 1.5f}, Case{30, 2.0f}, Case{45, 1.5f}, Case{60, 1.0f}, Case{75, 1.5f}}) {
    // The table counts frames from the loop's start, so only the difference is stepped: 30 - 15 =
    // 15 for the second row.
    Steps(c.frames - done);
    done = c.frames;
    EXPECT_NEAR(obj->localScale.x, c.scale, 1e-3) << "after " << c.frames << " frames";
    EXPECT_NEAR(obj->localScale.y, c.scale, 1e-3);
    EXPECT_FLOAT_EQ(obj->localScale.z, 1);
  }
  Tween::Cancel(obj);
  const float left = obj->localScale.x;
  Steps(20);
  EXPECT_FLOAT_EQ(obj->localScale.x, left);
  EXPECT_FALSE(Tween::IsTweening(obj));
}

// The second loop begins while the scale is somewhere between 0.5 and 1. The scale to restore is
// the 0.5 from before the first loop, not the one found at the restart.
TEST_F(TweenTest, CancelAndRestorePutsBackTheRestScaleEvenAfterARestartedLoop) {
  auto* obj = w.CreateObject("hand");
  obj->localScale = {0.5f, 0.5f, 1};
  Tween::ScaleLoop(obj, {1, 1, 1}, 0.5f);
  Steps(20);
  Tween::ScaleLoop(obj, {1.5f, 1.5f, 1}, 0.5f);  // restarted mid-way
  Steps(20);
  Tween::CancelAndRestoreScale(obj);
  EXPECT_FLOAT_EQ(obj->localScale.x, 0.5f);
  EXPECT_FLOAT_EQ(obj->localScale.y, 0.5f);
}

TEST_F(TweenTest, CancelStopsBothKindsAndALaterMoveReplacesAnEarlierOne) {
  auto* obj = w.CreateObject("o");
  Tween::MoveX(obj, 10, 1.0f);
  Steps(10);
  Tween::MoveX(obj, -10, 1.0f);  // replaces: from where it is now to -10
  Steps(61);
  EXPECT_FLOAT_EQ(obj->localPosition.x, -10);

  Tween::MoveX(obj, 0, 1.0f);
  Tween::ScaleLoop(obj, {3, 3, 1}, 1.0f);
  Steps(10);
  // Plain Cancel leaves position and scale where they are, unlike CancelAndRestoreScale.
  Tween::Cancel(obj);
  const Vec3 p = obj->localPosition, s = obj->localScale;
  Steps(30);
  EXPECT_EQ(obj->localPosition, p);
  EXPECT_EQ(obj->localScale, s);
}

// The copy is made ten frames into the move, so it keeps the position reached by then but not the
// tween. The 70 steps run past the 50 frames the original still had to go. A null object is
// accepted: MoveX answers 0 and Cancel does nothing.
TEST_F(TweenTest, ACopyStartsIdleAndADestroyedObjectTakesItsTweensAlong) {
  auto* obj = w.CreateObject("o");
  Tween::MoveX(obj, 4, 1.0f);
  Steps(10);
  auto* copy = w.Instantiate(obj, nullptr);
  const float copyX = copy->localPosition.x;
  EXPECT_FALSE(Tween::IsTweening(copy));
  Destroy(obj);
  Steps(70);  // no use of the destroyed object
  EXPECT_FLOAT_EQ(copy->localPosition.x, copyX);
  EXPECT_EQ(Tween::MoveX(nullptr, 1, 1), 0u);
  Tween::Cancel(nullptr);
}

// No frame is stepped, so the target must be written by MoveX itself.
TEST_F(TweenTest, AZeroDurationMoveLandsAtOnce) {
  auto* obj = w.CreateObject("o");
  Tween::MoveX(obj, 3, 0);
  EXPECT_FLOAT_EQ(obj->localPosition.x, 3);
  EXPECT_FALSE(Tween::IsTweening(obj));
}

}  // namespace
