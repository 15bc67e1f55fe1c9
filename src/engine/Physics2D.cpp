/*
 * Keeps a list of enabled colliders and finds those that contain a world point, front one first.
 * Colliders join the list when enabled and leave it when disabled or destroyed; a query filters
 * and sorts the rest, while each shape does its own test in local space.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::vector<Ref<Collider2D>>& Live() {
  static std::vector<Ref<Collider2D>> v;
  return v;
}
uint64_t& Counter() {
  static uint64_t n = 0;
  return n;
}
}  // namespace

void Collider2D::OnEnable() {
  // A new number is taken at every enable, so a collider switched off and on again goes before
  // others at equal depth.
  order = ++Counter();
  Live().emplace_back(this);
}
void Collider2D::OnDisable() {
  std::erase_if(Live(), [this](auto& r) { return !r || r.get() == this; });
}
void Collider2D::OnDestroy() {
  OnDisable();
}

bool BoxCollider2D::Contains(Vec2 p) const {
  // the point in the object's own space, so scale and rotation apply
  Vec3 local = gameObject()->InverseTransformPoint(Vec3{p.x, p.y, gameObject()->position().z});
  float dx = local.x - offset.x, dy = local.y - offset.y;
  // Edges count as inside: a width of 1 covers -0.5 to 0.5 around the offset.
  return std::fabs(dx) <= size.x / 2 && std::fabs(dy) <= size.y / 2;
}

bool CircleCollider2D::Contains(Vec2 p) const {
  Vec3 local = gameObject()->InverseTransformPoint(Vec3{p.x, p.y, gameObject()->position().z});
  float dx = local.x - offset.x, dy = local.y - offset.y;
  return dx * dx + dy * dy <= radius * radius;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p) {
  std::vector<Collider2D*> hits;
  std::erase_if(Live(), [](auto& r) { return !r; });
  for (auto& r : Live()) {
    Collider2D* c = r.get();
    // An object marked for destruction can still be listed, so the mark is tested too.
    if (c->isActiveAndEnabled() && !c->gameObject()->IsDestroyed() && c->Contains(p))
      hits.push_back(c);
  }
  std::sort(hits.begin(), hits.end(), [](Collider2D* a, Collider2D* b) {
    float za = a->gameObject()->position().z, zb = b->gameObject()->position().z;
    if (za != zb) return za < zb;
    return a->order > b->order;
  });
  return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 p) {
  auto hits = OverlapPointAll(p);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
