// Randomness, input scripts and the point query.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Checks seeded random draws, scripted input, the point query and the camera's conversions between
// screen and world. Random, Input and Screen are reached through static calls, so a test seeds,
// resets or sizes them first instead of relying on what ran before. The script tests parse a text,
// then call BeginFrame and Apply for a frame and read the flags from Input. The point query takes
// no world argument and answers from the colliders the test has placed.
TEST(RandomTest, ASeedReplaysTheSameDrawsAndRangesHoldTheirBounds) {
  Random::Seed(42);
  std::vector<int> a;
  for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 6));
  // The same seed restarts the sequence. The second loop must make the same calls in the same
  // order, or the comparison means nothing.
  Random::Seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 6), a[static_cast<size_t>(i)]);
  std::vector<int> seen(7, 0);
  for (int i = 0; i < 7000; ++i) {
    int v = Random::Range(0, 7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    ++seen[static_cast<size_t>(v)];
    float f = Random::value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  // 7000 draws over 7 values average 1000 each, so 800 leaves room for scatter but catches a value
  // that comes up too rarely.
  for (int n : seen) EXPECT_GT(n, 800);
  EXPECT_EQ(Random::Range(3, 3), 3);
}

TEST(InputScriptTest, EventsArriveOnTheirFramesAndBadLinesAreNamed) {
  std::string err;
  auto s =
      InputScript::Parse("# drag\n2 press 10 20\n3 hold 40 20\n4 release 40 20\n5 back\n", &err);
  ASSERT_TRUE(s) << err;
  Input::Reset();
  // BeginFrame must come before Apply: it ends the one-frame flags of the previous frame. After
  // the next BeginFrame the down flag is gone while the button still counts as held.
  Input::BeginFrame();
  s->Apply(2);
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButton());
  Input::BeginFrame();
  s->Apply(3);
  EXPECT_FALSE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_FLOAT_EQ(Input::mouseX(), 40);
  Input::BeginFrame();
  s->Apply(4);
  EXPECT_TRUE(Input::GetMouseButtonUp());
  EXPECT_FALSE(Input::GetMouseButton());
  Input::BeginFrame();
  s->Apply(5);
  EXPECT_TRUE(Input::backPressed());

  struct Bad {
    const char* text;
    const char* error;
  } bads[] = {
      {"x press 1 2", "line 1: the frame number must be a whole number from 1"},
      {"1 press 1", "line 1: a pointer event needs X and Y"},
      {"1 jump", "line 1: unknown event 'jump'"},
      {"\n2 press 1 y", "line 2: 'y' is not a number"},
      {"5 back\n4 back", "line 2: frames must not go backwards"},
      {"1 press nowhere 1 2", "line 1: unknown target 'nowhere'"},
      // frame arithmetic (the last frame + 60) must never overflow
      {"9223372036854775807 back",
       "line 1: the frame number 9223372036854775807 is out of range (1 to 1000000000000)"},
      {"2 back\n99999999999999999999 back",
       "line 2: the frame number 99999999999999999999 is out of range (1 to 1000000000000)"},
      {"-99999999999999999999 back",
       "line 1: the frame number -99999999999999999999 is out of range (1 to "
       "1000000000000)"}};
  for (auto& b : bads) {
    EXPECT_FALSE(InputScript::Parse(b.text, &err)) << b.text;
    EXPECT_EQ(err, b.error);
  }
}

TEST(InputScriptTest, EveryEventOfAFrameArrivesAndFramesBetweenStayQuiet) {
  std::string err;
  auto s = InputScript::Parse(
      "1 back\n4 press 10 20\n4 hold 30 20\n4 release 30 20\n9 back\n1000000000000 back\n", &err);
  ASSERT_TRUE(s) << err;
  EXPECT_EQ(s->lastFrame(), InputScript::MAX_FRAME);
  // Frame 4 has press, hold and release together, so both down and up are set. Frames 2, 5 and 10
  // have no event and must set nothing.
  struct Frame {
    int64_t frame;
    bool back, down, up;
  } frames[] = {{1, true, false, false},
                {2, false, false, false},
                {4, false, true, true},
                {5, false, false, false},
                {9, true, false, false},
                {10, false, false, false},
                {InputScript::MAX_FRAME, true, false, false}};
  for (const auto& f : frames) {
    // The reset makes sure that a flag seen below comes from this Apply and not from an earlier
    // row.
    Input::Reset();
    Input::BeginFrame();
    s->Apply(f.frame);
    EXPECT_EQ(Input::backPressed(), f.back) << f.frame;
    EXPECT_EQ(Input::GetMouseButtonDown(), f.down) << f.frame;
    EXPECT_EQ(Input::GetMouseButtonUp(), f.up) << f.frame;
  }
}

TEST(Physics2DTest, ThePointQueryReturnsTheNearestAreaAndSkipsSwitchedOffOnes) {
  World w;
  auto* back = w.CreateObject("Jewel");
  back->AddComponent<BoxCollider2D>();
  auto* front = w.CreateObject("NoSelect");
  // A lower z is nearer: -5 puts this object in front of the jewel at 0, and its 7 by 9 box covers
  // the queried point.
  front->localPosition = {0, 0, -5};
  auto* blocker = front->AddComponent<BoxCollider2D>();
  blocker->size = {7, 9};
  auto* circle = w.CreateObject("Round");
  circle->localPosition = {3, 0, 0};
  circle->AddComponent<CircleCollider2D>()->radius = 0.5f;
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f})->gameObject(), front);
  blocker->set_enabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f})->gameObject(), back);
  // The collider is switched on again while its object is inactive, so the inactive object alone
  // must hide it.
  front->SetActive(false);
  blocker->set_enabled(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f})->gameObject(), back);
  // The blocker reaches x = 3.5 and would win here if its object were active. The circle at x = 3
  // has radius 0.5: this point is 0.4 away, the next one about 0.57.
  EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0})->gameObject(), circle);
  EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0.4f}), nullptr);  // outside the circle's corner
  EXPECT_EQ(Physics2D::OverlapPoint({10, 10}), nullptr);
}

TEST(CameraTest, ScreenAndWorldPointsRoundTripThroughTheLetterbox) {
  World w;
  Screen::SetSize(540, 900);
  auto* camObj = w.CreateObject("Main Camera");
  camObj->localPosition = {0, 0, -10};
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 6;
  Vec3 centre = cam->ScreenToWorldPoint({270, 450});
  EXPECT_NEAR(centre.x, 0, 1e-4);
  EXPECT_NEAR(centre.y, 0, 1e-4);
  // Screen y 0 is the top edge, which lies orthographicSize (6) above the centre.
  Vec3 top = cam->ScreenToWorldPoint({270, 0});
  EXPECT_NEAR(top.y, 6, 1e-4);
  // At 900 pixels of height this aspect gives a picture about 438 wide, which leaves a bar of
  // about 51 pixels on each side of the 540.
  cam->SetAspect(0.4864865f);  // narrower than the window: bars left and right
  Vec2 s = cam->WorldToScreenPoint({1, 2, 0});
  Vec3 back = cam->ScreenToWorldPoint(s);
  EXPECT_NEAR(back.x, 1, 1e-3);
  EXPECT_NEAR(back.y, 2, 1e-3);
  EXPECT_GT(cam->pixelRect().x, 0);
}

}  // namespace
