#pragma once
// Skeletal figures: a tree of bones, each carrying picture parts, posed by
// named animations that key each bone's rotation, position and scale over time
// with easing. Pure logic; a figure is shown by SkeletonAnimation
// (SkeletonAnimation.h), which makes each part a child object with a sprite.
//
// A figure file is JSON:
//   { "name": "ogre",
//     "bones": [ {"name": "root"}, {"name": "body", "parent": "root", "y": 0.4,
//                "rotation": 0, "scaleX": 1, "scaleY": 1}, ... ],
//     "parts": [ {"name": "torso", "bone": "body", "picture": "art/figures/ogre/torso.svg",
//                 "width": 1.2, "height": 1.4, "x": 0, "y": 0.2, "rotation": 0,
//                 "pivotX": 0.5, "pivotY": 0.5}, ... ],          (drawn in this order)
//     "animations": { "idle": { "duration": 1.2, "bones": { "body": {
//         "rotate":    [ {"time": 0, "value": 0, "ease": "inOut"}, ... ],
//         "translate": [ {"time": 0, "x": 0, "y": 0.05}, ... ],
//         "scale":     [ {"time": 0, "x": 1, "y": 1}, ... ] } } } } }
// Bones come parents first. Keys are relative to a bone's own pose: rotation
// and position are added, scale is multiplied. A key's ease shapes the way to
// the next key: "linear" (the default), "stepped", "in", "out", "inOut",
// "back" (overshoots, then settles).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class SkeletonEase { Linear, Stepped, In, Out, InOut, Back };
// The eased fraction of the way for a linear fraction t in [0, 1].
float ApplyEase(SkeletonEase e, float t);

// A 2D affine transform: p' = (a px + b py + x, c px + d py + y).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
  static Affine From(float x, float y, float rotationDeg, float scaleX, float scaleY);
  Affine operator*(const Affine& o) const;
  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
  // Rotation (degrees) and scale such that a picture mirrored by the scale's
  // sign and then turned matches this transform (shear dropped).
  void Decompose(float& rotationDeg, float& scaleX, float& scaleY) const;
};

struct BoneData {
  std::string name;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct PartData {
  std::string name;
  int bone = 0;
  std::string picture;  // relative to the assets folder
  float width = 1, height = 1;
  float x = 0, y = 0, rotation = 0;  // placement on its bone
  Vec2 pivot{0.5f, 0.5f};
};

struct SkeletonKey {
  float time = 0;
  float x = 0, y = 0;  // rotation keys use x
  SkeletonEase ease = SkeletonEase::Linear;
};

struct BoneTimeline {
  int bone = 0;
  std::vector<SkeletonKey> rotate, translate, scale;
};

struct SkeletonClip {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
};

struct SkeletonData {
  std::string name;
  std::vector<BoneData> bones;
  std::vector<PartData> parts;
  std::vector<SkeletonClip> animations;

  int FindBone(std::string_view name) const;
  const SkeletonClip* FindAnimation(std::string_view name) const;

  // Reads figure JSON; none (and a reason in *fault) when it is malformed.
  static std::shared_ptr<const SkeletonData> Parse(std::string_view json, std::string* fault);
  // The figure file at `path` (relative to the assets folder), read once and
  // shared by every figure that uses it; none when missing or malformed.
  static std::shared_ptr<const SkeletonData> Load(const std::string& path, std::string* fault);
  static void ClearCache();
};
using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

// One figure's pose: every bone's local values and world transform.
class Skeleton {
 public:
  struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  };
  explicit Skeleton(SkeletonDataPtr data = nullptr);

  const SkeletonDataPtr& data() const { return data_; }
  // The whole figure's scale (a negative scaleX mirrors it).
  float scaleX = 1, scaleY = 1;

  void SetToSetupPose();
  // Poses the bones for `clip` at `time` seconds (over the setup pose).
  void Apply(const SkeletonClip& clip, float time);
  void UpdateWorldTransform();

  std::vector<BonePose>& pose() { return pose_; }
  const Affine& BoneWorld(int bone) const { return world_[static_cast<size_t>(bone)]; }
  // The world transform of part i (bone world, then the part's placement).
  Affine PartWorld(int part) const;

 private:
  SkeletonDataPtr data_;
  std::vector<BonePose> pose_;
  std::vector<Affine> world_;
};

// An animation playing (or waiting) on a track.
struct TrackEntry {
  const SkeletonClip* animation = nullptr;
  std::string name;
  bool loop = false;
  float delay = 0;      // queued: seconds after the entry before ends
  float trackTime = 0;  // seconds since it became current
  int track = 0;
};

// Which animation each track plays. SetAnimation replaces the current entry
// at once and clears the queue; AddAnimation queues an entry that starts when
// the entry before it ends (a looping one at the end of its cycle), plus its
// delay. The Start notification fires once for every entry that becomes
// current, right when it does.
class AnimationState {
 public:
  explicit AnimationState(SkeletonDataPtr data = nullptr);

  // None when the figure has no animation of that name (the track is left as it is).
  const TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  const TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
  // The entry playing on `track`, or none.
  const TrackEntry* GetCurrent(int track) const;
  // Name of the entry playing on `track` ("" when none).
  std::string CurrentName(int track) const;
  void ClearTracks();

  std::function<void(const TrackEntry&)> Start;

  void Update(float dt);
  // Poses the skeleton: setup pose, then every track's current entry.
  void Apply(Skeleton& skeleton) const;

 private:
  struct Track {
    bool hasCurrent = false;
    TrackEntry current;
    std::deque<TrackEntry> queue;
    float nextStart = 0;  // on the current entry's clock
  };
  Track& TrackAt(int track);
  void BecomeCurrent(Track& t, TrackEntry e, std::vector<TrackEntry>& started);
  static float EndOf(const TrackEntry& e);
  void Notify(const std::vector<TrackEntry>& started);

  SkeletonDataPtr data_;
  std::vector<Track> tracks_;
};

}  // namespace engine
