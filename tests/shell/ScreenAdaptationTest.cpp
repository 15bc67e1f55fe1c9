// Fitting the game to the screen: the tall-screen rule, the cover stretch and
// the two adapters against the 480 x 800 reference, again after a resize.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "shell/LoadWaiting.h"
#include "shell/ScreenAdaptation.h"

namespace {

constexpr float kStep = 1.0f / 60;

class ScreenAdaptation : public ::testing::Test {
 protected:
  void SetUp() override {
    oldW_ = engine::Screen::width();
    oldH_ = engine::Screen::height();
  }
  // The screen size is shared by the whole process, so later tests need the old one back.
  void TearDown() override { engine::Screen::SetSize(oldW_, oldH_); }
  engine::Camera* MakeCamera() {
    auto* cam = w.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    // Half of the view's height, so the camera sees 10 units from bottom to top.
    cam->orthographicSize = 5;
    return cam;
  }
  engine::World w;
  int oldW_ = 0, oldH_ = 0;
};

TEST_F(ScreenAdaptation, TallScreensGetTheNarrowAspectFromARatioOfTwoDecimals) {
  struct Case {
    int w, h;
    bool tall;
  };
  for (Case c : {Case{1080, 2160, true}, Case{1080, 2340, true}, Case{720, 1600, true},
                 Case{1080, 2154, false},  // 1.994 is 1.99
                 Case{1080, 2155, true},   // 1.9954 rounds to 2.00
                 Case{1080, 1920, false}, Case{480, 800, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    engine::Screen::SetSize(c.w, c.h);
    auto* cam = MakeCamera();
    cam->SetAspect(0.7f);  // as the scene set it
    EXPECT_EQ(TallScreen::Apply(cam), c.tall);
    EXPECT_FLOAT_EQ(cam->aspect(), c.tall ? 0.4864865f : 0.7f) << "a short screen keeps it";
    // The next case makes its own camera, so this one must not stay in the world.
    w.DestroyImmediate(cam->gameObject());
  }
  // 2.005 and 2.015 both lie halfway between two hundredths: 200.5 goes to 200 and 201.5 to 202.
  // Rounding halves upwards would give 2.01 for the first.
  EXPECT_DOUBLE_EQ(TallScreen::RoundedRatio(1000, 2005), 2.0) << "a half goes to the even digit";
  EXPECT_DOUBLE_EQ(TallScreen::RoundedRatio(1000, 2015), 2.02);
}

TEST_F(ScreenAdaptation, TheLoadingSceneLogsTheOldAspectBeforeNarrowing) {
  engine::Screen::SetSize(1080, 2160);
  auto* cam = MakeCamera();
  engine::LogCapture log;
  // No step follows, so the logging and the narrowing must happen while the component is being
  // added. The logged 0.5 is 1080 / 2160, the aspect before the change.
  w.CreateObject("LoadWaiting")->AddComponent<LoadWaiting>();
  EXPECT_EQ(log.lines(), std::vector<std::string>{"aspect ration before 0.5"});
  EXPECT_FLOAT_EQ(cam->aspect(), 0.4864865f);
}

TEST_F(ScreenAdaptation, AResizeReappliesTheTallRule) {
  engine::Screen::SetSize(540, 900);
  auto* cam = MakeCamera();
  cam->gameObject()->AddComponent<TallScreenWatcher>();
  w.Step(kStep);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.6f);
  engine::Screen::SetSize(1080, 2340);
  w.Step(kStep);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.4864865f);
  // Leaving the tall range must bring back the window's own aspect, 0.5625, instead of keeping the
  // narrow one.
  engine::Screen::SetSize(1080, 1920);
  w.Step(kStep);
  EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
}

TEST_F(ScreenAdaptation, TheAdaptersWidenOrShrinkAgainstThreeToFive) {
  struct Case {
    int w, h;
    float percent;
    engine::Vec3 multi, shrink;  // from a starting scale of (2, 3, 7)
  };
  // The percentage is the width over 0.6 of the height: 720 / 960 = 0.75 and 1200 / 960 = 1.25.
  // MultiResolution applies it to x alone and sets z to 1 in each case. Resolution applies it to x
  // and y (2 to 1.5, 3 to 2.25) and sets z to 1, but only below 1; otherwise it leaves the scale
  // alone, z = 7 included.
  for (Case c : {Case{480, 800, 1, {2, 3, 1}, {2, 3, 7}},
                 Case{720, 1600, 0.75f, {1.5f, 3, 1}, {1.5f, 2.25f, 1}},
                 Case{1200, 1600, 1.25f, {2.5f, 3, 1}, {2, 3, 7}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    engine::Screen::SetSize(c.w, c.h);
    auto* a = w.CreateObject("a");
    a->localScale = {2, 3, 7};
    auto* m = a->AddComponent<MultiResolution>();
    auto* b = w.CreateObject("b");
    b->localScale = {2, 3, 7};
    auto* r = b->AddComponent<Resolution>();
    w.Step(kStep);
    EXPECT_FLOAT_EQ(m->percentScale, c.percent);
    EXPECT_FLOAT_EQ(r->percentScale, c.percent);
    EXPECT_FLOAT_EQ(m->baseRatio, 0.6f * static_cast<float>(c.h));
    EXPECT_EQ(a->localScale, c.multi);
    EXPECT_EQ(b->localScale, c.shrink);
    w.Step(kStep);  // no resize: nothing compounds
    EXPECT_EQ(a->localScale, c.multi);
    EXPECT_EQ(b->localScale, c.shrink);
    w.DestroyImmediate(a);
    w.DestroyImmediate(b);
  }
}

TEST_F(ScreenAdaptation, AdaptersWorkFromTheFirstScaleAfterAResize) {
  engine::Screen::SetSize(720, 1600);
  auto* a = w.CreateObject("a");
  auto* m = a->AddComponent<MultiResolution>();
  auto* b = w.CreateObject("b");
  b->AddComponent<Resolution>();
  w.Step(kStep);
  EXPECT_FLOAT_EQ(a->localScale.x, 0.75f);
  EXPECT_FLOAT_EQ(b->localScale.y, 0.75f);
  engine::Screen::SetSize(480, 800);
  w.Step(kStep);
  // At 480 x 800 the percentage is 1. Multiplying the current scale would leave 0.75, so a result
  // of 1 shows that the adapter starts from the scale it first saw.
  EXPECT_FLOAT_EQ(a->localScale.x, 1) << "not 0.75 twice";
  // Resolution does not shrink at this size, yet it must still undo its earlier shrinking.
  EXPECT_EQ(b->localScale, engine::Vec3(1, 1, 1));
  EXPECT_FLOAT_EQ(m->percentScale, 1);
}

TEST_F(ScreenAdaptation, TheStretchCoversTheViewPlainOrKeepingTheAspect) {
  // view: 10 units high; 540 x 900 pixels make it 6 wide
  struct Case {
    float sw, sh;
    bool keep;
    engine::Vec3 scale;
  };
  // A 2 x 2 picture needs 6 / 2 = 3 across and 10 / 2 = 5 upwards. The plain rule uses both
  // factors; the keeping rule takes the larger, 5, for both, so the view is covered and the sides
  // overflow.
  for (Case c : {Case{2, 2, false, {3, 5, 1}}, Case{2, 2, true, {5, 5, 1}},
                 // non-square pictures: the larger factor, and the other from it
                 Case{12, 5, true, {4.8f, 2, 1}},       // sx 0.5 < sy 2: (sy w / h, sy)
                 Case{3, 10, true, {2, 20.0f / 3, 1}},  // sx 2 > sy 1: (sx, sx h / w)
                 Case{3, 10, false, {2, 1, 1}}}) {
    const engine::Vec3 got = AutoStretchSprite::StretchScale(c.sw, c.sh, 5, 540, 900, c.keep);
    EXPECT_FLOAT_EQ(got.x, c.scale.x) << c.sw << "x" << c.sh << (c.keep ? " keep" : "");
    EXPECT_FLOAT_EQ(got.y, c.scale.y) << c.sw << "x" << c.sh << (c.keep ? " keep" : "");
    EXPECT_FLOAT_EQ(got.z, 1);
  }
  engine::Screen::SetSize(540, 900);
  MakeCamera();
  auto* o = w.CreateObject("bg");
  o->localScale = {9, 9, 9};
  o->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Get("art/x.svg", 2, 2);
  auto* s = o->AddComponent<AutoStretchSprite>();
  s->Resize(true);
  // The starting scale of 9 plays no part: the result is set from the picture and the view, z
  // included.
  EXPECT_EQ(o->localScale, engine::Vec3(5, 5, 1));
  engine::Screen::SetSize(900, 900);  // a resize re-applies the last rule
  w.Step(kStep);
  // The view is now 10 x 10 units, so both factors are 10 / 2 = 5. That is also why the plain rule
  // below gives the same scale.
  EXPECT_EQ(o->localScale, engine::Vec3(5, 5, 1));
  s->Resize(false);
  EXPECT_EQ(o->localScale, engine::Vec3(5, 5, 1));
}

}  // namespace
