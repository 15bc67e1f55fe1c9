// The engine core: lifecycle, handles, sequences, scenes and the frame order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/CallTrace.h"
#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Tests count time in these steps: 15 of them make 0.25 seconds.
constexpr float kStep = 1.0f / 60;

using testing_trace::Note;
using testing_trace::Trace;

// Writes each lifecycle call to the shared trace as "tag.Call". The tag is read when the call
// runs, so a component added to a live world wakes as "t" and shows a tag set afterwards only in
// later calls.
class Tracer : public ComponentOf<Tracer> {
 public:
  std::string tag = "t";
  void Awake() override { Note(tag, "Awake"); }
  void OnEnable() override { Note(tag, "OnEnable"); }
  void Start() override { Note(tag, "Start"); }
  void Update() override { Note(tag, "Update"); }
  void LateUpdate() override { Note(tag, "LateUpdate"); }
  void OnDisable() override { Note(tag, "OnDisable"); }
  void OnDestroy() override { Note(tag, "OnDestroy"); }
  void OnApplicationPause(bool p) override { Trace().push_back(tag + (p ? ".Pause" : ".Resume")); }
};

class Seq : public ComponentOf<Seq> {
 public:
  std::vector<std::string> log;
  // The mark is taken by value so that the suspended sequence owns it; a reference to the caller's
  // temporary would dangle once the call that created the sequence had ended.
  Sequence WaitThenMark(double seconds, std::string mark) {
    co_await WaitForSeconds(seconds);
    log.push_back(mark + "@" + std::to_string(Time::frameCount()));
  }
  Sequence Inner() {
    log.push_back("inner-start");
    co_await NextFrame();
    log.push_back("inner-end@" + std::to_string(Time::frameCount()));
  }
  Sequence Outer() {
    // The caller is held until Inner has run to its end, and then goes on in that same frame.
    co_await Inner();
    log.push_back("outer-end@" + std::to_string(Time::frameCount()));
  }
  // Has no end of its own: stopping it, switching its object off or destroying it is what ends it.
  // It suspends before the first count, so starting it leaves ticks at 0.
  Sequence Forever() {
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  }
  int ticks = 0;
  // Delayed calls made with Invoke arrive here by name; false tells the sender that the name is
  // not handled.
  bool OnMessage(std::string_view op) override {
    if (op == "Ping") {
      log.push_back("Ping@" + std::to_string(Time::frameCount()));
      return true;
    }
    return false;
  }
};

class WorldTest : public ::testing::Test {
 protected:
  // The trace lives outside the fixture, so entries from an earlier test would otherwise count in
  // this one.
  void SetUp() override { Trace().clear(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) w.Step(kStep);
  }
  World w;
};

TEST_F(WorldTest, LifecycleRunsInOrderAndStartComesBeforeTheFirstUpdate) {
  auto* obj = w.CreateObject("a");
  obj->AddComponent<Tracer>();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
  Steps(2);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"t.Awake", "t.OnEnable", "t.Start", "t.Update",
                                               "t.LateUpdate", "t.Update", "t.LateUpdate"}));
  Trace().clear();
  obj->SetActive(false);
  Steps(1);
  obj->SetActive(true);
  // The pause is reported at once. The step that follows runs no Update or LateUpdate, yet it
  // still carries out the pending destroy, which is why OnDisable and OnDestroy come right after
  // Pause.
  w.SetApplicationPaused(true);
  Destroy(obj);
  Steps(1);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"t.OnDisable", "t.OnEnable", "t.Pause",
                                               "t.OnDisable", "t.OnDestroy"}));
}

TEST_F(WorldTest, SceneBuildWakesComponentsOnlyAfterTheBuilderHasSetThemUp) {
  // Waking waits until the builder returns. If AddComponent woke the component at once, as it does
  // outside a scene build, the trace would begin with "t.Awake" instead of "built".
  World::RegisterScene("LifecycleScene", [](World& world) {
    auto* o = world.CreateObject("x");
    auto* t = o->AddComponent<Tracer>();
    Trace().push_back("built");
    t->tag = "set";  // a field set by the builder is in place before Awake
    auto* off = world.CreateObject("off");
    off->AddComponent<Tracer>()->tag = "off";
    off->SetActive(false);
  });
  w.LoadSceneNow("LifecycleScene");
  EXPECT_EQ(Trace(), (std::vector<std::string>{"built", "set.Awake", "set.OnEnable"}));
  Steps(1);
  // Entries 0 to 2 came from the load itself, so the first step begins at index 3.
  EXPECT_EQ(Trace()[3], "set.Start");
  // the inactive object wakes when it is switched on
  w.FindObject("x");
  Trace().clear();
  for (auto& r : w.roots())
    if (r->name == "off") r->SetActive(true);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
}

TEST_F(WorldTest, ADestroyedObjectReadsAsNoneEverywhereAndItsSequencesStop) {
  auto* obj = w.CreateObject("victim");
  auto* child = w.CreateObject("child", obj);
  auto* s = child->AddComponent<Seq>();
  Ref<GameObject> ro(obj), rc(child);
  Ref<Seq> rs(s);
  // Starting runs the sequence up to its first wait, and every step then adds one tick, so three
  // steps give exactly 3.
  auto h = s->StartCoroutine(s->Forever());
  Steps(3);
  EXPECT_EQ(s->ticks, 3);
  EXPECT_TRUE(s->IsRunning(h));
  Destroy(obj);
  EXPECT_TRUE(ro);  // destruction happens at the end of the frame
  // The end of this frame takes the child along with its parent, and the references to both
  // objects and to the component turn empty together. The sequence is dropped as well, though
  // nobody stopped it.
  Steps(1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rs);
  EXPECT_TRUE(ro == nullptr);
  EXPECT_EQ(w.sequenceCount(), 0u);
  Steps(2);  // nothing resumes a dead sequence
}

TEST_F(WorldTest, DelayedDestroyAndDelayedCallsRunInScaledTime) {
  auto* obj = w.CreateObject("later");
  auto* s = w.CreateObject("caller")->AddComponent<Seq>();
  Ref<GameObject> ro(obj);
  Destroy(obj, 0.5f);
  s->Invoke("Ping", 0.25f);
  Steps(14);
  EXPECT_TRUE(s->log.empty());
  Steps(1);  // frame 15 = 0.25 s
  EXPECT_EQ(s->log, (std::vector<std::string>{"Ping@15"}));
  // Half of the 0.5 second delay has passed by now (15 of 30 frames). The 100 frozen frames add
  // nothing to it, so after the scale returns to 1 it takes another 15 steps to remove the object.
  Time::setTimeScale(0);
  Steps(100);
  EXPECT_TRUE(ro);
  Time::setTimeScale(1);
  Steps(15);
  EXPECT_FALSE(ro);
}

struct WaitCase {
  double seconds;
  float scale;
  int framesBefore;   // frames at scale 1 before the scale applies
  int expectedFrame;  // -1: never within 200 frames
};

class WaitTest : public WorldTest, public ::testing::WithParamInterface<WaitCase> {};

// One frame passes before the sequence starts, so the expected number is 1 plus the frames waited.
// At half speed 0.2 seconds take 24 frames, which gives 25; at double speed 1 second takes 30,
// which gives 31.
TEST_P(WaitTest, WaitsEndOnTheFrameTheirScaledTimeIsReached) {
  auto c = GetParam();
  auto* s = w.CreateObject("s")->AddComponent<Seq>();
  Steps(1);
  s->StartCoroutine(s->WaitThenMark(c.seconds, "done"));
  Steps(c.framesBefore);
  // The scale changes while the wait is already running, so the wait has to add up scaled time
  // frame by frame; an end frame worked out at the start would give the wrong answer here.
  Time::setTimeScale(c.scale);
  // Ends at the first mark; a frozen wait uses up all 200 frames and leaves the log empty.
  for (int i = 0; i < 200 && s->log.empty(); ++i) Steps(1);
  if (c.expectedFrame < 0)
    EXPECT_TRUE(s->log.empty());
  else
    EXPECT_EQ(s->log, (std::vector<std::string>{"done@" + std::to_string(c.expectedFrame)}));
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitTest,
                         ::testing::Values(WaitCase{0.2, 1, 0, 13},     // 12 frames after frame 1
                                           WaitCase{0.5, 1, 0, 31},     // 30 frames
                                           WaitCase{0.0, 1, 0, 2},      // zero waits a frame
                                           WaitCase{0.2, 0, 5, -1},     // frozen
                                           WaitCase{0.2, 0.5f, 0, 25},  // half speed
                                           WaitCase{1.0, 2, 0, 31}));

TEST_F(WorldTest, NestedSequencesRunToTheirEndAndResumeTheCaller) {
  auto* s = w.CreateObject("s")->AddComponent<Seq>();
  Steps(1);
  s->StartCoroutine(s->Outer());
  EXPECT_EQ(s->log, (std::vector<std::string>{"inner-start"}));  // runs until its first wait
  Steps(1);
  // Both ends carry frame 2: the return from Inner to Outer costs no extra frame.
  EXPECT_EQ(s->log, (std::vector<std::string>{"inner-start", "inner-end@2", "outer-end@2"}));
}

TEST_F(WorldTest, StoppingSequencesByHandleAndAll) {
  auto* s = w.CreateObject("s")->AddComponent<Seq>();
  auto a = s->StartCoroutine(s->Forever());
  // Would be due after 6 frames, so the 20 steps below are ample to show it if stopping everything
  // had missed it.
  auto b = s->StartCoroutine(s->WaitThenMark(0.1, "b"));
  s->StopCoroutine(a);
  EXPECT_FALSE(s->IsRunning(a));
  EXPECT_TRUE(s->IsRunning(b));
  s->StopAllCoroutines();
  Steps(20);
  EXPECT_EQ(s->ticks, 0);
  EXPECT_TRUE(s->log.empty());
  // a switched-off object's sequences end too
  s->StartCoroutine(s->Forever());
  // Switched off before any step, so the sequence has only reached its first wait and ticks must
  // stay 0.
  s->gameObject()->SetActive(false);
  Steps(3);
  EXPECT_EQ(s->ticks, 0);
  LogCapture cap;
  // The refused start returns a handle that tests false and writes one log line, which the capture
  // catches.
  EXPECT_FALSE(s->StartCoroutine(s->Forever()));  // not started on an inactive object
  EXPECT_EQ(cap.lines().size(), 1u);
}

// Records which frame phase it runs in.
class PhaseProbe : public ComponentOf<PhaseProbe> {
 public:
  std::vector<std::string>* out = nullptr;
  bool first = true;
  void Update() override {
    out->push_back("update");
    // The requests are made in the first frame only; repeated each frame they would start more
    // sequences, load the scene again and use doomed after it is gone.
    if (first) {
      first = false;
      StartCoroutine(Run());
      // This destroy and the scene load below are only requests: "late" and "render" are still
      // recorded before either takes effect.
      Destroy(doomed);
      World::Current().LoadScene("OrderNext");
    }
  }
  void LateUpdate() override { out->push_back("late"); }
  // Writes nothing before its first wait, so frame 1 shows no "sequence". In frame 2 it resumes
  // between Update and LateUpdate, and then once more after rendering.
  Sequence Run() {
    co_await NextFrame();
    out->push_back("sequence");
    co_await EndOfFrame();
    out->push_back("end-of-frame");
  }
  // A plain pointer, valid until the end of frame 1; only the first Update reads it.
  GameObject* doomed = nullptr;
};

class Doomed : public ComponentOf<Doomed> {
 public:
  std::vector<std::string>* out = nullptr;
  void OnDestroy() override { out->push_back("destroy"); }
};

TEST_F(WorldTest, FrameOrderIsInputUpdateSequencesLateRenderEndOfFrameDestroysSceneLoad) {
  std::vector<std::string> order;
  World::RegisterScene("OrderNext", [&order](World&) { order.push_back("scene-load"); });
  auto* keep = w.CreateObject("keep");
  // Without this the load of OrderNext would remove the probe, and frame 2 would record nothing
  // but "render".
  keep->dontDestroyOnLoad = true;
  auto* p = keep->AddComponent<PhaseProbe>();
  p->out = &order;
  p->doomed = w.CreateObject("doomed");
  p->doomed->AddComponent<Doomed>()->out = &order;
  w.onRender = [&] { order.push_back("render"); };
  Steps(1);  // frame 1: Update starts the sequence, destroys, asks for a scene
  EXPECT_EQ(order, (std::vector<std::string>{"update", "late", "render", "destroy", "scene-load"}));
  order.clear();
  Steps(1);
  EXPECT_EQ(order,
            (std::vector<std::string>{"update", "sequence", "late", "render", "end-of-frame"}));
}

// A lasting singleton in the style of the game's sound player.
class Lasting : public ComponentOf<Lasting> {
 public:
  static Lasting* instance;
  int id = 0;
  // A second copy finds the first in place and asks for its own destruction without touching
  // instance. The return matters: going on would hand instance to an object about to disappear.
  void Awake() override {
    if (instance && instance != this) {
      Destroy(gameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
  }
  // Only the registered copy clears the pointer; a duplicate being destroyed must leave the
  // survivor in place.
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
Lasting* Lasting::instance = nullptr;

TEST_F(WorldTest, SceneLoadKeepsLastingObjectsAndASecondCopyDestroysItself) {
  // Numbers the copies by build: the first gets id 1 and the one from the second load gets 2, so
  // the ids tell them apart. Being static, it can be used by the lambda without a capture.
  static int made = 0;
  World::RegisterScene("WithLasting", [](World& world) {
    world.CreateObject("Sound")->AddComponent<Lasting>()->id = ++made;
    world.CreateObject("scenery");
  });
  w.LoadSceneNow("WithLasting");
  Ref<Lasting> first(Lasting::instance);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->id, 1);
  w.LoadScene("WithLasting");
  Steps(1);  // the load happens at the end of the frame
  Steps(1);  // the second copy destroys itself at the end of its first frame
  EXPECT_TRUE(first);
  EXPECT_EQ(Lasting::instance, first.get());
  int sounds = 0, scenery = 0;
  for (auto& r : w.roots()) {
    sounds += r->name == "Sound";
    scenery += r->name == "scenery";
  }
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(scenery, 1);  // the old scenery went with the old scene
  // The pointer is static and outlasts this world, so it is cleared for whatever runs next.
  Lasting::instance = nullptr;
}

// One reference to an object inside the tree, one to a component inside it, one to an object
// outside it, and a plain value: the kinds of field that copying has to treat differently.
class Holder : public ComponentOf<Holder> {
 public:
  Ref<GameObject> child;
  Ref<Tracer> tracer;
  Ref<GameObject> outside;
  int value = 0;
};

TEST_F(WorldTest, InstantiateCopiesTheTreeAndPointsInnerReferencesAtTheCopy) {
  GameObject* tpl = w.CreateTemplate("Jewel");
  GameObject* pic = w.CreateObject("Picture", tpl);
  pic->localScale = {0, 0, 1};
  auto* tr = pic->AddComponent<Tracer>();
  tr->tag = "pic";
  auto* h = tpl->AddComponent<Holder>();
  GameObject* elsewhere = w.CreateObject("elsewhere");
  h->child = pic;
  h->tracer = tr;
  h->outside = elsewhere;
  h->value = 7;
  EXPECT_TRUE(Trace().empty());  // a template has no lifecycle
  GameObject* parent = w.CreateObject("Parent");
  GameObject* copy = Instantiate(tpl, parent);
  ASSERT_EQ(copy->parent(), parent);
  auto* hc = copy->GetComponent<Holder>();
  ASSERT_NE(hc, nullptr);
  EXPECT_EQ(hc->value, 7);
  EXPECT_EQ(hc->child.get(), copy->child(0));
  EXPECT_NE(hc->child.get(), pic);
  EXPECT_EQ(hc->tracer.get(), copy->child(0)->GetComponent<Tracer>());
  EXPECT_EQ(hc->outside.get(), elsewhere);  // outside the tree: the same object
  EXPECT_EQ(copy->child(0)->localScale, (Vec3{0, 0, 1}));
  // A single pair of calls, both from the copy. They carry "pic", so the fields were copied before
  // Awake ran.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"pic.Awake", "pic.OnEnable"}));
}

TEST_F(WorldTest, WorldPositionFollowsParentsScaleAndRotation) {
  auto* a = w.CreateObject("a");
  a->localPosition = {1, 2, 0};
  a->localScale = {2, 2, 1};
  auto* b = w.CreateObject("b", a);
  b->localPosition = {1, 0, -1};
  // The parent's scale applies to the local position before its own position is added: 1 + 2 * 1 =
  // 3 for x, and 2 + 2 * 0 = 2 for y.
  EXPECT_NEAR(b->position().x, 3, 1e-5);
  EXPECT_NEAR(b->position().y, 2, 1e-5);
  EXPECT_NEAR(b->position().z, -1, 1e-5);
  // A quarter turn takes the scaled offset (2, 0) to (0, 2), and adding the parent's (1, 2) gives
  // (1, 4).
  a->localEulerAngles.z = 90;
  EXPECT_NEAR(b->position().x, 1, 1e-5);
  EXPECT_NEAR(b->position().y, 4, 1e-5);
  // Takes a world position, so the parent's turn, scale and offset have to be undone to find the
  // local one.
  b->SetPosition({0, 0, 0});
  EXPECT_NEAR(b->position().x, 0, 1e-5);
  EXPECT_NEAR(b->position().y, 0, 1e-5);
}

}  // namespace

// Whether an object is active through its parents is kept as flags and parents
// change (switching, moving under another parent, copying a switched-off
// tree): after every step of a long random run it is what a walk up the
// parents says.
TEST_F(WorldTest, ActivityThroughTheParentsFollowsEveryChange) {
  std::vector<GameObject*> objs;
  for (int i = 0; i < 12; ++i) objs.push_back(w.CreateObject("o" + std::to_string(i)));
  // The slow but plain answer to compare with: an object is active when neither it nor any parent
  // above it is switched off.
  auto walk = [](const GameObject* o) {
    for (; o; o = o->parent())
      if (!o->activeSelf()) return false;
    return true;
  };
  // An object counts as being under itself, so the check before SetParent refuses both the object
  // and everything below it. Either would close a loop of parents, and the walks here would not
  // end.
  auto isUnder = [](const GameObject* o, const GameObject* p) {
    for (; o; o = o->parent())
      if (o == p) return true;
    return false;
  };
  // A fixed seed makes each run take the same steps, so the step number in a failure can be
  // reproduced. The product wraps in unsigned arithmetic, and the shift drops the low bits, which
  // repeat soonest in such a generator.
  uint32_t r = 12345;
  auto next = [&r](uint32_t n) {
    r = r * 1664525u + 1013904223u;
    return (r >> 8) % n;
  };
  for (int step = 0; step < 600; ++step) {
    GameObject* a = objs[next(static_cast<uint32_t>(objs.size()))];
    switch (next(4)) {
      case 0:
        a->SetActive(!a->activeSelf());
        break;
      case 1: {
        GameObject* p = objs[next(static_cast<uint32_t>(objs.size()))];
        // One move in five on average goes to the top level instead of under p.
        if (!isUnder(p, a)) a->SetParent(next(5) == 0 ? nullptr : p);
        break;
      }
      case 2:
        if (objs.size() < 40) objs.push_back(w.CreateObject("c", a));
        break;
      default:
        if (objs.size() < 40) {  // a copy of a tree, switched off in places
          GameObject* copy = Instantiate(a, a->parent());
          // Follows first children only, so other branches of the copy are not in the list. The
          // limit of 40 is tested before copying, and one long chain may carry the list past it.
          for (GameObject* o = copy; o; o = o->childCount() ? o->child(0) : nullptr)
            objs.push_back(o);
        }
        break;
    }
    // Every listed object is checked, not just the changed one, because a switch or move also
    // changes what lies below it.
    for (GameObject* o : objs)
      ASSERT_EQ(o->activeInHierarchy(), walk(o)) << "step " << step << ", " << o->name;
  }
}

// A component waits for its Start while its object is switched off, and one
// made during a Start starts in the same frame.
TEST_F(WorldTest, StartWaitsForActivityAndComponentsMadeInAStartStartAtOnce) {
  struct Maker : ComponentOf<Maker> {
    void Start() override {
      Trace().push_back("maker.Start");
      // Wakes at once, still tagged "t", which puts "t.Awake" and "t.OnEnable" at 1 and 2 and
      // "made.Start" at 3.
      auto* t = gameObject()->AddComponent<Tracer>();
      t->tag = "made";
    }
  };
  GameObject* off = w.CreateObject("off");
  off->AddComponent<Tracer>()->tag = "late";
  off->SetActive(false);
  w.CreateObject("maker")->AddComponent<Maker>();
  // Drops the calls from setting up, including those of the switched-off tracer, so that index 0
  // is the first call of the steps.
  Trace().clear();
  Steps(3);
  EXPECT_EQ(Trace()[0], "maker.Start");
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "made.Start"), 1);
  EXPECT_EQ(Trace()[3], "made.Start") << "after its Awake and OnEnable, in the same frame";
  EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "late.Start"), 0);
  Trace().clear();
  off->SetActive(true);
  Steps(2);
  // There is no second Awake, since that ran when the component was added. "late" was added first
  // and leads in each phase, although "made" started frames earlier.
  EXPECT_EQ(Trace(),
            (std::vector<std::string>{"late.OnEnable", "late.Start", "late.Update", "made.Update",
                                      "late.LateUpdate", "made.LateUpdate", "late.Update",
                                      "made.Update", "late.LateUpdate", "made.LateUpdate"}));
}
