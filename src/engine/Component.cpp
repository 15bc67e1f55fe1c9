/*
 * Hands a component's requests on to the World, which runs the timed sequences and delayed calls.
 * Enable changes and new sequences go to the world of the component's own object; stopping,
 * querying and delayed calls go to World::current(), and without one they do nothing or answer
 * false.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is set first, so code reacting in the world reads the new value from enabled().
  if (gameObject_ && gameObject_->world()) gameObject_->world()->OnEnabledChanged(this);
}

SequenceHandle Component::StartCoroutine(Sequence seq) {
  if (!gameObject_ || !gameObject_->world()) return {};
  if (!gameObject_->activeInHierarchy()) {
    Debug::Warning("Coroutine couldn't be started because the game object '" + gameObject_->name +
                   "' is inactive!");
    return {};
  }
  return gameObject_->world()->StartSequence(this, std::move(seq));
}

void Component::StopCoroutine(SequenceHandle h) {
  if (auto* w = World::current()) w->StopSequence(h);
}

void Component::StopAllCoroutines() {
  if (auto* w = World::current()) w->StopSequencesOf(this);
}

bool Component::IsRunning(SequenceHandle h) const {
  auto* w = World::current();
  return w && w->IsRunning(h);
}

void Component::Invoke(std::string operation, float delay) {
  auto* w = World::current();
  if (!w) return;
  // The Ref lets the callback notice a component that died during the delay; it then neither runs
  // nor logs.
  Ref<Component> self(this);
  // The callback keeps its own copy, because `operation` itself is moved away in the same call.
  std::string op = operation;
  w->AddInvoke(
      this,
      [self, op] {
        if (self && !self->OnMessage(op))
          Debug::Warning("Trying to Invoke method: " + op + " couldn't be called.");
      },
      delay, std::move(operation));
}

void Component::Invoke(std::function<void()> fn, float delay, std::string name) {
  if (auto* w = World::current()) w->AddInvoke(this, std::move(fn), delay, std::move(name));
}

void Component::CancelInvoke(std::string_view operation) {
  if (auto* w = World::current()) w->CancelInvokes(this, operation, false);
}

void Component::CancelInvoke() {
  if (auto* w = World::current()) w->CancelInvokes(this, {}, true);
}

bool Component::IsInvoking(std::string_view operation) const {
  auto* w = World::current();
  return w && w->IsInvoking(this, operation);
}

void Destroy(GameObject* obj, float delay) {
  if (obj) World::Current().Destroy(obj, delay);
}
void Destroy(Component* c) {
  if (c) World::Current().Destroy(c);
}
GameObject* Instantiate(const GameObject* original, GameObject* parent) {
  return World::Current().Instantiate(original, parent);
}
// The mark goes on the topmost parent: with C under B under A, passing C marks A.
void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  while (obj->parent()) obj = obj->parent();
  obj->dontDestroyOnLoad = true;
}

}  // namespace engine
