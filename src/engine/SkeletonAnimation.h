#pragma once
// Shows a skeletal figure in the world: each part of the figure is a child
// object with a sprite renderer, whose local transform the figure sets every
// frame from its bones. Track 0 plays the figure's named animations
// (Skeleton.h). The parts are drawn in the figure file's order, all at
// `sortingOrder`, one after the other in depth.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Skeleton.h"

namespace engine {

class GameObject;
class SpriteRenderer;

class SkeletonAnimation : public ComponentOf<SkeletonAnimation> {
 public:
  SkeletonAnimation() = default;
  SkeletonAnimation(const SkeletonAnimation& o);

  // Set before the figure is built (Build, or Awake when left to it).
  SkeletonDataPtr skeletonData;
  std::string startAnimation;  // set looping when the figure is built
  int sortingOrder = 0;
  float timeScale = 1;

  // Makes the part objects and the pose; called by Awake (or Start, for a
  // figure whose data was set after it was added) when not called before.
  void Build();
  bool built() const { return built_; }

  Skeleton& skeleton() { return *skeleton_; }
  AnimationState& state() { return *state_; }
  const AnimationState& state() const { return *state_; }
  // Part objects, in the figure file's order.
  const std::vector<Ref<GameObject>>& parts() const { return parts_; }

  // Advances the tracks by `dt` seconds and moves the parts.
  void Advance(float dt);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void Pose();
  bool built_ = false;
  std::unique_ptr<Skeleton> skeleton_ = std::make_unique<Skeleton>();
  std::unique_ptr<AnimationState> state_ = std::make_unique<AnimationState>();
  std::vector<Ref<GameObject>> parts_;
};

}  // namespace engine
