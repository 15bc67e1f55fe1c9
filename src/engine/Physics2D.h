#pragma once
// 2D touch areas (colliders) and the point query that finds the one under a
// world point. Where several contain the point, the one nearest the viewer
// (smallest world z; among equals the one made last) is returned.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Collider2D : public Component {
 public:
  Vec2 offset{0, 0};
  virtual bool Contains(Vec2 worldPoint) const = 0;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  uint64_t order = 0;
};

class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
 public:
  Vec2 size{1, 1};
  bool Contains(Vec2 worldPoint) const override;
};

class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D> {
 public:
  float radius = 0.5f;
  bool Contains(Vec2 worldPoint) const override;
};

struct Physics2D {
  static Collider2D* OverlapPoint(Vec2 worldPoint);
  static std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint);
};

}  // namespace engine
