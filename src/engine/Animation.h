#pragma once
// Named clips played by name (the legacy animation the game uses for jewel
// and cell looks and for straight-line moves). A clip holds linear curves on
// named properties and events that call a named operation of the object's
// components. Clips run in scaled time, advanced in the late step.
//
// Curve properties (path "" is the animated object itself, else a child by
// name, "a/b" for a grandchild):
//   localPosition.x|y|z   (also m_LocalPosition.*)
//   localScale.x|y|z      (also m_LocalScale.*)
//   localEulerAngles.z    (degrees; also rotation.z)
//   m_Color.r|g|b|a       (the SpriteRenderer or TextMesh at the path)
//   enabled               (the Animation component's own enabled flag)
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct Keyframe {
  float time, value;
};

struct AnimationCurve {
  std::vector<Keyframe> keys;
  static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
    return {{{t0, v0}, {t1, v1}}};
  }
  static AnimationCurve Constant(float t0, float t1, float v) { return {{{t0, v}, {t1, v}}}; }
  float Evaluate(float t) const;
  float length() const { return keys.empty() ? 0 : keys.back().time; }
};

struct AnimationEvent {
  float time;
  std::string operation;
};

enum class WrapMode { Once, Loop, ClampForever };

struct AnimationClip {
  std::string name;
  // What a curve drives, read once from its property name.
  enum class Target { None, Enabled, Position, Scale, Rotation, Color };
  struct Binding {
    std::string path, property;
    AnimationCurve curve;
    Target target = Target::None;
    int channel = 0;  // x y z (0 1 2) or r g b a (0 1 2 3)
  };
  std::vector<Binding> curves;
  std::vector<AnimationEvent> events;
  WrapMode wrapMode = WrapMode::Once;
  float length = 0;  // the end of its last key or event unless set larger

  void SetCurve(std::string path, std::string property, AnimationCurve c);
  void AddEvent(float time, std::string operation);
};
using ClipPtr = std::shared_ptr<AnimationClip>;

// A clip named `name` whose curves drive properties of the animated object
// itself ({"localScale.x", {{0, 0}, {0.3f, 1}}}, ...).
ClipPtr MakeClip(const std::string& name,
                 std::initializer_list<std::pair<const char*, std::vector<Keyframe>>> curves,
                 WrapMode wrap = WrapMode::Once);

class Animation : public ComponentOf<Animation> {
 public:
  ClipPtr clip;                    // the default clip
  bool playAutomatically = false;  // play the default clip whenever the component is switched on

  void AddClip(ClipPtr c, const std::string& name);
  void RemoveClip(const std::string& name);
  ClipPtr GetClip(const std::string& name) const;
  bool Play(const std::string& name);  // from the start; stops what was playing
  bool Play();                         // the default clip
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const { return !playing_.empty(); }
  void Stop();
  void Stop(const std::string& name);
  // Jumps the playing clip to time t (tests, tools).
  void Sample(float t);
  float time() const { return time_; }
  const std::string& current() const { return playing_; }
  int clipCount() const { return static_cast<int>(clips_.size()); }

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Apply(const AnimationClip& c, float t);
  void FireEvents(const AnimationClip& c, float from, float to, bool inclusiveFrom);
  std::map<std::string, ClipPtr> clips_;
  std::string playing_;
  float time_ = 0;
};

}  // namespace engine
