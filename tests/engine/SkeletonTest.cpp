// The skeletal figures: bone poses from keyed animations, the track's queue
// and loop rules, the start notification, figure files that do not read, and
// the part objects a figure moves in the world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/World.h"

using engine::AnimationState;
using engine::Skeleton;
using engine::SkeletonData;
using engine::SkeletonDataPtr;
using engine::SkeletonEase;

namespace {

// An arm of two bones: "arm" one unit right of the root, "hand" one unit
// further along the arm, with a part on the hand. "swing" turns the arm from
// 0 to 90 degrees over one second; "reach" moves the arm up and stretches it;
// "wave" (0.5 s) and "nod" (0.25 s) only serve the queue.
const char* kArm = R"({
  "name": "arm",
  "bones": [ {"name": "root"},
             {"name": "arm", "parent": "root", "x": 1},
             {"name": "hand", "parent": "arm", "x": 1} ],
  "parts": [ {"name": "palm", "bone": "hand", "picture": "art/palm.svg", "width": 0.5,
              "height": 0.4, "x": 0.25} ],
  "animations": {
    "swing": { "bones": { "arm": { "rotate": [ {"time": 0, "value": 0, "ease": "EASE"},
                                                {"time": 1, "value": 90} ] } } },
    "reach": { "duration": 2, "bones": { "arm": {
        "translate": [ {"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 0, "y": 2} ],
        "scale": [ {"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 3, "y": 1} ] } } },
    "wave": { "duration": 0.5, "bones": {} },
    "nod": { "duration": 0.25, "bones": {} }
  } })";

SkeletonDataPtr Arm(const std::string& ease = "linear") {
  std::string text = kArm;
  text.replace(text.find("EASE"), 4, ease);
  std::string fault;
  auto data = SkeletonData::Parse(text, &fault);
  EXPECT_TRUE(data) << fault;
  return data;
}

engine::Vec2 HandAt(const SkeletonDataPtr& data, const char* anim, float t, float scaleX = 1) {
  Skeleton s(data);
  s.scaleX = scaleX;
  s.Apply(*data->FindAnimation(anim), t);
  s.UpdateWorldTransform();
  const engine::Affine& m = s.BoneWorld(data->FindBone("hand"));
  return {m.x, m.y};
}

}  // namespace

TEST(SkeletonPose, AKeyedBoneAtAKnownTimeHasItsWorldTransform) {
  struct Case {
    const char* ease;
    float t;
    float degrees;  // the arm's turn at t
  };
  const Case cases[] = {
      {"linear", 0.5f, 45}, {"linear", 0.25f, 22.5f}, {"in", 0.5f, 22.5f},
      {"out", 0.5f, 67.5f}, {"inOut", 0.25f, 11.25f}, {"stepped", 0.99f, 0},
      {"linear", 1.0f, 90}, {"linear", 5.0f, 90},  // past the last key: the last
  };
  for (const Case& c : cases) {
    auto data = Arm(c.ease);
    ASSERT_TRUE(data);
    engine::Vec2 hand = HandAt(data, "swing", c.t);
    float r = c.degrees * engine::kDeg2Rad;
    EXPECT_NEAR(hand.x, 1 + std::cos(r), 1e-4f) << c.ease << " at " << c.t;
    EXPECT_NEAR(hand.y, std::sin(r), 1e-4f) << c.ease << " at " << c.t;
  }
  // position is added to the bone's own, scale multiplies it (and carries to its children)
  auto data = Arm();
  engine::Vec2 hand = HandAt(data, "reach", 1);
  EXPECT_NEAR(hand.x, 1 + 2, 1e-4f);  // the arm is stretched to twice its length
  EXPECT_NEAR(hand.y, 1, 1e-4f);
}

TEST(SkeletonPose, AMirroredFigureMirrorsPositionsAndTurns) {
  auto data = Arm();
  ASSERT_TRUE(data);
  engine::Vec2 hand = HandAt(data, "swing", 0.5f, -1);
  float r = 45 * engine::kDeg2Rad;
  EXPECT_NEAR(hand.x, -(1 + std::cos(r)), 1e-4f);
  EXPECT_NEAR(hand.y, std::sin(r), 1e-4f);

  // the part's picture: flipped horizontally and turned the other way
  Skeleton s(data);
  s.scaleX = -1;
  s.Apply(*data->FindAnimation("swing"), 0.5f);
  s.UpdateWorldTransform();
  float rot = 0, sx = 0, sy = 0;
  s.PartWorld(0).Decompose(rot, sx, sy);
  EXPECT_NEAR(rot, -45, 1e-3f);
  EXPECT_NEAR(sx, -1, 1e-4f);
  EXPECT_NEAR(sy, 1, 1e-4f);
}

TEST(SkeletonEase, EveryEaseRunsFromStartToEnd) {
  for (SkeletonEase e : {SkeletonEase::Linear, SkeletonEase::In, SkeletonEase::Out,
                         SkeletonEase::InOut, SkeletonEase::Back, SkeletonEase::Stepped}) {
    EXPECT_FLOAT_EQ(engine::ApplyEase(e, 0), 0);
    EXPECT_FLOAT_EQ(engine::ApplyEase(e, 1), 1);
  }
  EXPECT_GT(engine::ApplyEase(SkeletonEase::Back, 0.7f), 1);  // overshoots, then settles
}

// ---------------------------------------------------------------- tracks

namespace {

struct Tracked {
  AnimationState state;
  std::vector<std::string> started;
  explicit Tracked(SkeletonDataPtr d) : state(std::move(d)) {
    state.Start = [this](const engine::TrackEntry& e) { started.push_back(e.name); };
  }
  // Advances in steps of 1/60 s for `seconds`.
  void Run(float seconds) {
    int n = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < n; ++i) state.Update(1.0f / 60);
  }
  std::string Now() const { return state.CurrentName(0); }
};

}  // namespace

TEST(SkeletonTrack, QueueAndLoopRules) {
  auto data = Arm();
  ASSERT_TRUE(data);
  {  // a queued entry follows a one-shot entry when it ends, plus its delay
    Tracked t(data);
    t.state.SetAnimation(0, "wave", false);
    t.state.AddAnimation(0, "nod", false, 0.25f);
    t.Run(0.70f);
    EXPECT_EQ(t.Now(), "wave");  // 0.5 s of wave, then 0.25 s of delay
    t.Run(0.10f);
    EXPECT_EQ(t.Now(), "nod");
    t.Run(2);
    EXPECT_EQ(t.Now(), "nod");  // a finished entry stays current, holding its last pose
  }
  {  // after a looping entry: at the end of the cycle it is in
    Tracked t(data);
    t.state.SetAnimation(0, "wave", true);
    t.Run(0.6f);  // into the second cycle
    t.state.AddAnimation(0, "nod", false, 0);
    t.Run(0.35f);
    EXPECT_EQ(t.Now(), "wave");
    t.Run(0.1f);
    EXPECT_EQ(t.Now(), "nod");
  }
  {  // SetAnimation replaces at once and clears the queue
    Tracked t(data);
    t.state.SetAnimation(0, "wave", false);
    t.state.AddAnimation(0, "nod", false, 0);
    t.state.SetAnimation(0, "swing", false);
    EXPECT_EQ(t.Now(), "swing");
    t.Run(3);
    EXPECT_EQ(t.Now(), "swing");
  }
  {  // entries queue one after another; on an empty track an entry starts at once
    Tracked t(data);
    t.state.AddAnimation(0, "wave", false, 0);
    EXPECT_EQ(t.Now(), "wave");
    t.state.AddAnimation(0, "nod", false, 0);
    t.state.AddAnimation(0, "swing", false, 0);
    t.Run(0.55f);
    EXPECT_EQ(t.Now(), "nod");
    t.Run(0.25f);
    EXPECT_EQ(t.Now(), "swing");
  }
  {  // an unknown name changes nothing
    Tracked t(data);
    t.state.SetAnimation(0, "wave", true);
    EXPECT_EQ(t.state.SetAnimation(0, "fly", false), nullptr);
    EXPECT_EQ(t.state.AddAnimation(0, "fly", false, 0), nullptr);
    EXPECT_EQ(t.Now(), "wave");
  }
}

TEST(SkeletonTrack, TheStartNotificationFiresOncePerEntry) {
  auto data = Arm();
  ASSERT_TRUE(data);
  Tracked t(data);
  t.state.SetAnimation(0, "wave", true);  // loops many times below
  EXPECT_EQ(t.started, std::vector<std::string>({"wave"}));
  t.Run(2.1f);
  EXPECT_EQ(t.started.size(), 1u) << "a loop's next cycle is the same entry";
  t.state.AddAnimation(0, "nod", false, 0);
  t.state.AddAnimation(0, "wave", false, 0);
  t.Run(3);
  EXPECT_EQ(t.started, std::vector<std::string>({"wave", "nod", "wave"}));
  // the same animation set again is a new entry
  t.state.SetAnimation(0, "wave", false);
  EXPECT_EQ(t.started.size(), 4u);
}

// ---------------------------------------------------------------- files

TEST(SkeletonFile, MalformedFiguresAreRefusedWithAReason) {
  struct Case {
    const char* what;
    const char* text;
    const char* fault;
  };
  const Case cases[] = {
      {"not JSON", "{ bones: ", "not valid JSON"},
      {"no bones", R"({"bones": []})", "the figure has no bones"},
      {"parent after child", R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})",
       "bone \"b\" comes before its parent \"c\""},
      {"second root", R"({"bones": [{"name": "a"}, {"name": "b"}]})", "bone \"b\" has no parent"},
      {"part on a missing bone",
       R"({"bones": [{"name": "a"}], "parts": [{"name": "p", "bone": "z", "picture": "x.svg"}]})",
       "part \"p\" is on a missing bone \"z\""},
      {"a number that is text", R"({"bones": [{"name": "a", "x": "far"}]})",
       "\"x\" is not a number"},
      {"keys out of order",
       R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [
           {"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}}}}})",
       "keys are not in time order"},
      {"unknown ease",
       R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [
           {"time": 0, "value": 0, "ease": "wobbly"}]}}}}})",
       "unknown ease \"wobbly\""},
      {"keys a missing bone",
       R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"q": {}}}}})",
       "animation \"m\" keys a missing bone \"q\""},
  };
  for (const Case& c : cases) {
    std::string fault;
    EXPECT_EQ(SkeletonData::Parse(c.text, &fault), nullptr) << c.what;
    EXPECT_EQ(fault, c.fault) << c.what;
  }
  std::string fault;
  EXPECT_EQ(SkeletonData::Load("figures/no-such-figure.json", &fault), nullptr);
  EXPECT_EQ(fault, "the file cannot be read");
}

TEST(SkeletonFile, AFigureFileIsReadOnceAndShared) {
  SkeletonData::ClearCache();
  std::string fault;
  auto a = SkeletonData::Load("figures/magmaw.json", &fault);
  ASSERT_TRUE(a) << fault;
  auto b = SkeletonData::Load("figures/magmaw.json", &fault);
  EXPECT_EQ(a.get(), b.get());
  // every shipped figure reads, with the animations the game plays
  for (const char* boss : {"magmaw", "frostfang", "grimshade", "bogroot"}) {
    auto d = SkeletonData::Load(std::string("figures/") + boss + ".json", &fault);
    ASSERT_TRUE(d) << boss << ": " << fault;
    for (const char* anim : {"idle", "hit", "attack", "dizzy"})
      EXPECT_NE(d->FindAnimation(anim), nullptr) << boss << " " << anim;
  }
  for (const char* hero : {"pip", "luma", "bolt", "mossy"}) {
    auto d = SkeletonData::Load(std::string("figures/") + hero + ".json", &fault);
    ASSERT_TRUE(d) << hero << ": " << fault;
    for (const char* anim : {"idle", "cheer", "hurt", "attack", "defeat"})
      EXPECT_NE(d->FindAnimation(anim), nullptr) << hero << " " << anim;
  }
}

// ---------------------------------------------------------------- in the world

TEST(SkeletonAnimationComponent, PartsAreChildObjectsPlacedByTheirBones) {
  auto data = Arm();
  ASSERT_TRUE(data);
  engine::World w;
  engine::GameObject* fig = w.CreateObject("Figure");
  fig->localPosition = {10, 20, 0};
  auto* skel = fig->AddComponent<engine::SkeletonAnimation>();
  skel->skeletonData = data;
  skel->startAnimation = "swing";
  skel->sortingOrder = 3;
  w.Step(1.0f / 60);
  ASSERT_EQ(skel->parts().size(), 1u);
  engine::GameObject* palm = skel->parts()[0].get();
  ASSERT_NE(palm, nullptr);
  EXPECT_EQ(palm->parent(), fig);
  auto* sr = palm->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->sortingOrder, 3);
  EXPECT_EQ(sr->sprite->path, "art/palm.svg");
  for (int i = 0; i < 29; ++i) w.Step(1.0f / 60);  // half a second of "swing"
  float r = 45 * engine::kDeg2Rad;
  // the palm sits 0.25 along the hand, which the arm has turned by 45 degrees
  EXPECT_NEAR(palm->localPosition.x, 1 + 1.25f * std::cos(r), 1e-3f);
  EXPECT_NEAR(palm->localPosition.y, 1.25f * std::sin(r), 1e-3f);
  EXPECT_NEAR(palm->localEulerAngles.z, 45, 1e-2f);
  EXPECT_NEAR(palm->position().x, 10 + 1 + 1.25f * std::cos(r), 1e-3f);
}
