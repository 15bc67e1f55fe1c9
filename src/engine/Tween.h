#pragma once
// Tweens: a value of an object's transform moved over a time with an easing
// curve, advanced once per frame by the object's own TweenRunner in scaled
// time (time scale 0 holds them). Three forms are enough for the game:
//
//   Tween::MoveX(panel, 0, 1.5f, Ease::OutBack);           // x to 0 in 1.5 s
//   Tween::ScaleLoop(hand, {1.2f, 1.2f, 1}, 0.4f);          // to 1.2 and back, for ever
//   Tween::Cancel(hand);                                    // stops both where they are
//
// A tween ends with its object; a copied object does not copy running tweens.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutBack };

// The eased fraction for t in [0, 1] (t is clamped); 0 gives 0 and 1 gives 1.
float EaseValue(Ease ease, float t);

// Runs the tweens of one object; added by Tween on first use.
class TweenRunner : public ComponentOf<TweenRunner> {
 public:
  enum class Kind { MoveX, ScaleLoop };
  struct Entry {
    uint64_t id = 0;
    Kind kind = Kind::MoveX;
    Ease ease = Ease::Linear;
    float duration = 0;
    float elapsed = 0;
    float fromX = 0, toX = 0;
    Vec3 fromScale{1, 1, 1}, toScale{1, 1, 1};
  };

  TweenRunner() = default;
  TweenRunner(const TweenRunner& o) : ComponentOf<TweenRunner>(o) {}  // copies start idle

  void Update() override;
  void Advance(float dt);  // one step of every tween by dt scaled seconds

  std::vector<Entry> entries;
};

struct Tween {
  // Moves obj's x (a UI object's anchored x, any other object's local x) from where it is now to x
  // in `duration` scaled seconds. A later MoveX on the same object replaces an unfinished one.
  // Returns the tween's id (0 when obj is none).
  static uint64_t MoveX(GameObject* obj, float x, float duration, Ease ease = Ease::Linear);
  // Scales obj from its current scale to `to` in `duration`, back again in the
  // same time, and so on until cancelled (a ping-pong). Replaces an earlier
  // scale loop on the object.
  static uint64_t ScaleLoop(GameObject* obj, Vec3 to, float duration, Ease ease = Ease::InOutSine);
  // Stops every tween of obj, leaving its transform where the tweens left it.
  static void Cancel(GameObject* obj);
  // Stops the scale loop of obj and puts back the scale it started from.
  static void CancelAndRestoreScale(GameObject* obj);
  static bool IsTweening(const GameObject* obj);
};

}  // namespace engine
