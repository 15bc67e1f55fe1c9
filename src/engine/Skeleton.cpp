/*
 * Reads jointed figures from JSON, plays their animations on tracks and works out where each bone
 * and part lies. Load or Parse yields shared, constant figure data, which both Skeleton and
 * AnimationState keep alive while they use it. In a frame, AnimationState::Update advances the
 * tracks, Apply writes their keyed values into the skeleton's local pose, and
 * Skeleton::UpdateWorldTransform turns that pose into the matrices PartWorld uses. Neither Apply
 * refreshes those matrices, so the last step must follow every pose change.
 */
#include "engine/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"

namespace engine {

// ---------------------------------------------------------------- easing, transforms

float ApplyEase(SkeletonEase e, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (e) {
    case SkeletonEase::Linear:
      return t;
    case SkeletonEase::Stepped:
      return t >= 1 ? 1 : 0;
    case SkeletonEase::In:
      return t * t;
    case SkeletonEase::Out:
      return 1 - (1 - t) * (1 - t);
    case SkeletonEase::InOut:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    // Overshoots before settling: t = 0.5 gives about 1.09, while t = 0 and t = 1 still give 0 and
    // 1.
    case SkeletonEase::Back: {
      const float s = 1.70158f;
      float u = t - 1;
      return 1 + u * u * ((s + 1) * u + s);
    }
  }
  return t;
}

// Scales first, then turns, then moves. With 90 degrees and scale (2, 1), the point (1, 0) goes to
// (0, 2) before x and y are added.
Affine Affine::From(float x, float y, float rotationDeg, float scaleX, float scaleY) {
  float r = rotationDeg * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * scaleX, -sn * scaleY, sn * scaleX, cs * scaleY, x, y};
}

// The right-hand transform acts first, so a child's world matrix is parent * local.
Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + b * o.c, a * o.b + b * o.d,     c * o.a + d * o.c,
          c * o.b + d * o.d, a * o.x + b * o.y + x, c * o.x + d * o.y + y};
}

// Takes the rotation from the first column and picks sy so that sx * sy equals the determinant.
// Any shear is lost, as when a turned bone sits under an unevenly scaled parent.
void Affine::Decompose(float& rotationDeg, float& sx, float& sy) const {
  float len = std::sqrt(a * a + c * c);
  float det = a * d - b * c;
  // A first column of almost no length has no direction, and dividing by it below would blow up.
  if (len < 1e-8f) {
    rotationDeg = 0;
    sx = 0;
    sy = std::sqrt(b * b + d * d);
    return;
  }
  if (det < 0) {  // mirrored: flip the picture horizontally, then turn it
    sx = -len;
    rotationDeg = std::atan2(-c, -a) / kDeg2Rad;
    sy = -det / len;
  } else {
    sx = len;
    rotationDeg = std::atan2(c, a) / kDeg2Rad;
    sy = det / len;
  }
}

// ---------------------------------------------------------------- figure data

int SkeletonData::FindBone(std::string_view n) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == n) return static_cast<int>(i);
  return -1;
}

const SkeletonClip* SkeletonData::FindAnimation(std::string_view n) const {
  for (const auto& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

namespace {

using nlohmann::json;

// Thrown by the reading helpers to leave nested parsing at once; SkeletonData::Parse catches it
// and hands the text to its caller.
struct Fault {
  std::string what;
};

// An absent key gives `def`, but a present one of the wrong type is a fault. The finite check
// comes after narrowing, so a value beyond float range is refused too.
float Num(const json& o, const char* key, float def) {
  auto it = o.find(key);
  if (it == o.end()) return def;
  if (!it->is_number()) throw Fault{std::string("\"") + key + "\" is not a number"};
  float v = it->get<float>();
  if (!std::isfinite(v)) throw Fault{std::string("\"") + key + "\" is not finite"};
  return v;
}

std::string Str(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_string()) throw Fault{std::string("\"") + key + "\" is missing"};
  return it->get<std::string>();
}

SkeletonEase KeyEaseOf(const json& k) {
  auto it = k.find("ease");
  if (it == k.end()) return SkeletonEase::Linear;
  if (!it->is_string()) throw Fault{"\"ease\" is not a name"};
  static const std::map<std::string, SkeletonEase> names = {
      {"linear", SkeletonEase::Linear}, {"stepped", SkeletonEase::Stepped},
      {"in", SkeletonEase::In},         {"out", SkeletonEase::Out},
      {"inOut", SkeletonEase::InOut},   {"back", SkeletonEase::Back}};
  auto n = names.find(it->get<std::string>());
  if (n == names.end()) throw Fault{"unknown ease \"" + it->get<std::string>() + "\""};
  return n->second;
}

// Reads one timeline; an absent one comes back empty, which leaves that channel alone when
// applied. `duration` is only ever raised, so passing the same variable for several timelines
// collects the latest key time. Equal times are allowed and make a jump: at that moment Sample
// takes the later key.
std::vector<SkeletonKey> Keys(const json& tl, const char* kind, bool twoValues, float defValue,
                              float& duration) {
  std::vector<SkeletonKey> out;
  auto it = tl.find(kind);
  if (it == tl.end()) return out;
  if (!it->is_array()) throw Fault{std::string("\"") + kind + "\" is not a list of keys"};
  for (const auto& k : *it) {
    if (!k.is_object()) throw Fault{"a key is not an object"};
    SkeletonKey key;
    key.time = Num(k, "time", 0);
    if (key.time < 0) throw Fault{"a key has a negative time"};
    if (!out.empty() && key.time < out.back().time) throw Fault{"keys are not in time order"};
    if (twoValues) {
      key.x = Num(k, "x", defValue);
      key.y = Num(k, "y", defValue);
    } else {
      key.x = Num(k, "value", defValue);
    }
    key.ease = KeyEaseOf(k);
    duration = std::max(duration, key.time);
    out.push_back(key);
  }
  return out;
}

SkeletonData Read(const json& root) {
  if (!root.is_object()) throw Fault{"the figure is not an object"};
  SkeletonData d;
  d.name = root.contains("name") ? Str(root, "name") : std::string();
  auto bones = root.find("bones");
  if (bones == root.end() || !bones->is_array() || bones->empty())
    throw Fault{"the figure has no bones"};
  for (const auto& b : *bones) {
    if (!b.is_object()) throw Fault{"a bone is not an object"};
    BoneData bd;
    bd.name = Str(b, "name");
    // Names must be unique, because parents, parts and animations refer to bones by name.
    if (d.FindBone(bd.name) >= 0) throw Fault{"bone \"" + bd.name + "\" is named twice"};
    if (b.contains("parent")) {
      std::string p = Str(b, "parent");
      // Only bones already read can be found, so each parent has a lower index than its child and
      // a bone cannot be its own parent. UpdateWorldTransform relies on this to finish in one
      // pass. The first bone is the only one that may lack a parent.
      bd.parent = d.FindBone(p);
      if (bd.parent < 0)
        throw Fault{"bone \"" + bd.name + "\" comes before its parent \"" + p + "\""};
    } else if (!d.bones.empty()) {
      throw Fault{"bone \"" + bd.name + "\" has no parent"};
    }
    bd.x = Num(b, "x", 0);
    bd.y = Num(b, "y", 0);
    bd.rotation = Num(b, "rotation", 0);
    bd.scaleX = Num(b, "scaleX", 1);
    bd.scaleY = Num(b, "scaleY", 1);
    d.bones.push_back(bd);
  }
  if (auto parts = root.find("parts"); parts != root.end()) {
    if (!parts->is_array()) throw Fault{"\"parts\" is not a list"};
    for (const auto& p : *parts) {
      if (!p.is_object()) throw Fault{"a part is not an object"};
      PartData pd;
      pd.name = Str(p, "name");
      std::string bone = Str(p, "bone");
      pd.bone = d.FindBone(bone);
      if (pd.bone < 0)
        throw Fault{"part \"" + pd.name + "\" is on a missing bone \"" + bone + "\""};
      pd.picture = Str(p, "picture");
      pd.width = Num(p, "width", 1);
      pd.height = Num(p, "height", 1);
      pd.x = Num(p, "x", 0);
      pd.y = Num(p, "y", 0);
      pd.rotation = Num(p, "rotation", 0);
      pd.pivot = {Num(p, "pivotX", 0.5f), Num(p, "pivotY", 0.5f)};
      d.parts.push_back(pd);
    }
  }
  if (auto anims = root.find("animations"); anims != root.end()) {
    if (!anims->is_object()) throw Fault{"\"animations\" is not an object"};
    for (const auto& [name, a] : anims->items()) {
      if (!a.is_object()) throw Fault{"animation \"" + name + "\" is not an object"};
      SkeletonClip clip;
      clip.name = name;
      // Shared by all timelines of the clip. If one bone's last key is at 0.8 and another's at
      // 1.2, the duration defaults to 1.2.
      float last = 0;
      if (auto bs = a.find("bones"); bs != a.end()) {
        if (!bs->is_object()) throw Fault{"animation \"" + name + "\": \"bones\" is not an object"};
        for (const auto& [bone, tl] : bs->items()) {
          BoneTimeline t;
          t.bone = d.FindBone(bone);
          if (t.bone < 0)
            throw Fault{"animation \"" + name + "\" keys a missing bone \"" + bone + "\""};
          if (!tl.is_object())
            throw Fault{"animation \"" + name + "\": a bone's keys are not an object"};
          t.rotate = Keys(tl, "rotate", false, 0, last);
          t.translate = Keys(tl, "translate", true, 0, last);
          t.scale = Keys(tl, "scale", true, 1, last);
          clip.bones.push_back(std::move(t));
        }
      }
      clip.duration = Num(a, "duration", last);
      if (clip.duration < 0) throw Fault{"animation \"" + name + "\" has a negative duration"};
      d.animations.push_back(std::move(clip));
    }
  }
  return d;
}

// Keyed by the path exactly as given, so two spellings of one path load two copies.
std::map<std::string, SkeletonDataPtr>& Cache() {
  static std::map<std::string, SkeletonDataPtr> cache;
  return cache;
}

}  // namespace

SkeletonDataPtr SkeletonData::Parse(std::string_view text, std::string* fault) {
  // With exceptions turned off, bad syntax comes back as a discarded value instead of a throw.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    if (fault) *fault = "not valid JSON";
    return nullptr;
  }
  try {
    return std::make_shared<const SkeletonData>(Read(root));
  } catch (const Fault& f) {
    if (fault) *fault = f.what;
  } catch (const json::exception& e) {
    if (fault) *fault = e.what();
  }
  return nullptr;
}

// Only successful loads are cached, so a failed path is read again on the next call. A cache hit
// leaves `fault` untouched.
SkeletonDataPtr SkeletonData::Load(const std::string& path, std::string* fault) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto text = Resources::LoadText(path);
  if (!text) {
    if (fault) *fault = "the file cannot be read";
    return nullptr;
  }
  auto data = Parse(*text, fault);
  if (data) cache[path] = data;
  return data;
}

// Figures still held through a SkeletonDataPtr live on; later loads read the files anew.
void SkeletonData::ClearCache() {
  Cache().clear();
}

// ---------------------------------------------------------------- pose

Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
  if (!data_) return;
  pose_.resize(data_->bones.size());
  world_.resize(data_->bones.size());
  SetToSetupPose();
  UpdateWorldTransform();
}

// Resets the local pose only; world_ keeps its old matrices until UpdateWorldTransform runs.
void Skeleton::SetToSetupPose() {
  if (!data_) return;
  for (size_t i = 0; i < pose_.size(); ++i) {
    const BoneData& b = data_->bones[i];
    pose_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
}

namespace {

// The keyed values at `time`: before the first key its values, after the last the last's.
void Sample(const std::vector<SkeletonKey>& keys, float time, float& x, float& y) {
  // Leaves x and y at the values the caller put there.
  if (keys.empty()) return;
  if (time <= keys.front().time) {
    x = keys.front().x;
    y = keys.front().y;
    return;
  }
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const SkeletonKey& k0 = keys[i];
    const SkeletonKey& k1 = keys[i + 1];
    // Keys are in time order, so the first later key closes the span holding `time`. The earlier
    // key's ease shapes that span: linear from 0 at time 1 to 10 at time 3 gives 5 at time 2.
    if (time < k1.time) {
      float span = k1.time - k0.time;
      float f = span > 0 ? ApplyEase(k0.ease, (time - k0.time) / span) : 1;
      x = k0.x + (k1.x - k0.x) * f;
      y = k0.y + (k1.y - k0.y) * f;
      return;
    }
  }
  x = keys.back().x;
  y = keys.back().y;
}

}  // namespace

// Keyed values are relative to the setup pose, not to the current one: a setup rotation of 30 with
// a key of 15 gives 45 whatever was there before. Applying a second clip therefore replaces the
// channels it keys and leaves the others.
void Skeleton::Apply(const SkeletonClip& clip, float time) {
  if (!data_) return;
  for (const BoneTimeline& t : clip.bones) {
    // The clip may come from another figure, so its bone index is checked against this one.
    if (t.bone < 0 || static_cast<size_t>(t.bone) >= pose_.size()) continue;
    const BoneData& b = data_->bones[static_cast<size_t>(t.bone)];
    BonePose& p = pose_[static_cast<size_t>(t.bone)];
    float r = 0, unused = 0;
    if (!t.rotate.empty()) {
      Sample(t.rotate, time, r, unused);
      p.rotation = b.rotation + r;
    }
    if (!t.translate.empty()) {
      float dx = 0, dy = 0;
      Sample(t.translate, time, dx, dy);
      p.x = b.x + dx;
      p.y = b.y + dy;
    }
    if (!t.scale.empty()) {
      float sx = 1, sy = 1;
      Sample(t.scale, time, sx, sy);
      p.scaleX = b.scaleX * sx;
      p.scaleY = b.scaleY * sy;
    }
  }
}

void Skeleton::UpdateWorldTransform() {
  if (!data_) return;
  // The skeleton's own scale sits above the root bone, so a scaleX of -1 mirrors the whole figure.
  Affine root = Affine::From(0, 0, 0, scaleX, scaleY);
  for (size_t i = 0; i < pose_.size(); ++i) {
    const BonePose& p = pose_[i];
    Affine local = Affine::From(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
    int parent = data_->bones[i].parent;
    world_[i] = (parent >= 0 ? world_[static_cast<size_t>(parent)] : root) * local;
  }
}

// `part` must be a valid index into the figure's parts. The result is as fresh as the last
// UpdateWorldTransform.
Affine Skeleton::PartWorld(int part) const {
  const PartData& p = data_->parts[static_cast<size_t>(part)];
  return world_[static_cast<size_t>(p.bone)] * Affine::From(p.x, p.y, p.rotation, 1, 1);
}

// ---------------------------------------------------------------- tracks

AnimationState::AnimationState(SkeletonDataPtr data) : data_(std::move(data)) {}

// Negative numbers mean track 0. Missing tracks are created, which may move the existing ones and
// end references to them.
AnimationState::Track& AnimationState::TrackAt(int track) {
  size_t i = static_cast<size_t>(std::max(0, track));
  if (tracks_.size() <= i) tracks_.resize(i + 1);
  return tracks_[i];
}

float AnimationState::EndOf(const TrackEntry& e) {
  float d = e.animation ? e.animation->duration : 0;
  if (!e.loop || d <= 0) return std::max(d, 0.0f);
  // a looping entry ends at the end of the cycle it is in
  float cycles = std::floor(e.trackTime / d) + 1;
  // With a duration of 2 and a track time of 5, the third cycle is running, so the end is 6.
  return cycles * d;
}

void AnimationState::BecomeCurrent(Track& t, TrackEntry e, std::vector<TrackEntry>& started) {
  t.current = std::move(e);
  t.hasCurrent = true;
  // Fixed once rather than recomputed in each Update, since the end of a looping entry moves on
  // with every cycle and the queued entry would never be reached. A negative delay cuts the
  // current entry short.
  if (!t.queue.empty()) t.nextStart = std::max(0.0f, EndOf(t.current) + t.queue.front().delay);
  started.push_back(t.current);
}

// Called once the tracks are settled, with copies of the entries, so a listener can start or clear
// animations without upsetting a loop over tracks_.
void AnimationState::Notify(const std::vector<TrackEntry>& started) {
  if (!Start) return;
  auto listener = Start;  // a listener may replace itself
  for (const auto& e : started) listener(e);
}

// An unknown name returns null and leaves the track and its queue as they were. A known one drops
// the queue and starts from time 0, even if it is already playing.
const TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  const SkeletonClip* clip = data_ ? data_->FindAnimation(name) : nullptr;
  if (!clip) return nullptr;
  Track& t = TrackAt(track);
  t.queue.clear();
  std::vector<TrackEntry> started;
  BecomeCurrent(t, TrackEntry{clip, name, loop, 0, 0, std::max(0, track)}, started);
  Notify(started);
  // Looked up again because a listener may have changed or moved the tracks, leaving `t` stale.
  return GetCurrent(track);
}

const TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop,
                                               float delay) {
  const SkeletonClip* clip = data_ ? data_->FindAnimation(name) : nullptr;
  if (!clip) return nullptr;
  Track& t = TrackAt(track);
  TrackEntry e{clip, name, loop, delay, 0, std::max(0, track)};
  // An idle track has nothing to wait for, so the entry starts at once whatever its delay.
  if (!t.hasCurrent) {
    std::vector<TrackEntry> started;
    BecomeCurrent(t, e, started);
    Notify(started);
    return GetCurrent(track);
  }
  // nextStart belongs to the front of the queue, so it is set only when this entry becomes the
  // front; later ones get theirs in BecomeCurrent.
  if (t.queue.empty()) t.nextStart = std::max(0.0f, EndOf(t.current) + delay);
  t.queue.push_back(e);
  return &t.queue.back();
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  const Track& t = tracks_[static_cast<size_t>(track)];
  return t.hasCurrent ? &t.current : nullptr;
}

std::string AnimationState::CurrentName(int track) const {
  const TrackEntry* e = GetCurrent(track);
  return e ? e->name : std::string();
}

// Drops playing and queued entries without telling the listener; a skeleton posed earlier keeps
// its pose.
void AnimationState::ClearTracks() {
  tracks_.clear();
}

void AnimationState::Update(float dt) {
  std::vector<TrackEntry> started;
  for (Track& t : tracks_) {
    if (!t.hasCurrent) continue;
    t.current.trackTime += dt;
    // A long step can pass through several short entries; each is still reported as started, in
    // order.
    while (!t.queue.empty() && t.current.trackTime >= t.nextStart) {
      float over = t.current.trackTime - t.nextStart;
      TrackEntry next = std::move(t.queue.front());
      t.queue.pop_front();
      // The time past the start carries over: a start due at 1.0 and reached at 1.3 begins the
      // next entry at 0.3. It must be set before BecomeCurrent, which uses it to find a looping
      // entry's end.
      next.trackTime = over;
      BecomeCurrent(t, std::move(next), started);
    }
  }
  Notify(started);
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // Without this reset, bones that no track keys any more would keep their last animated values.
  // Tracks are then applied in rising order, so a higher one wins where both key the same channel.
  skeleton.SetToSetupPose();
  for (const Track& t : tracks_) {
    if (!t.hasCurrent || !t.current.animation) continue;
    const SkeletonClip& clip = *t.current.animation;
    float time = t.current.trackTime;
    // With a duration of 2 and a track time of 5, a looping clip is sampled at 1 and any other
    // holds its pose at 2. A zero duration is kept out of fmod, which would give NaN.
    if (clip.duration > 0)
      time = t.current.loop ? std::fmod(time, clip.duration) : std::min(time, clip.duration);
    else
      time = 0;
    skeleton.Apply(clip, time);
  }
}

}  // namespace engine
