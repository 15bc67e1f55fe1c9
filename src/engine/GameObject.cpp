/*
 * Keeps the object tree, its cached activity flags and its transforms. A parent owns its children,
 * so re-parenting moves a unique_ptr from one list to another and then brings the world pointer
 * and the activity flags of the moved subtree up to date. World positions are not stored: they are
 * worked out from the local values by walking the parent chain. The World is told when an object's
 * effective activity changes or a component is attached, and only for objects that belong to one.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
  // children and components go first; their control blocks clear as they die
  children_.clear();
  components_.clear();
}

// Reads the parent's cached flag, so the parent must be up to date first; the recursion goes
// downwards for that reason. When the value did not change the children cannot have changed
// either, and the walk stops unless `all` is set.
void GameObject::RefreshActive(bool all) {
  bool a = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (a == activeInHierarchy_ && !all) return;
  activeInHierarchy_ = a;
  for (auto& c : children_) c->RefreshActive(all);
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  bool wasActive = activeInHierarchy();
  activeSelf_ = on;
  RefreshActive();
  // Switching on a child of an inactive parent changes activeSelf_ but not the effective state, so
  // the world is not told.
  if (world_ && wasActive != activeInHierarchy()) world_->OnActivationChanged(this);
}

GameObject* GameObject::Find(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  for (int i = 0; i < parent_->childCount(); ++i)
    if (parent_->children_[static_cast<size_t>(i)].get() == this) return i;
  return 0;
}

void GameObject::SetWorldRecursive(World* w) {
  world_ = w;
  for (auto& c : children_) c->SetWorldRecursive(w);
}

// The old world position and activity are read first, since both depend on the parent that is
// about to change.
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  Vec3 wp = position();
  bool wasActive = activeInHierarchy();
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
    // Ownership is held in `self` while the object is in neither list; erasing the emptied slot
    // then destroys nothing.
    self = std::move(*it);
    sib.erase(it);
  } else if (world_) {
    auto& roots = const_cast<std::vector<std::unique_ptr<GameObject>>&>(world_->roots());
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == this; });
    if (it != roots.end()) {
      self = std::move(*it);
      roots.erase(it);
    }
  }
  if (!self) return;  // a template root cannot be re-parented
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
    // The whole subtree takes the new parent's world, which is null when that parent belongs to a
    // template.
    SetWorldRecursive(newParent->world_);
  } else if (world_) {
    const_cast<std::vector<std::unique_ptr<GameObject>>&>(world_->roots())
        .push_back(std::move(self));
  }
  RefreshActive();
  if (worldPositionStays) SetPosition(wp);
  // Told last, so the world sees the final parent, flags and position.
  if (world_ && wasActive != activeInHierarchy()) world_->OnActivationChanged(this);
}

namespace {
// local point -> parent space
Vec3 ToParent(const GameObject& o, Vec3 p) {
  // Scale, then turn about z, then shift. With position (10, 0), scale 2 and 90 degrees, the local
  // point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
  float rad = o.localEulerAngles.z * kDeg2Rad;
  // most objects are not turned: cos(±0) is 1 and sin(±0) the zero itself
  float c = rad == 0 ? 1.0f : std::cos(rad), s = rad == 0 ? rad : std::sin(rad);
  float sx = p.x * o.localScale.x, sy = p.y * o.localScale.y;
  return {o.localPosition.x + c * sx - s * sy, o.localPosition.y + s * sx + c * sy,
          o.localPosition.z + p.z * o.localScale.z};
}
Vec3 FromParent(const GameObject& o, Vec3 p) {
  // Undoes ToParent in reverse order: shift back, turn by the negative angle, divide by the scale.
  // The point (10, 2) of the example there comes back as (1, 0).
  float rad = -o.localEulerAngles.z * kDeg2Rad;
  float c = rad == 0 ? 1.0f : std::cos(rad), s = rad == 0 ? rad : std::sin(rad);
  float dx = p.x - o.localPosition.x, dy = p.y - o.localPosition.y;
  float rx = c * dx - s * dy, ry = s * dx + c * dy;
  // A scale of zero has no inverse; the tiny divisor avoids a division by zero.
  auto safe = [](float v) { return v == 0 ? 1e-9f : v; };
  return {rx / safe(o.localScale.x), ry / safe(o.localScale.y),
          (p.z - o.localPosition.z) / safe(o.localScale.z)};
}
}  // namespace

Vec3 GameObject::TransformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const GameObject* o = this; o; o = o->parent_) p = ToParent(*o, p);
  return p;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  // The way down must start at the root, but the links only lead upwards, so the chain is
  // collected first and walked backwards.
  std::vector<const GameObject*> chain;
  for (const GameObject* o = this; o; o = o->parent_) chain.push_back(o);
  Vec3 p = world;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = FromParent(**it, p);
  return p;
}

Vec3 GameObject::position() const {
  // localPosition is expressed in the parent's space, so the conversion starts at the parent,
  // without this object's own turn and scale.
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void GameObject::SetPosition(Vec3 w) {
  localPosition = parent_ ? parent_->InverseTransformPoint(w) : w;
}

Vec3 GameObject::lossyScale() const {
  Vec3 s{1, 1, 1};
  for (const GameObject* o = this; o; o = o->parent_)
    s = {s.x * o->localScale.x, s.y * o->localScale.y, s.z * o->localScale.z};
  return s;
}

// A plain sum that is not wrapped: 270 under 180 gives 450.
float GameObject::worldRotationZ() const {
  float r = 0;
  for (const GameObject* o = this; o; o = o->parent_) r += o->localEulerAngles.z;
  return r;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set before the world hears of the component, so gameObject() already works there.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (world_) world_->OnComponentAttached(raw);
}

bool GameObject::IsGone(const Component* c) {
  return c->control()->ptr == nullptr;
}

bool GameObject::SendMessage(std::string_view operation) {
  bool any = false;
  // index loop: an operation may add components
  for (size_t i = 0; i < components_.size(); ++i) {
    // Fetched again by index on each pass, since a push_back may have moved the array. A component
    // added by an operation is reached in the same loop.
    Component* c = components_[i].get();
    if (c && c->OnMessage(operation)) any = true;
  }
  return any;
}

bool GameObject::SendMessageOrLog(std::string_view operation) {
  if (SendMessage(operation)) return true;
  Debug::Warning("No component of '" + name + "' takes the operation '" + std::string(operation) +
                 "'");
  return false;
}

}  // namespace engine
