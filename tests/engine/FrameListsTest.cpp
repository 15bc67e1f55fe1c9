// Which components the world calls each frame, and in what order: only the
// started ones whose class has Update / LateUpdate are visited, always in the
// order they were made, and the start list is looked at only when something
// could start. These cases pin the calls that must not change with that.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../support/CallTrace.h"
#include "engine/Component.h"
#include "engine/World.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60;

using testing_trace::Note;
using testing_trace::Trace;

// Has every frame call.
class Both : public ComponentOf<Both> {
 public:
  std::string tag = "b";
  std::function<void()> onStart, onUpdate, onLate;
  void Start() override {
    Note(tag, "Start");
    if (onStart) onStart();
  }
  void Update() override {
    Note(tag, "Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    Note(tag, "LateUpdate");
    if (onLate) onLate();
  }
  void OnDestroy() override { Note(tag, "OnDestroy"); }
};

class OnlyUpdate : public ComponentOf<OnlyUpdate> {
 public:
  void Update() override { Trace().push_back("u.Update"); }
};

class OnlyLate : public ComponentOf<OnlyLate> {
 public:
  void LateUpdate() override { Trace().push_back("l.LateUpdate"); }
};

// Neither: the world stops visiting it, but it still starts and ends.
class Neither : public ComponentOf<Neither> {
 public:
  void Start() override { Trace().push_back("n.Start"); }
  void OnDestroy() override { Trace().push_back("n.OnDestroy"); }
};

// Overrides one of its base's frame calls: the derived class keeps both.
class LateOnTopOfUpdate : public ComponentOf<LateOnTopOfUpdate, OnlyUpdate> {
 public:
  void LateUpdate() override { Trace().push_back("d.LateUpdate"); }
};

class FrameListsTest : public ::testing::Test {
 protected:
  void SetUp() override { Trace().clear(); }
  std::vector<std::string> Frames(int n) {
    Trace().clear();
    for (int i = 0; i < n; ++i) w.Step(kStep);
    return Trace();
  }
  Both* MakeBoth(const std::string& tag, GameObject* parent = nullptr) {
    auto* b = w.CreateObject(tag, parent)->AddComponent<Both>();
    b->tag = tag;
    return b;
  }
  World w;
};

using Calls = std::vector<std::string>;

TEST_F(FrameListsTest, EachClassGetsExactlyTheFrameCallsItHasEveryFrame) {
  w.CreateObject("n")->AddComponent<Neither>();
  w.CreateObject("u")->AddComponent<OnlyUpdate>();
  w.CreateObject("l")->AddComponent<OnlyLate>();
  w.CreateObject("d")->AddComponent<LateOnTopOfUpdate>();
  GameObject* neither2 = w.CreateObject("n2");
  neither2->AddComponent<Neither>();
  EXPECT_EQ(Frames(1),
            (Calls{"n.Start", "n.Start", "u.Update", "u.Update", "l.LateUpdate", "d.LateUpdate"}));
  // the second and later frames: the same calls, though the base forms ran once
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_EQ(Frames(1), (Calls{"u.Update", "u.Update", "l.LateUpdate", "d.LateUpdate"}));
  // switched off and on again it stays without calls, and still ends
  neither2->SetActive(false);
  neither2->SetActive(true);
  EXPECT_EQ(Frames(1), (Calls{"u.Update", "u.Update", "l.LateUpdate", "d.LateUpdate"}));
  Destroy(neither2);
  EXPECT_EQ(Frames(1),
            (Calls{"u.Update", "u.Update", "l.LateUpdate", "d.LateUpdate", "n.OnDestroy"}));
}

// Made first, started last: its calls still come before the later-made ones.
TEST_F(FrameListsTest, AComponentSwitchedOnLateIsCalledInTheOrderItWasMade) {
  Both* early = MakeBoth("early");
  early->gameObject()->SetActive(false);
  MakeBoth("mid");
  Both* off = MakeBoth("off");
  off->set_enabled(false);
  MakeBoth("last");
  EXPECT_EQ(Frames(1), (Calls{"mid.Start", "last.Start", "mid.Update", "last.Update",
                              "mid.LateUpdate", "last.LateUpdate"}));
  Frames(2);  // nothing changes: the start list is not looked at
  early->gameObject()->SetActive(true);
  EXPECT_EQ(Frames(1), (Calls{"early.Start", "early.Update", "mid.Update", "last.Update",
                              "early.LateUpdate", "mid.LateUpdate", "last.LateUpdate"}));
  off->set_enabled(true);
  EXPECT_EQ(Frames(1),
            (Calls{"off.Start", "early.Update", "mid.Update", "off.Update", "last.Update",
                   "early.LateUpdate", "mid.LateUpdate", "off.LateUpdate", "last.LateUpdate"}));
}

TEST_F(FrameListsTest, ComponentsAddedDuringTheFrameCallsWaitForTheNextFrame) {
  Both* adder = MakeBoth("adder");
  MakeBoth("after");
  Frames(1);
  int made = 0;
  auto add = [&](const char* tag) {
    return [this, &made, tag] {
      if (made++ == 0) MakeBoth(tag);
    };
  };
  adder->onUpdate = add("inUpdate");
  EXPECT_EQ(Frames(1),
            (Calls{"adder.Update", "after.Update", "adder.LateUpdate", "after.LateUpdate"}));
  EXPECT_EQ(Frames(1), (Calls{"inUpdate.Start", "adder.Update", "after.Update", "inUpdate.Update",
                              "adder.LateUpdate", "after.LateUpdate", "inUpdate.LateUpdate"}));
  made = 0;
  adder->onUpdate = nullptr;
  adder->onLate = add("inLate");
  EXPECT_EQ(Frames(1), (Calls{"adder.Update", "after.Update", "inUpdate.Update", "adder.LateUpdate",
                              "after.LateUpdate", "inUpdate.LateUpdate"}));
  EXPECT_EQ(Frames(1), (Calls{"inLate.Start", "adder.Update", "after.Update", "inUpdate.Update",
                              "inLate.Update", "adder.LateUpdate", "after.LateUpdate",
                              "inUpdate.LateUpdate", "inLate.LateUpdate"}));
}

TEST_F(FrameListsTest, AComponentDestroyedMidFrameIsNotCalledAgain) {
  Both* killer = MakeBoth("killer");
  Both* objGone = MakeBoth("objGone");
  Both* compGone = MakeBoth("compGone");
  Both* lateGone = MakeBoth("lateGone");
  MakeBoth("stays");
  w.CreateObject("n")->AddComponent<Neither>();
  Frames(1);
  killer->onUpdate = [&] {
    Destroy(objGone->gameObject());
    Destroy(compGone);
    killer->onUpdate = nullptr;
  };
  killer->onLate = [&] {
    if (lateGone) Destroy(lateGone->gameObject());  // later in the LateUpdate pass
    lateGone = nullptr;
  };
  EXPECT_EQ(Frames(1), (Calls{"killer.Update", "lateGone.Update", "stays.Update",
                              "killer.LateUpdate", "stays.LateUpdate", "compGone.OnDestroy",
                              "objGone.OnDestroy", "lateGone.OnDestroy"}));
  EXPECT_EQ(Frames(2),
            (Calls{"killer.Update", "stays.Update", "killer.LateUpdate", "stays.LateUpdate",
                   "killer.Update", "stays.Update", "killer.LateUpdate", "stays.LateUpdate"}));
}

// A Start that switches on a component later in the start list starts it in
// the same pass; one earlier in the list starts on the next frame.
TEST_F(FrameListsTest, StartOrderAcrossASwitchOnDuringStart) {
  Both* a = MakeBoth("a");
  Both* b = MakeBoth("b");
  b->gameObject()->SetActive(false);
  Both* c = MakeBoth("c");
  Both* d = MakeBoth("d");
  d->set_enabled(false);
  a->onStart = [&] { d->set_enabled(true); };
  c->onStart = [&] { b->gameObject()->SetActive(true); };
  EXPECT_EQ(Frames(1), (Calls{"a.Start", "c.Start", "d.Start", "a.Update", "c.Update", "d.Update",
                              "a.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
  EXPECT_EQ(Frames(1), (Calls{"b.Start", "a.Update", "b.Update", "c.Update", "d.Update",
                              "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
}

// Every way a waiting component can become able to start, done from another
// component's Update: it starts on the next frame, before its first Update,
// and is then called in the order it was made.
struct SwitchCase {
  const char* name;
  // sets up a waiting component (or none); returns what to do to let it start
  std::function<std::function<void()>(World&, GameObject* waiting)> prepare;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.name;
}

class SwitchOnTest : public FrameListsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchOnTest, AWaitingComponentStartsOnTheFrameAfterItCanStart) {
  GameObject* holder = w.CreateObject("holder");
  Both* waiting = MakeBoth("w", holder);
  Both* trigger = MakeBoth("trigger");
  std::function<void()> let = GetParam().prepare(w, waiting->gameObject());
  Frames(3);
  ASSERT_EQ(Frames(1), (Calls{"trigger.Update", "trigger.LateUpdate"})) << "waits";
  trigger->onUpdate = [&] {
    let();
    trigger->onUpdate = nullptr;
  };
  EXPECT_EQ(Frames(1), (Calls{"trigger.Update", "trigger.LateUpdate"}));
  EXPECT_EQ(Frames(1),
            (Calls{"w.Start", "w.Update", "trigger.Update", "w.LateUpdate", "trigger.LateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchOnTest,
    ::testing::Values(SwitchCase{"SetActiveOnItsObject",
                                 [](World&, GameObject* o) {
                                   o->SetActive(false);
                                   return [o] { o->SetActive(true); };
                                 }},
                      SwitchCase{"SetActiveOnItsParent",
                                 [](World&, GameObject* o) {
                                   o->parent()->SetActive(false);
                                   return [o] { o->parent()->SetActive(true); };
                                 }},
                      SwitchCase{"Enabled",
                                 [](World&, GameObject* o) {
                                   o->GetComponent<Both>()->set_enabled(false);
                                   return [o] { o->GetComponent<Both>()->set_enabled(true); };
                                 }},
                      SwitchCase{"MovedFromAnOffParent",
                                 [](World& w, GameObject* o) {
                                   GameObject* off = w.CreateObject("offParent");
                                   off->SetActive(false);
                                   o->SetParent(off);
                                   GameObject* on =
                                       o->parent() == off ? w.CreateObject("onParent") : nullptr;
                                   return [o, on] { o->SetParent(on); };
                                 }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

namespace {

std::vector<std::string> KeptTags(const World& w) {
  std::vector<std::string> tags;
  w.ForEachKept<Both>([&](Both& b) { tags.push_back(b.tag); });
  return tags;
}

// The kept lists give what ForEach gives: every live component of the kind,
// in creation order, with the ones made since the last call.
TEST_F(FrameListsTest, KeptListsFollowNewAndDestroyedComponents) {
  Both* a = MakeBoth("a");
  w.CreateObject("u")->AddComponent<OnlyUpdate>();
  MakeBoth("b");
  EXPECT_EQ(KeptTags(w), (Calls{"a", "b"}));
  Both* c = MakeBoth("c");
  a->gameObject()->SetActive(false);  // switched off still counts, as with ForEach
  EXPECT_EQ(KeptTags(w), (Calls{"a", "b", "c"}));
  Destroy(c->gameObject());
  EXPECT_EQ(KeptTags(w), (Calls{"a", "b", "c"})) << "destroyed at the end of the frame";
  w.Step(kStep);
  EXPECT_EQ(KeptTags(w), (Calls{"a", "b"}));
  MakeBoth("d");
  int onlyUpdates = 0;
  w.ForEachKept<OnlyUpdate>([&](OnlyUpdate&) { ++onlyUpdates; });
  EXPECT_EQ(onlyUpdates, 1);
  std::vector<std::string> all;
  w.ForEach<Both>([&](Both& b) { all.push_back(b.tag); });
  EXPECT_EQ(KeptTags(w), all);
}

}  // namespace
