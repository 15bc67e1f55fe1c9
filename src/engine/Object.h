#pragma once
// Every scene object and component derives from Object. Its control block is
// shared by every Ref to it; destroying the object clears the block, so every
// stored reference then reads as none.
#include <memory>
#include <vector>

namespace engine {

class Object;

struct ObjectControl {
  Object* ptr = nullptr;
};

class Object {
 public:
  Object() : control_(std::make_shared<ObjectControl>(ObjectControl{this})) {}
  // A copy is a new object with its own identity.
  Object(const Object&) : control_(std::make_shared<ObjectControl>(ObjectControl{this})) {}
  // An assignment keeps both identities (copies nothing), so it is safe on itself.
  Object& operator=(const Object&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
  virtual ~Object() { control_->ptr = nullptr; }

  const std::shared_ptr<ObjectControl>& control() const { return control_; }
  // True once the object is destroyed (or marked for destruction at frame end).
  bool IsDestroyed() const { return destroyPending_; }

 protected:
  friend class World;
  friend class GameObject;
  std::shared_ptr<ObjectControl> control_;
  bool destroyPending_ = false;
};

// While a template is copied, every Ref copied into the new tree is noted so
// that references inside the template are pointed at the matching copies.
class CloneContext {
 public:
  inline static CloneContext* current = nullptr;
  std::vector<std::pair<const Object*, Object*>> map;  // template object -> copy
  std::vector<std::shared_ptr<ObjectControl>*> refs;   // refs copied while cloning
  Object* Find(const Object* from) const {
    for (auto& [a, b] : map)
      if (a == from) return b;
    return nullptr;
  }
};

}  // namespace engine
