#pragma once
// Component: behaviour attached to a scene object, with the lifecycle the game
// uses. Derive through ComponentOf<Derived> so that a template's copy carries
// the component's settings:
//
//   class Spinner : public engine::ComponentOf<Spinner> {
//    public:
//     float speed = 90;                      // copied with the template
//     void Update() override { transform().localEulerAngles.z += speed * Time::deltaTime(); }
//   };
//
// Lifecycle: Awake (created; for scene objects once the scene builder has set
// them up) → OnEnable → Start (before the component's first Update) → Update /
// LateUpdate each frame → OnDisable → OnDestroy. OnApplicationPause(true/false)
// when the app goes to the background and back.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  GameObject& transform() const { return *gameObject_; }  // the transform lives on the object

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
  }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base forms do nothing, and say so: a component whose class does not
  // override them is not called for them again (the world drops it from that
  // frame list). So an override must never call them (none does).
  virtual void Update() { wantsUpdate_ = false; }
  virtual void LateUpdate() { wantsLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}

  // Named operations, for clip events and delayed calls: return true when the
  // name is one of this component's operations and it was run.
  virtual bool OnMessage(std::string_view operation) { return false; }

  virtual std::unique_ptr<Component> Clone() const = 0;

  // --- timed sequences ---
  SequenceHandle StartCoroutine(Sequence seq);
  void StopCoroutine(SequenceHandle h);
  void StopAllCoroutines();
  bool IsRunning(SequenceHandle h) const;

  // --- delayed calls (scaled seconds) ---
  void Invoke(std::string operation, float delay);  // calls OnMessage(operation)
  void Invoke(std::function<void()> fn, float delay, std::string name = {});
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;

  template <class T>
  T* GetComponent() const {
    return gameObject_->GetComponent<T>();
  }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  // lifecycle bookkeeping (not copied)
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool wantsUpdate_ = true;      // false once the base Update ran: the class has none
  bool wantsLateUpdate_ = true;  // the same for LateUpdate
  int64_t createdFrame_ = 0;
  uint64_t order_ = 0;  // registration order in its world
};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// Destroys a scene object (with its children) or a component at the end of
// this frame, or after `delay` scaled seconds.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);
// Copies a template (or any object) with its whole tree under `parent`
// (nullptr: a root of the current world). References inside the copied tree
// point at the copies.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
// Marks a root object to last across scene loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine
