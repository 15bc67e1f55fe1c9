/*
 * Runs a world frame by frame: it owns the object trees, takes components through their life,
 * resumes waiting coroutines and swaps scenes. An attached component is registered, awoken and
 * enabled, then started by the next frame's scan, and only from there joins the update lists.
 * Lists hold refs that read as none once their target is destroyed, so stale entries are skipped
 * and swept out later. Destroy and LoadScene only queue their work, and Step carries it out at the
 * end of the frame. While a scene is being built, waking is put off until its builder has
 * returned.
 */
#include "engine/World.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Sprite.h"

namespace engine {

World* World::current_ = nullptr;

namespace {
// The table is built on the first call, so scenes can be registered from static initialisers in
// other files, whatever order those run in.
std::map<std::string, World::SceneBuilder>& SceneTable() {
  static std::map<std::string, World::SceneBuilder> table;
  return table;
}
// Slack in seconds for due times, because summed frame steps can land just short of them. With a
// due time of 1.0, a clock at 0.99999995 counts as there, instead of a whole frame late.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// Worlds nest: the newest one becomes current and remembers the one before it, which its
// destructor puts back.
World::World() : previous_(current_) {
  current_ = this;
}

World::~World() {
  // tear down without lifecycle calls from a half-dead world
  for (auto& e : sequences_)
    if (e->root) e->root.destroy();
  // Coroutine frames and delayed calls go before the object trees, so that what their locals and
  // captures hold is released while the components still exist.
  sequences_.clear();
  invokes_.clear();
  roots_.clear();
  templates_.clear();
  if (current_ == this) current_ = previous_;
}

// Aborts rather than returning null, so callers can use the reference without a check.
World& World::Current() {
  if (!current_) {
    std::fprintf(stderr, "engine: no world is running\n");
    std::abort();
  }
  return *current_;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    raw->world_ = parent->world_;  // a child of a template is part of the template
    // Copied directly, without any activation event: the new object has no components to wake yet.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(obj));
  } else {
    raw->world_ = this;
    roots_.push_back(std::move(obj));
  }
  return raw;
}

// Sets no world_ on the object, unlike CreateObject, and keeps it out of roots_, so FindObject
// does not see it. Templates last until the scene is unloaded.
GameObject* World::CreateTemplate(std::string name) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  templates_.push_back(std::move(obj));
  return raw;
}

namespace {
// Copies a single object without its children or components; the recursion is in Instantiate. Each
// pair of source and copy goes into ctx.map, from which references are redirected later.
std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneContext& ctx) {
  auto dst = std::make_unique<GameObject>(src.name);
  ctx.map.emplace_back(&src, dst.get());
  dst->localPosition = src.localPosition;
  dst->localEulerAngles = src.localEulerAngles;
  dst->localScale = src.localScale;
  if (!src.activeSelf()) dst->SetActive(false);  // detached: no lifecycle yet
  return dst;
}
}  // namespace

// Copies a tree in phases so that no Awake sees a half-made copy: objects, components, references,
// placement, and lifecycle last. A null original gives null.
GameObject* World::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  CloneContext ctx;
  // 1. the object tree, detached
  struct Pending {
    const GameObject* src;
    GameObject* dst;
  };
  std::vector<Pending> order;
  // A parent enters `order` before its children, and this order later decides which components are
  // registered and awoken first.
  std::function<std::unique_ptr<GameObject>(const GameObject&)> copy = [&](const GameObject& src) {
    auto dst = CloneTree(src, ctx);
    order.push_back({&src, dst.get()});
    for (int i = 0; i < src.childCount(); ++i) {
      auto ch = copy(*src.child(i));
      ch->parent_ = dst.get();
      dst->children_.push_back(std::move(ch));
    }
    return dst;
  };
  std::unique_ptr<GameObject> root = copy(*original);
  // 2. the components, with their settings; refs copied here are noted
  std::vector<std::pair<GameObject*, std::unique_ptr<Component>>> comps;
  // Set only while components are cloned, so that refs copied at other times are not collected and
  // redirected.
  CloneContext::current = &ctx;
  for (auto& p : order)
    for (auto& c : p.src->components()) {
      if (!c || !c->control()->ptr) continue;
      auto cc = c->Clone();
      // Components are mapped as well as objects. If a component refers to a child inside the
      // original tree, its copy will refer to the copied child; a reference to something outside
      // the tree finds no match and stays as it is.
      ctx.map.emplace_back(c.get(), cc.get());
      comps.emplace_back(p.dst, std::move(cc));
    }
  CloneContext::current = nullptr;
  // 3. references into the copied tree point at the copies
  for (auto* ref : ctx.refs)
    if (*ref && (*ref)->ptr)
      if (Object* to = ctx.Find((*ref)->ptr)) *ref = to->control();
  // 4. into the world; lifecycle runs as components attach
  GameObject* raw = root.get();
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(std::move(root));
    raw->SetWorldRecursive(parent->world_);
  } else {
    raw->SetWorldRecursive(this);
    roots_.push_back(std::move(root));
  }
  // Done while the copies still have no components, so an activation set off here finds nothing to
  // wake early.
  raw->RefreshActive(true);
  // Without a world, as under a template, the components are attached below but neither registered
  // nor awoken.
  World* w = raw->world_;
  // attach without lifecycle, then Awake/OnEnable in tree order (all fields set)
  for (auto& [obj, comp] : comps) {
    comp->gameObject_ = obj;
    obj->components_.push_back(std::move(comp));
  }
  if (w) {
    for (auto& p : order)
      for (auto& c : p.dst->components_) {
        w->Register(c.get());
        if (w->building_) w->pendingAwake_.emplace_back(c.get());
      }
    if (!w->building_)
      for (auto& p : order)
        for (size_t i = 0; i < p.dst->components_.size(); ++i) {
          // Read by index each time, because an Awake may add components to this object and move
          // the list.
          Component* c = p.dst->components_[i].get();
          if (c && p.dst->activeInHierarchy()) w->AwakeAndEnable(c);
        }
  }
  return raw;
}

// Awake runs once in a component's life, OnEnable once per switch-on. Both flags are set before
// their calls, so a callback that leads back here does not repeat them. A component on an inactive
// object gets neither until ActivateTree reaches it.
void World::AwakeAndEnable(Component* c) {
  startScanDue_ = true;
  if (!c || !c->control()->ptr || !c->gameObject_->activeInHierarchy()) return;
  // Awake may destroy the component; `keep` then reads as none and the enable step is skipped. The
  // other conditions are tested again because Awake may also switch things off, or have caused the
  // OnEnable already.
  Ref<Component> keep(c);
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (keep && c->enabled_ && !c->onEnableCalled_ && c->gameObject_->activeInHierarchy()) {
    c->onEnableCalled_ = true;
    c->OnEnable();
  }
}

void World::Register(Component* c) {
  registry_.emplace_back(c);
  startList_.emplace_back(c);
  // Orders only grow, so registry_ stays sorted by them. Kept depends on this to find the new
  // entries, and JoinFrameLists uses the same number to place a component.
  c->order_ = nextOrder_++;
  startScanDue_ = true;
  if (dynamic_cast<SpriteRenderer*>(c) || dynamic_cast<TextMesh*>(c)) drawables_.emplace_back(c);
  c->createdFrame_ = frameCount;
}

// Returns the components for which `cast` gives a pointer, cached per kind and brought up to date
// only after new registrations. If nothing was registered since the last call the list is returned
// untouched, so it can hold refs that now read as none.
const std::vector<World::KeptItem>& World::Kept(std::type_index kind,
                                                void* (*cast)(Component*)) const {
  KeptList& list = kept_[kind];
  if (list.registrations == nextOrder_) return list.items;
  // The registry only grows at its end: the components registered since the
  // last call are its last live entries of a later order (destroyed ones,
  // wherever they are, read as none and are left out).
  size_t from = registry_.size();
  // Walks back to the first live component the list already knows. With 9 registrations seen and
  // nextOrder_ at 12, it stops at order 8 or lower, and only orders 9 to 11 are cast.
  while (from > 0) {
    const Component* c = registry_[from - 1].get();
    if (c && c->order_ < list.registrations) break;
    --from;
  }
  std::erase_if(list.items, [](const KeptItem& k) { return !k.ref; });
  for (size_t i = from; i < registry_.size(); ++i)
    if (Component* c = registry_[i].get())
      if (void* as = cast(c)) list.items.push_back({registry_[i], as});
  list.registrations = nextOrder_;
  return list.items;
}

void World::OnComponentAttached(Component* c) {
  Register(c);
  // During a build the component waits in pendingAwake_, so its Awake can find objects the builder
  // makes after it.
  if (building_) {
    pendingAwake_.emplace_back(c);
    return;
  }
  AwakeAndEnable(c);
}

// A child that is switched off itself keeps its whole subtree asleep. The loops go by index
// because the callbacks may add components or children.
void World::ActivateTree(GameObject* obj) {
  if (!obj->activeSelf_) return;
  for (size_t i = 0; i < obj->components_.size(); ++i) AwakeAndEnable(obj->components_[i].get());
  for (size_t i = 0; i < obj->children_.size(); ++i) ActivateTree(obj->children_[i].get());
}

// OnDisable goes only to components that had their OnEnable, which keeps the two paired. Delayed
// calls are not cancelled here and still run when due, unlike sequences.
void World::DeactivateTree(GameObject* obj) {
  for (size_t i = 0; i < obj->components_.size(); ++i) {
    Component* c = obj->components_[i].get();
    if (c->onEnableCalled_) {
      c->onEnableCalled_ = false;
      c->OnDisable();
    }
    // a switched-off object's sequences end, as they do when it is destroyed
    StopSequencesOf(c);
  }
  for (size_t i = 0; i < obj->children_.size(); ++i)
    if (obj->children_[i]->activeSelf_) DeactivateTree(obj->children_[i].get());
}

void World::OnActivationChanged(GameObject* obj) {
  startScanDue_ = true;
  if (building_) return;  // the build's end wakes everything that is active
  if (obj->activeInHierarchy())
    ActivateTree(obj);
  else
    DeactivateTree(obj);
}

// Switching off a single component sends OnDisable but leaves its sequences running; only
// switching off or destroying the object, or destroying the component, ends them.
void World::OnEnabledChanged(Component* c) {
  startScanDue_ = true;
  if (building_ || !c->gameObject_->activeInHierarchy()) return;
  if (c->enabled_) {
    AwakeAndEnable(c);
  } else if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    c->OnDisable();
  }
}

// The delay counts in scaled time: at time 10 a delay of 2 falls due at 12, and it stands still
// while timeScale is 0. When due, the object goes through the ordinary queue, where
// destroyPending_ keeps it from being entered twice.
void World::Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<GameObject>(obj), time + delay});
    return;
  }
  if (obj->destroyPending_) return;
  obj->destroyPending_ = true;
  destroyObjects_.emplace_back(obj);
}

void World::Destroy(Component* c) {
  if (!c || c->destroyPending_) return;
  c->destroyPending_ = true;
  destroyComponents_.emplace_back(c);
}

// OnDisable comes before OnDestroy, and a component that never had its Awake gets no OnDestroy.
// The empty name in the last call is ignored because `all` is true.
void World::EndComponent(Component* c) {
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  StopSequencesOf(c);
  CancelInvokes(c, {}, true);
}

// Ends the tree's components and makes refs to them read as none, but frees nothing: the caller
// must then drop the owning pointer, as DestroyImmediate and UnloadScene do.
void World::DestroyTreeNow(GameObject* obj) {
  compactDue_ = true;
  // OnDisable / OnDestroy for the whole tree, children first
  for (size_t i = 0; i < obj->children_.size(); ++i) DestroyTreeNow(obj->children_[i].get());
  for (size_t i = 0; i < obj->components_.size(); ++i) {
    Component* c = obj->components_[i].get();
    if (!c->control()->ptr) continue;
    // Must come before the control pointer is cleared: sequences and delayed calls are matched to
    // their owner through that pointer, and would not be found afterwards.
    EndComponent(c);
    c->control()->ptr = nullptr;
  }
  obj->control()->ptr = nullptr;
}

void World::DestroyImmediate(GameObject* obj) {
  if (!obj || !obj->control()->ptr) return;
  DestroyTreeNow(obj);
  if (obj->parent_) {
    auto& sib = obj->parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == obj; });
    if (it != sib.end()) sib.erase(it);
  } else {
    for (auto* list : {&roots_, &templates_}) {
      auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == obj; });
      if (it != list->end()) {
        list->erase(it);
        break;
      }
    }
  }
}

// Depth first through the roots, first match wins. An object that is switched off hides its whole
// subtree from the search.
GameObject* World::FindObject(std::string_view name) const {
  std::function<GameObject*(GameObject*)> find = [&](GameObject* o) -> GameObject* {
    if (!o->activeSelf()) return nullptr;
    if (o->name == name) return o;
    for (int i = 0; i < o->childCount(); ++i)
      if (auto* f = find(o->child(i))) return f;
    return nullptr;
  };
  for (auto& r : roots_)
    if (auto* f = find(r.get())) return f;
  return nullptr;
}

// ---------------------------------------------------------------- sequences

namespace detail {
// `leaf` is the coroutine that suspended, and Resume continues it directly. The frame number is
// noted so that a wait, even one of 0 seconds, does not end in the frame it began.
void BeginWait(SequenceState* s, WaitKind kind, double seconds, std::coroutine_handle<> leaf) {
  if (!s) return;
  World& w = World::Current();
  s->kind = kind;
  s->leaf = leaf;
  s->frame = w.frameCount;
  s->until = w.time + seconds;
}
}  // namespace detail

SequenceHandle World::StartSequence(Component* owner, Sequence seq) {
  if (!seq.valid()) return {};
  auto e = std::make_unique<SeqEntry>();
  e->id = nextId_++;
  e->owner = Ref<Component>(owner);
  e->root = seq.release();
  e->state = std::make_unique<SequenceState>();
  e->root.promise().state = e->state.get();
  e->state->leaf = e->root;
  // Entries are held by pointer, so this one stays put when the sequence starts others and the
  // list grows.
  SeqEntry* raw = e.get();
  // Taken before the sequence runs, so returning the handle does not need the entry again.
  uint64_t id = e->id;
  sequences_.push_back(std::move(e));
  Resume(*raw);  // runs until its first wait
  return SequenceHandle{id};
}

void World::Resume(SeqEntry& e) {
  if (e.stopped || e.state->finished) return;
  // While this is set, a stop only marks the entry: destroying a coroutine frame that is still
  // executing is undefined. The frame is destroyed below, once control has come back.
  e.running = true;
  e.state->kind = WaitKind::None;
  auto leaf = e.state->leaf;
  leaf.resume();
  e.running = false;
  if (e.state->finished || e.stopped) FinishEntry(e);
}

void World::FinishEntry(SeqEntry& e) {
  if (e.running) {  // stopped from inside itself: finish once it suspends
    e.stopped = true;
    return;
  }
  e.stopped = true;
  if (e.root) {
    auto r = e.root;
    // Cleared before the frame is destroyed, so that a destructor leading back here cannot destroy
    // it a second time.
    e.root = {};
    r.destroy();
  }
}

void World::StopSequence(SequenceHandle h) {
  if (!h) return;
  for (auto& e : sequences_)
    if (e->id == h.id && !e->stopped) FinishEntry(*e);
}

void World::StopSequencesOf(const Component* owner) {
  for (size_t i = 0; i < sequences_.size(); ++i) {
    auto& e = sequences_[i];
    if (!e->stopped && e->owner.control() && e->owner.control()->ptr == owner) FinishEntry(*e);
  }
}

bool World::IsRunning(SequenceHandle h) const {
  for (auto& e : sequences_)
    if (e->id == h.id) return !e->stopped && !e->state->finished;
  return false;
}

size_t World::sequenceCount() const {
  size_t n = 0;
  for (auto& e : sequences_)
    if (!e->stopped && !e->state->finished) ++n;
  return n;
}

void World::CompactSequences() {
  // A sequence stopped from inside itself is still running and keeps its entry, because Resume
  // uses it after the coroutine suspends.
  std::erase_if(sequences_, [](auto& e) { return e->stopped && !e->running && !e->root; });
}

void World::AddInvoke(Component* owner, std::function<void()> fn, float delay, std::string name) {
  invokes_.push_back(
      {nextId_++, Ref<Component>(owner), time + delay, std::move(fn), std::move(name)});
}

void World::CancelInvokes(const Component* owner, std::string_view name, bool all) {
  // Matches through the control block, so it also works for a component that is just being ended.
  std::erase_if(invokes_, [&](const InvokeEntry& e) {
    return e.owner.control() && e.owner.control()->ptr == owner && (all || e.name == name);
  });
}

bool World::IsInvoking(const Component* owner, std::string_view name) const {
  for (auto& e : invokes_)
    if (e.owner.get() == owner && e.name == name) return true;
  return false;
}

// ---------------------------------------------------------------- frame

void World::Step(float dt) {
  // The order below is what game code sees: starts, updates, delayed calls and sequences, late
  // updates, drawing, end-of-frame waits, destroys. Objects queued by Destroy during the frame
  // therefore still exist when onRender runs.
  ++frameCount;
  unscaledDeltaTime = dt;
  deltaTime = dt * timeScale;
  unscaledTime += dt;
  time += deltaTime;
  if (!smoothInit_) {
    smoothDeltaTime = deltaTime;
    smoothInit_ = true;
  } else {
    // Moves a fifth of the way to the new value: from 0.016 with a step of 0.036 it becomes 0.020.
    // The first frame takes its step as it is.
    smoothDeltaTime = smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
  }

  RunStarts();
  RunUpdates(false);
  RunTimedSteps();
  RunUpdates(true);
  if (onRender) onRender();
  RunEndOfFrame();
  RunDestroys();
  PlayerPrefs::FlushIfDirty();
  if (hasPendingScene_) {
    // Cleared before loading, so a scene whose builder asks for another one keeps that request for
    // the end of the next frame.
    hasPendingScene_ = false;
    LoadSceneNow(pendingScene_);
  }
}

void World::RunStarts() {
  // The list is scanned only when something could start. A Start that adds,
  // wakes or switches on a component marks the scan due again: one later in
  // the list starts in this pass, one before it on the next frame's scan.
  if (!startScanDue_) return;
  startScanDue_ = false;
  // components made during a Start join the list and start in this pass too
  for (size_t i = 0; i < startList_.size(); ++i) {
    Component* c = startList_[i].get();
    if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    // Done before Start, since Start may destroy the component.
    JoinFrameLists(c);
    c->Start();
  }
  // the ones still waiting (switched off, or not yet awake) stay
  std::erase_if(startList_, [](const Ref<Component>& r) { return !r || r->started_; });
}

void World::JoinFrameLists(Component* c) {
  // in registration order; a component that starts is most often the newest
  for (auto* list : {&updateList_, &lateList_}) {
    // With orders 3, 7 and 12 in the list, a component of order 9 goes between 7 and 12, so one
    // that starts late still updates in its registration place. It joins both lists; RunUpdates
    // takes it off where it is not wanted.
    auto at = list->end();
    if (!list->empty() && list->back().order > c->order_)
      at = std::upper_bound(list->begin(), list->end(), c->order_,
                            [](uint64_t o, const FrameEntry& e) { return o < e.order; });
    list->insert(at, FrameEntry{c->order_, Ref<Component>(c)});
  }
}

void World::RunUpdates(bool late) {
  std::vector<FrameEntry>& list = late ? lateList_ : updateList_;
  // Only started components are on the list, and components start before
  // the updates: the ones added during the loop are not on it and wait a frame.
  size_t n = list.size();
  bool drop = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i].ref.get();
    if (!c) {
      drop = true;
      continue;
    }
    if (!c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
    // Looks at the object's own mark only: a component stops updating as soon as its object is
    // queued for destruction, ahead of the actual removal.
    if (c->gameObject_->destroyPending_) continue;
    if (late)
      c->LateUpdate();
    else
      c->Update();
    // read through the list: the call may have added components (the list
    // moves) or destroyed this one
    if (Component* after = list[i].ref.get();
        after && !(late ? after->wantsLateUpdate_ : after->wantsUpdate_))
      drop = true;
  }
  if (drop)
    std::erase_if(list, [late](const FrameEntry& e) {
      Component* c = e.ref.get();
      return !c || !(late ? c->wantsLateUpdate_ : c->wantsUpdate_);
    });
}

void World::RunTimedSteps() {
  // delayed calls, in the order they fall due
  for (;;) {
    // The earliest entry is searched for anew each time because a call may add or cancel others.
    // Equal due times run in the order they were added, and a call added with a due time already
    // reached runs in this same loop.
    auto it = std::min_element(invokes_.begin(), invokes_.end(), [](auto& a, auto& b) {
      return a.due < b.due || (a.due == b.due && a.id < b.id);
    });
    if (it == invokes_.end() || it->due > time + kTimeEpsilon) break;
    // Taken out of the list before it runs, since the call may change the list. If the owner is
    // gone it is dropped without running.
    InvokeEntry e = std::move(*it);
    invokes_.erase(it);
    if (e.owner) e.fn();
  }
  // delayed destroys
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].due <= time + kTimeEpsilon) {
      Ref<GameObject> o = delayedDestroys_[i].obj;
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
      if (o) Destroy(o.get(), 0);
    } else {
      ++i;
    }
  }
  // sequences waiting for time or the next frame; ones started during this
  // step begin their waits now and are resumed on a later frame
  size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    SeqEntry& e = *sequences_[i];
    if (e.stopped || e.state->finished) continue;
    if (!e.owner) {
      FinishEntry(e);
      continue;
    }
    const SequenceState& s = *e.state;
    // A wait of 0.5 seconds begun at time 2.0 is due once the clock reaches 2.5, in a later frame.
    // End-of-frame waits are never due here; RunEndOfFrame resumes them.
    bool due = false;
    if (s.kind == WaitKind::Seconds)
      due = time + kTimeEpsilon >= s.until && s.frame < frameCount;
    else if (s.kind == WaitKind::NextFrame)
      due = s.frame < frameCount;
    if (due) Resume(e);
  }
  CompactSequences();
}

void World::RunEndOfFrame() {
  // the sequences waiting now; ones that begin such a wait during this step
  // wait for the next frame's end. Entries stay in place until compacted.
  std::vector<SeqEntry*> waiting;
  for (auto& e : sequences_)
    if (!e->stopped && !e->state->finished && e->state->kind == WaitKind::EndOfFrame)
      waiting.push_back(e.get());
  for (SeqEntry* e : waiting) {
    // Tested again because a sequence resumed earlier in this loop may have stopped this one or
    // destroyed its owner.
    if (!e->owner)
      FinishEntry(*e);
    else if (!e->stopped && e->state->kind == WaitKind::EndOfFrame)
      Resume(*e);
  }
  CompactSequences();
}

void World::RunDestroys() {
  // Repeats until both queues are empty, because OnDisable and OnDestroy may queue more. Each
  // queue is moved out first, so new requests collect in a fresh one for the next round.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      EndComponent(c);
      GameObject* o = c->gameObject_;
      auto& v = o->components_;
      auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
      if (it != v.end()) v.erase(it);
      compactDue_ = true;
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& r : objs)
      if (GameObject* o = r.get()) DestroyImmediate(o);
  }
  if (compactDue_) {  // the lists hold no destroyed component past the frame
    compactDue_ = false;
    std::erase_if(registry_, [](const Ref<Component>& r) { return !r; });
    std::erase_if(drawables_, [](const Ref<Component>& r) { return !r; });
  }
  CompactSequences();
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  // Registering a name again replaces its builder.
  SceneTable()[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) {
  return SceneTable().count(name) > 0;
}

// Only notes the name; Step loads it at the end of the frame. Of several requests in one frame the
// last one counts.
void World::LoadScene(const std::string& name) {
  pendingScene_ = name;
  hasPendingScene_ = true;
}

void World::UnloadScene() {
  // Collected first, because DestroyImmediate removes entries from roots_.
  std::vector<GameObject*> doomed;
  for (auto& r : roots_)
    if (!r->dontDestroyOnLoad) doomed.push_back(r.get());
  for (auto* o : doomed) DestroyImmediate(o);
  for (auto& t : templates_) DestroyTreeNow(t.get());
  templates_.clear();
  // Delayed calls of components that survive the unload stay queued.
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const InvokeEntry& e) { return !e.owner; }),
                 invokes_.end());
  std::erase_if(registry_, [](const Ref<Component>& r) { return !r; });
  std::erase_if(drawables_, [](const Ref<Component>& r) { return !r; });
  std::erase_if(startList_, [](const Ref<Component>& r) { return !r; });
  for (auto* list : {&updateList_, &lateList_})
    std::erase_if(*list, [](const FrameEntry& e) { return !e.ref; });
  compactDue_ = false;
  delayedDestroys_.clear();
  CompactSequences();
}

void World::LoadSceneNow(const std::string& name) {
  auto it = SceneTable().find(name);
  // Checked before anything is unloaded, so an unknown name leaves the running scene untouched.
  if (it == SceneTable().end()) {
    Debug::Warning("Scene '" + name + "' couldn't be loaded because it has not been registered.");
    return;
  }
  UnloadScene();
  ++sceneLoads_;
  activeScene_ = name;
  building_ = true;
  it->second(*this);
  building_ = false;
  auto pending = std::move(pendingAwake_);
  pendingAwake_.clear();
  // Wakes in the order of attachment. building_ is already off, so a component added by one of
  // these Awakes is awoken at once. Components whose object is not in this world stay asleep.
  for (auto& r : pending)
    if (Component* c = r.get())
      if (c->gameObject_->world_ == this) AwakeAndEnable(c);
}

void World::HoldTime() {
  // Only the first hold saves the scale; a second one would save the 0 set by the first. After two
  // holds at scale 1, one release leaves time stopped and the next brings back 1.
  if (timeHolds_++ == 0) heldTimeScale_ = timeScale;
  timeScale = 0;
}

void World::ReleaseTime() {
  // A release without a hold does nothing, which keeps the count from falling below zero.
  if (timeHolds_ == 0) return;
  if (--timeHolds_ == 0) timeScale = heldTimeScale_;
}

void World::SetTimeScale(float s) {
  // Negative scales become 0. While time is held the new scale is stored instead: setting 0.5 then
  // takes effect at the last release.
  s = s < 0 ? 0 : s;
  if (timeHolds_ > 0)
    heldTimeScale_ = s;
  else
    timeScale = s;
}

void World::SetApplicationPaused(bool paused) {
  // The count is fixed beforehand, so components registered by these callbacks are not told.
  // Awoken components are told even when switched off.
  size_t n = registry_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = registry_[i].get())
      if (c->awoken_) c->OnApplicationPause(paused);
}

}  // namespace engine
