/*
 * Builds a figure's part objects once, then moves them every frame. Build makes the skeleton, the
 * track state and one child object with a sprite per part; LateUpdate advances the tracks, and
 * Pose turns each part's transform into its object's local one. parts_ runs parallel to
 * skeletonData->parts, so an index means the same part in both.
 */
#include "engine/SkeletonAnimation.h"

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

namespace {
// Depth between two parts of a figure: small enough to keep the figure in one plane.
constexpr float kPartDepthStep = 0.001f;
}  // namespace

// Copies the settings only: built_ stays false and parts_ empty, so a copy makes its own skeleton
// and objects when Build runs.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& o)
    : ComponentOf<SkeletonAnimation>(o),
      skeletonData(o.skeletonData),
      startAnimation(o.startAnimation),
      sortingOrder(o.sortingOrder),
      timeScale(o.timeScale) {}

void SkeletonAnimation::Build() {
  if (built_ || !skeletonData) return;
  built_ = true;
  skeleton_ = std::make_unique<Skeleton>(skeletonData);
  state_ = std::make_unique<AnimationState>(skeletonData);
  GameObject* owner = gameObject();
  World* w = owner->world();
  for (size_t i = 0; i < skeletonData->parts.size(); ++i) {
    const PartData& p = skeletonData->parts[i];
    GameObject* obj = w ? w->CreateObject(p.name, owner) : nullptr;
    // Stops instead of skipping, so that the indices of parts_ still match the figure's parts.
    if (!obj) break;
    auto* sr = obj->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Get(p.picture, p.width, p.height, p.pivot);
    sr->sortingOrder = sortingOrder;
    parts_.emplace_back(obj);
  }
  if (!startAnimation.empty()) state_->SetAnimation(0, startAnimation, true);
  Pose();
}

void SkeletonAnimation::Awake() {
  Build();
}

void SkeletonAnimation::Start() {
  Build();
}

void SkeletonAnimation::LateUpdate() {
  Advance(Time::deltaTime() * timeScale);
}

void SkeletonAnimation::Advance(float dt) {
  if (!built_) return;
  state_->Update(dt);
  Pose();
}

void SkeletonAnimation::Pose() {
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
  for (size_t i = 0; i < parts_.size(); ++i) {
    GameObject* obj = parts_[i].get();
    if (!obj) continue;
    Affine m = skeleton_->PartWorld(static_cast<int>(i));
    float rot = 0, sx = 1, sy = 1;
    m.Decompose(rot, sx, sy);
    // Larger z is drawn first, so part 3 at -0.003 covers part 2 at -0.002.
    obj->localPosition = {m.x, m.y, -kPartDepthStep * static_cast<float>(i)};
    obj->localEulerAngles = {0, 0, rot};
    obj->localScale = {sx, sy, 1};
  }
}

}  // namespace engine
