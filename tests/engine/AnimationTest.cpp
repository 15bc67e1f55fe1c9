// Named clips: curves, events, time scale.
#include <gtest/gtest.h>

#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Plays clips built in code on a small world stepped at 1/60 s, and checks the values they write
// to an object, its child and the Animation component itself. The sink sits beside the Animation
// and notes the frame number of each clip event it receives, which shows both when an event fired
// and that it fired once.
class EventSink : public ComponentOf<EventSink> {
 public:
  std::vector<int64_t> refreshFrames;
  bool OnMessage(std::string_view op) override {
    if (op != "SetSpriteEvent") return false;
    refreshFrames.push_back(Time::frameCount());
    return true;
  }
};

TEST(AnimationTest, CurvesEventsAndTimeScale) {
  World w;
  auto* obj = w.CreateObject("cell");
  auto* pic = w.CreateObject("pic", obj);
  auto* sr = pic->AddComponent<SpriteRenderer>();
  auto* sink = obj->AddComponent<EventSink>();
  auto* anim = obj->AddComponent<Animation>();
  auto clip = std::make_shared<AnimationClip>();
  clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 6));
  // The path names the child that the curve writes to; an empty path means the clip's own object.
  // At 0.25 s alpha is 1 - 0.25 / 0.5 = 0.5, while x is 6 * 0.25 = 1.5.
  clip->SetCurve("pic", "m_Color.a", AnimationCurve::Linear(0, 1, 0.5f, 0));
  clip->AddEvent(0.5f, "SetSpriteEvent");
  anim->AddClip(clip, "CellChangeSprite");
  w.Step(1.0f / 60);  // start
  ASSERT_TRUE(anim->Play("CellChangeSprite"));
  for (int i = 0; i < 15; ++i) w.Step(1.0f / 60);  // 0.25 s
  EXPECT_NEAR(obj->localPosition.x, 1.5f, 1e-4);
  EXPECT_NEAR(sr->color.a, 0.5f, 1e-4);
  EXPECT_TRUE(sink->refreshFrames.empty());
  Time::setTimeScale(0);
  // Frames are still counted while the time scale is 0, but the clip's time stands still, so these
  // 100 steps appear in the event's frame number and not in x.
  for (int i = 0; i < 100; ++i) w.Step(1.0f / 60);
  EXPECT_NEAR(obj->localPosition.x, 1.5f, 1e-4);  // frozen
  Time::setTimeScale(1);
  for (int i = 0; i < 15; ++i) w.Step(1.0f / 60);
  ASSERT_EQ(sink->refreshFrames.size(), 1u);
  EXPECT_EQ(sink->refreshFrames[0], 131);  // 1 + 15 + 100 + 15
  // 70 played frames are about 1.17 s, past the end at 1 s, so x must hold its last key and the
  // event must not fire again.
  for (int i = 0; i < 40; ++i) w.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(obj->localPosition.x, 6);  // ends exactly on its last key
  EXPECT_FALSE(anim->IsPlaying("CellChangeSprite"));
  EXPECT_EQ(sink->refreshFrames.size(), 1u);
}

TEST(AnimationTest, AnEnabledCurveSwitchesTheComponentOffAtTheEnd) {
  World w;
  auto* obj = w.CreateObject("jewel");
  auto* anim = obj->AddComponent<Animation>();
  auto clip = std::make_shared<AnimationClip>();
  clip->SetCurve("", "localPosition.y", AnimationCurve::Linear(0, 10, 0.2f, 3));
  clip->SetCurve("", "enabled", AnimationCurve::Linear(0, 1, 0.2f, 0));
  anim->AddClip(clip, "Moveto");
  w.Step(1.0f / 60);
  anim->Play("Moveto");
  // 12 steps are exactly 0.2 s. The final y has to be written in the same step that switches the
  // component off, or the object would stop short of 3.
  for (int i = 0; i < 12; ++i) w.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(obj->localPosition.y, 3);
  EXPECT_FALSE(anim->enabled());
}

}  // namespace
