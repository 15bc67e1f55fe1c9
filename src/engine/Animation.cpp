/*
 * Plays keyframe clips on game objects. A property name is parsed once, when its curve is first
 * added, into a target and a channel, so playback only evaluates curves and writes the numbers.
 * Play shows the pose at time 0 at once, and the late step then moves the time on, poses the
 * objects and fires the events passed. An event's operation may start or stop clips, so the
 * playing name is compared again after events fire.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"
#include "engine/Time.h"

namespace engine {

// Keys must be in time order. Before the first key and after the last the end values hold, and no
// keys at all give 0. Between the keys (0, 0) and (0.5, 2), t = 0.25 is half of the span and gives
// 1.
float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Keyframe &a = keys[i - 1], &b = keys[i];
    // The first segment that ends at or after t wins, so two keys at one time make a jump: with
    // (0, 0), (1, 0), (1, 5), (2, 5), t = 1 still gives 0 and later times give 5.
    if (t <= b.time) {
      float span = b.time - a.time;
      return span <= 0 ? b.value : Lerp(a.value, b.value, (t - a.time) / span);
    }
  }
  return keys.back().value;
}

namespace {
// Changes `prop` only on a match, which lets Bind try several prefixes in a row with ||.
bool Strip(std::string& prop, std::string_view prefix) {
  if (prop.rfind(prefix, 0) == 0) {
    prop = prop.substr(prefix.size());
    return true;
  }
  return false;
}

// Reads a property name into what it drives and which channel.
void Bind(AnimationClip::Binding& b) {
  using T = AnimationClip::Target;
  std::string p = b.property;
  // The letter's place in `names` is the channel: "y" in "xyz" gives 1. A longer or unknown rest
  // gives -1, which the end of Bind turns into Target::None so that Apply skips the curve.
  auto axis = [&](std::string_view names) {
    size_t i = p.size() == 1 ? names.find(p[0]) : std::string_view::npos;
    b.channel = i == std::string_view::npos ? -1 : static_cast<int>(i);
  };
  if (p == "enabled" || p == "m_Enabled") {
    // Only the animated object's own path is accepted, because Apply switches this component
    // itself and does not resolve a path for it.
    b.target = b.path.empty() ? T::Enabled : T::None;
  } else if (Strip(p, "localPosition.") || Strip(p, "m_LocalPosition.")) {
    b.target = T::Position;
    axis("xyz");
  } else if (Strip(p, "localScale.") || Strip(p, "m_LocalScale.")) {
    b.target = T::Scale;
    axis("xyz");
  } else if (Strip(p, "localEulerAngles.") || Strip(p, "rotation.") ||
             Strip(p, "localEulerAnglesRaw.")) {
    b.target = p == "z" ? T::Rotation : T::None;
  } else if (Strip(p, "m_Color.")) {
    b.target = T::Color;
    axis("rgba");
  }
  if (b.channel < 0) b.target = T::None;
}
}  // namespace

ClipPtr MakeClip(const std::string& name,
                 std::initializer_list<std::pair<const char*, std::vector<Keyframe>>> curves,
                 WrapMode wrap) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->wrapMode = wrap;
  for (auto& [prop, keys] : curves) clip->SetCurve("", prop, AnimationCurve{keys});
  return clip;
}

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve c) {
  // Must run before `c` is moved from. The length only grows, so replacing a curve with a shorter
  // one keeps the old clip length.
  length = std::max(length, c.length());
  for (auto& b : curves)
    if (b.path == path && b.property == property) {
      // The binding stays right without another Bind, since it depends only on the path and
      // property, which are equal.
      b.curve = std::move(c);
      return;
    }
  curves.push_back({std::move(path), std::move(property), std::move(c)});
  Bind(curves.back());
}

void AnimationClip::AddEvent(float time, std::string operation) {
  length = std::max(length, time);
  events.push_back({time, std::move(operation)});
  // The stable sort keeps events with equal times in the order they were added, which is the order
  // they fire in.
  std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

void Animation::AddClip(ClipPtr c, const std::string& name) {
  if (!c) return;
  clips_[name] = std::move(c);
}

void Animation::RemoveClip(const std::string& name) {
  if (playing_ == name) Stop();
  clips_.erase(name);
}

ClipPtr Animation::GetClip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

bool Animation::Play(const std::string& name) {
  auto c = GetClip(name);
  if (!c) return false;
  playing_ = name;
  time_ = 0;
  Apply(*c, 0);
  // The start is included here because ordinary steps leave out their start time; otherwise an
  // event at time 0 would be missed on the first pass.
  FireEvents(*c, 0, 0, true);
  return true;
}

bool Animation::Play() {
  if (!clip) return false;
  std::string name = clip->name.empty() ? std::string("default") : clip->name;
  // The default clip is registered on first use. If another clip already has that name, the
  // registered one is played.
  if (!GetClip(name)) AddClip(clip, name);
  return Play(name);
}

bool Animation::IsPlaying(const std::string& name) const {
  return playing_ == name;
}

void Animation::Stop() {
  playing_.clear();
  time_ = 0;
}

void Animation::Stop(const std::string& name) {
  if (playing_ == name) Stop();
}

// Fires no events and does not wrap or clamp t; beyond the keys the curves hold their end values.
void Animation::Sample(float t) {
  auto c = GetClip(playing_);
  if (!c) return;
  time_ = t;
  Apply(*c, t);
}

void Animation::OnEnable() {
  if (playAutomatically && clip) Play();
}

void Animation::LateUpdate() {
  if (playing_.empty()) return;
  // This shared pointer keeps the clip alive for the whole step, even if an event removes it from
  // the map.
  ClipPtr c = GetClip(playing_);
  if (!c) {
    Stop();
    return;
  }
  std::string name = playing_;
  float from = time_, to = time_ + Time::deltaTime();
  if (to == from) return;  // frozen by time scale 0
  float len = c->length;
  if (c->wrapMode == WrapMode::Loop && len > 0) {
    // A step over the end is split in two. With length 1, time 0.9 and a step of 0.3, the end pose
    // is applied, events in (0.9, 1] fire, the time wraps to 0.2, and events in [0, 0.2] fire.
    if (to >= len) {
      Apply(*c, len);
      FireEvents(*c, from, len, false);
      if (playing_ != name) return;
      to = std::fmod(to, len);
      from = 0;
      FireEvents(*c, 0, to, true);
      if (playing_ != name) return;
    } else {
      FireEvents(*c, from, to, false);
      if (playing_ != name) return;
    }
    time_ = to;
    Apply(*c, to);
    return;
  }
  // The pose stops at the end while time_ runs on. A ClampForever clip therefore holds its last
  // pose, and once time_ is past the end the event range is empty, so nothing fires twice.
  float clamped = std::min(to, len);
  time_ = to;
  Apply(*c, clamped);
  // events may play another clip or switch this component off
  FireEvents(*c, from, clamped, false);
  if (playing_ == name && to >= len && c->wrapMode == WrapMode::Once) Stop();
}

namespace {
float& Channel(Vec3& v, int i) {
  return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
float& Channel(Color& c, int i) {
  return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a;
}

// Goes down one name per round: "a/b" finds a under the root, then b under a. A name that is not
// found ends the walk with null, and Apply skips that curve.
GameObject* Resolve(GameObject* root, const std::string& path) {
  if (path.empty()) return root;
  GameObject* o = root;
  size_t start = 0;
  while (o && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    o = o->Find(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return o;
}

}  // namespace

void Animation::Apply(const AnimationClip& c, float t) {
  using T = AnimationClip::Target;
  for (auto& b : c.curves) {
    if (b.target == T::None) continue;
    float v = b.curve.Evaluate(t);
    if (b.target == T::Enabled) {
      set_enabled(v > 1e-6f);  // on until the curve reaches 0
      continue;
    }
    GameObject* o = Resolve(gameObject(), b.path);
    if (!o) continue;
    switch (b.target) {
      case T::Position:
        Channel(o->localPosition, b.channel) = v;
        break;
      case T::Scale:
        Channel(o->localScale, b.channel) = v;
        break;
      case T::Rotation:
        o->localEulerAngles.z = v;
        break;
      case T::Color: {
        Color* col = nullptr;
        // A TextMesh is coloured only when the object has no SpriteRenderer.
        if (auto* sr = o->GetComponent<SpriteRenderer>())
          col = &sr->color;
        else if (auto* tm = o->GetComponent<TextMesh>())
          col = &tm->color;
        if (col) Channel(*col, b.channel) = v;
        break;
      }
      default:
        break;
    }
  }
}

void Animation::FireEvents(const AnimationClip& c, float from, float to, bool inclusiveFrom) {
  std::string name = playing_;
  for (auto& e : c.events) {
    // Leaving out the start makes an event on the border of two steps fire once: at 0.5 it belongs
    // to the step from 0 to 0.5, not to the one from 0.5 to 1.
    bool hit = inclusiveFrom ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
    if (!hit) continue;
    gameObject()->SendMessageOrLog(e.operation);
    // The operation changed what is playing, so the remaining events of this clip are dropped.
    if (playing_ != name) return;
  }
}

}  // namespace engine
