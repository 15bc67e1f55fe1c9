#pragma once
// The running world: every scene object and component, the timed sequences
// and delayed calls, frame time, and the scenes. One world is current at a
// time; the static facades (Time, SceneManager, Destroy, Instantiate, …) act on
// it. Step() runs one frame in this fixed order:
//
//   1. input           (the driver has filled Input for this frame)
//   2. Start           (components that have not started yet)
//   3. Update          (every active, enabled component, in creation order;
//                       one whose class has no Update is skipped)
//   4. sequences       (delayed calls and delayed destroys that are due, then
//                       sequences resumed by time or next-frame waits)
//   5. LateUpdate
//   6. render          (the presentation layer's hook, if any)
//   7. end-of-frame    (sequences waiting for the end of the frame)
//   8. destroys        (objects and components destroyed this frame)
//   9. prefs flush     (preference changes reach disk)
//  10. scene load      (a requested scene replaces the current one)
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/UIPointer.h"

namespace engine {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current() { return current_; }
  static World& Current();

  // Runs one frame of dt unscaled seconds.
  void Step(float dt);

  // --- objects ---
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A template: a detached object (with children made under it) that lives as
  // long as the current scene and only serves to be copied.
  GameObject* CreateTemplate(std::string name);
  GameObject* Instantiate(const GameObject* original, GameObject* parent);
  void Destroy(GameObject* obj, float delay);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* obj);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindObject(std::string_view name) const;  // first active object by name, depth first
  // The sprite renderers and text meshes of the world, in creation order (a
  // destroyed one reads none until the end of its frame).
  const std::vector<Ref<Component>>& drawables() const { return drawables_; }
  const std::vector<std::unique_ptr<GameObject>>& templates() const { return templates_; }
  // Calls fn for every component of the world, in creation order.
  template <class T, class F>
  void ForEach(F&& fn) const {
    for (size_t i = 0; i < registry_.size(); ++i)
      if (auto* c = registry_[i].get())
        if (auto* t = dynamic_cast<T*>(c)) fn(*t);
  }
  // The same visits, from a list of the T components kept between calls and
  // made again only after a component was added: for a walk that runs every
  // frame and adds no component on the way (one added then is not visited).
  template <class T, class F>
  void ForEachKept(F&& fn) const {
    const std::vector<KeptItem>& items =
        Kept(typeid(T), [](Component* c) -> void* { return dynamic_cast<T*>(c); });
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].ref) fn(*static_cast<T*>(items[i].as));
  }

  // --- scenes ---
  using SceneBuilder = std::function<void(World&)>;
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool HasScene(const std::string& name);
  void LoadScene(const std::string& name);  // takes effect at the end of the frame
  void LoadSceneNow(const std::string& name);
  const std::string& activeScene() const { return activeScene_; }
  bool building() const { return building_; }
  int64_t sceneLoads() const { return sceneLoads_; }  // scenes loaded so far

  // --- time ---
  float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
  double time = 0, unscaledTime = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
  // A screen of the platform's over the game (an ad card, the share sheet)
  // holds game time: timeScale stays 0 until the last hold is let go, and a
  // scale the game sets meanwhile (a pause panel's 0, a scene change's 1) is
  // the one it gets back then.
  void HoldTime();
  void ReleaseTime();
  bool timeHeld() const { return timeHolds_ > 0; }
  // What Time::setTimeScale does: the scale now, or after the holds.
  void SetTimeScale(float s);
  // The UI's pointer handling between frames.
  UIPointerState& uiPointer() { return uiPointer_; }

  // --- app ---
  void SetApplicationPaused(bool paused);
  std::function<void()> onRender;  // the presentation layer draws here

  // --- sequences (used by Component) ---
  SequenceHandle StartSequence(Component* owner, Sequence seq);
  void StopSequence(SequenceHandle h);
  void StopSequencesOf(const Component* owner);
  bool IsRunning(SequenceHandle h) const;
  void AddInvoke(Component* owner, std::function<void()> fn, float delay, std::string name);
  void CancelInvokes(const Component* owner, std::string_view name, bool all);
  bool IsInvoking(const Component* owner, std::string_view name) const;
  size_t sequenceCount() const;

  // --- bookkeeping called by GameObject / Component ---
  void OnComponentAttached(Component* c);
  void OnActivationChanged(GameObject* obj);
  void OnEnabledChanged(Component* c);

 private:
  int timeHolds_ = 0;
  float heldTimeScale_ = 1;
  struct KeptItem {
    Ref<Component> ref;
    void* as;  // the component as the kind the list is of
  };
  struct KeptList {
    uint64_t registrations = 0;
    std::vector<KeptItem> items;
  };
  const std::vector<KeptItem>& Kept(std::type_index kind, void* (*cast)(Component*)) const;
  struct SeqEntry {
    uint64_t id;
    Ref<Component> owner;
    std::coroutine_handle<Sequence::promise_type> root;
    std::unique_ptr<SequenceState> state;
    bool stopped = false;
    bool running = false;
  };
  struct InvokeEntry {
    uint64_t id;
    Ref<Component> owner;
    double due;
    std::function<void()> fn;
    std::string name;
  };
  struct DelayedDestroy {
    Ref<GameObject> obj;
    double due;
  };

  void RunStarts();
  void RunUpdates(bool late);
  void RunTimedSteps();
  void RunEndOfFrame();
  void RunDestroys();
  void Resume(SeqEntry& e);
  void FinishEntry(SeqEntry& e);
  void CompactSequences();
  void ActivateTree(GameObject* obj);
  void DeactivateTree(GameObject* obj);
  void DestroyTreeNow(GameObject* obj);
  void EndComponent(Component* c);  // OnDisable, OnDestroy, its sequences and calls stop
  void AwakeAndEnable(Component* c);
  void JoinFrameLists(Component* c);  // a component that starts
  void Register(Component* c);        // into the registry, the start list, the drawables
  void UnloadScene();

  static World* current_;
  World* previous_ = nullptr;

  UIPointerState uiPointer_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  std::vector<Ref<Component>> registry_;
  std::vector<Ref<Component>> startList_;  // not started yet
  // Something may have become startable since the start list was last
  // scanned: a component was added or woken, or switched on, or an object's
  // activity changed. Nothing else can start a component on the list.
  bool startScanDue_ = false;
  // The started components that may still want Update / LateUpdate (a
  // class without one is seen when the base form runs, and leaves the list),
  // in registration order.
  struct FrameEntry {
    uint64_t order;  // the component's place in the registry
    Ref<Component> ref;
  };
  std::vector<FrameEntry> updateList_;
  std::vector<FrameEntry> lateList_;
  uint64_t nextOrder_ = 0;                                      // components registered so far
  mutable std::unordered_map<std::type_index, KeptList> kept_;  // see ForEachKept
  bool compactDue_ = false;  // something was destroyed since the lists were compacted
  std::vector<Ref<Component>> drawables_;
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<std::unique_ptr<SeqEntry>> sequences_;
  std::vector<InvokeEntry> invokes_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  uint64_t nextId_ = 1;
  bool building_ = false;
  std::string activeScene_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  bool smoothInit_ = false;
  int64_t sceneLoads_ = 0;
};

struct SceneManager {
  static void LoadScene(const std::string& name) { World::Current().LoadScene(name); }
  static const std::string& activeScene() { return World::Current().activeScene(); }
};

inline GameObject* CreateObject(std::string name, GameObject* parent = nullptr) {
  return World::Current().CreateObject(std::move(name), parent);
}
inline GameObject* CreateTemplate(std::string name) {
  return World::Current().CreateTemplate(std::move(name));
}

}  // namespace engine
