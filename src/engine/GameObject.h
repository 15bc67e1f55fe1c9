#pragma once
// A scene object: name, active flag, parent and ordered children, a transform
// and components. Objects in a scene are owned by their parent (roots by the
// World); a template is a detached object that only serves to be copied.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

class Component;
class World;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;

  // --- activity ---
  bool activeSelf() const { return activeSelf_; }
  // Active itself and through every parent (kept up to date as flags and
  // parents change, so asking costs nothing).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int i) const {
    return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)].get() : nullptr;
  }
  GameObject* Find(std::string_view childName) const;  // direct child by name
  // Moves this object under `newParent` (nullptr: a root of its world). The
  // local values are kept unless worldPositionStays.
  void SetParent(GameObject* newParent, bool worldPositionStays = false);
  int siblingIndex() const;
  bool inScene() const { return world_ != nullptr; }
  World* world() const { return world_; }

  // --- transform ---
  Vec3 localPosition{0, 0, 0};
  Vec3 localEulerAngles{0, 0, 0};  // degrees; z turns in the screen plane
  Vec3 localScale{1, 1, 1};
  Vec3 position() const;  // world position through the parents
  void SetPosition(Vec3 world);
  Vec3 lossyScale() const;
  float worldRotationZ() const;
  // world point of a local point of this object
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_) {
      if (!includeInactive && !ch->activeSelf_) continue;
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) out.push_back(t);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named operation on every component that has it (clip events,
  // delayed calls). Returns true if any component took it.
  bool SendMessage(std::string_view operation);
  // The same, with a log line when no component takes the operation (a
  // misspelt button or clip event name would otherwise do nothing silently).
  bool SendMessageOrLog(std::string_view operation);

  // Keep this root object alive across scene loads.
  bool dontDestroyOnLoad = false;

 private:
  friend class World;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  static bool IsGone(const Component* c);
  void SetWorldRecursive(World* w);
  // Recomputes the cached activity of this object and, where it changed, of
  // its subtree; `all` walks the whole subtree whatever it finds (a tree
  // just linked together).
  void RefreshActive(bool all = false);

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  GameObject* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
