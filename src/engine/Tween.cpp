/*
 * Runs tweens as entries in a TweenRunner component on the object itself. Starting a tween finds
 * or adds the runner, drops the entry of the same kind and appends a new one; the runner's Update
 * then advances all of them by the scaled frame time. An object thus has at most one move and one
 * scale loop at a time when they are started through Tween.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/UI.h"

namespace engine {

namespace {
uint64_t g_nextTweenId = 1;
// Frame times summed in floats fall a hair short of the duration; a tween
// this close to its end has ended.
constexpr float kEndSlack = 1e-4f;

// A ScaleLoop does not end by itself. A MoveX of 1.5 s has ended at 1.49995 s, which is within the
// slack.
bool Ended(const TweenRunner::Entry& e) {
  return e.kind == TweenRunner::Kind::MoveX && e.elapsed + kEndSlack >= e.duration;
}

// A UI object moves by its anchored position, any other object by its local position.
float& XOf(GameObject& obj) {
  if (auto* rt = obj.GetComponent<RectTransform>()) return rt->anchoredPosition.x;
  return obj.localPosition.x;
}

TweenRunner* RunnerOf(GameObject* obj) {
  if (auto* r = obj->GetComponent<TweenRunner>()) return r;
  return obj->AddComponent<TweenRunner>();
}
}  // namespace

float EaseValue(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InOutSine:
      return 0.5f - 0.5f * std::cos(t * 3.14159265f);
    case Ease::OutBack: {
      if (t >= 1) return 1;
      constexpr float s = 1.70158f;
      const float u = t - 1;
      // Overshoots: at t = 0.5, u = -0.5 gives 1 + 0.25 * (2.70158 * -0.5 + 1.70158), about 1.088.
      return 1 + u * u * ((s + 1) * u + s);
    }
  }
  return t;
}

void TweenRunner::Update() {
  Advance(Time::deltaTime());
}

void TweenRunner::Advance(float dt) {
  GameObject& obj = transform();
  for (auto& e : entries) {
    e.elapsed += dt;
    if (e.kind == Kind::MoveX) {
      const float f = e.duration > 0 ? EaseValue(e.ease, e.elapsed / e.duration) : 1.0f;
      // The last step writes toX itself, so neither the slack nor rounding leaves x short of it.
      XOf(obj) = Ended(e) ? e.toX : Lerp(e.fromX, e.toX, f);
    } else {
      // Without a duration there are no legs to divide by; the entry stays listed but moves
      // nothing.
      if (e.duration <= 0) continue;
      // Even legs go out, odd legs come back.
      const double legs = e.elapsed / e.duration;
      const auto leg = static_cast<int64_t>(std::floor(legs));
      float t = static_cast<float>(legs - static_cast<double>(leg));
      // With a duration of 0.4 and 1.5 elapsed, legs is 3.75: leg 3 is odd, so t turns from 0.75
      // into 0.25, on the way back.
      if (leg % 2 == 1) t = 1 - t;
      const float f = EaseValue(e.ease, t);
      obj.localScale =
          Vec3(Lerp(e.fromScale.x, e.toScale.x, f), Lerp(e.fromScale.y, e.toScale.y, f),
               Lerp(e.fromScale.z, e.toScale.z, f));
    }
  }
  std::erase_if(entries, Ended);
}

uint64_t Tween::MoveX(GameObject* obj, float x, float duration, Ease ease) {
  if (!obj) return 0;
  auto* r = RunnerOf(obj);
  std::erase_if(r->entries,
                [](const TweenRunner::Entry& e) { return e.kind == TweenRunner::Kind::MoveX; });
  TweenRunner::Entry e;
  e.id = g_nextTweenId++;
  e.kind = TweenRunner::Kind::MoveX;
  e.ease = ease;
  e.duration = duration;
  e.fromX = XOf(*obj);
  e.toX = x;
  r->entries.push_back(e);
  // Advance(0) puts x at the target and drops the entry at once, so the id returned belongs to a
  // tween already over.
  if (duration <= 0) r->Advance(0);
  return e.id;
}

uint64_t Tween::ScaleLoop(GameObject* obj, Vec3 to, float duration, Ease ease) {
  if (!obj) return 0;
  auto* r = RunnerOf(obj);
  Vec3 from = obj->localScale;
  // An interrupted loop leaves the object at an in-between scale; starting from that would shift
  // the rest scale with every restart.
  for (auto& old : r->entries)
    if (old.kind == TweenRunner::Kind::ScaleLoop) from = old.fromScale;  // keep the rest scale
  std::erase_if(r->entries,
                [](const TweenRunner::Entry& e) { return e.kind == TweenRunner::Kind::ScaleLoop; });
  TweenRunner::Entry e;
  e.id = g_nextTweenId++;
  e.kind = TweenRunner::Kind::ScaleLoop;
  e.ease = ease;
  e.duration = duration;
  e.fromScale = from;
  e.toScale = to;
  r->entries.push_back(e);
  return e.id;
}

void Tween::Cancel(GameObject* obj) {
  if (!obj) return;
  if (auto* r = obj->GetComponent<TweenRunner>()) r->entries.clear();
}

void Tween::CancelAndRestoreScale(GameObject* obj) {
  if (!obj) return;
  auto* r = obj->GetComponent<TweenRunner>();
  if (!r) return;
  // Only the scale is put back; a running move is dropped too, with x left where it stands.
  for (auto& e : r->entries)
    if (e.kind == TweenRunner::Kind::ScaleLoop) obj->localScale = e.fromScale;
  r->entries.clear();
}

bool Tween::IsTweening(const GameObject* obj) {
  if (!obj) return false;
  auto* r = obj->GetComponent<TweenRunner>();
  return r && !r->entries.empty();
}

}  // namespace engine
