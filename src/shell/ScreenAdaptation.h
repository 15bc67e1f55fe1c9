#pragma once
// Fitting the portrait game to the device's screen: the tall-screen camera
// rule, a sprite stretched to cover the screen, and two adapters that widen
// or shrink an object against a 480 x 800 reference screen. A window resize
// re-applies all of them (from the scale the object first had).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
}

struct TallScreen {
  static constexpr float ASPECT = 0.4864865f;  // 18 / 37
  // Height over width taken to two decimals (halves to the even digit).
  static double RoundedRatio(int width, int height);
  static bool Applies(int width, int height);
  // Narrows `camera` (the main camera when none) when the screen is tall and
  // leaves it as it is otherwise. With `log`, writes
  // "aspect ration before " and the old aspect just before narrowing.
  // Returns true when the rule applied.
  static bool Apply(engine::Camera* camera = nullptr, bool log = false);
};

// Keeps the tall-screen rule on its camera through window resizes (the scene
// applies it once when it starts).
class TallScreenWatcher : public engine::ComponentOf<TallScreenWatcher> {
 public:
  void Update() override;

 private:
  int w_ = 0, h_ = 0;
};

class AutoStretchSprite : public engine::ComponentOf<AutoStretchSprite> {
 public:
  bool KeepAspectRatio = false;
  bool ExecuteOnUpdate = false;
  // The scale that makes the object's sprite cover the main camera's view:
  // stretched to it, or with keepAspect the smallest uniform cover.
  static engine::Vec3 StretchScale(float spriteW, float spriteH, float orthographicSize,
                                   int screenW, int screenH, bool keepAspect);
  void Resize(bool keepAspect);
  void Awake() override;
  void Update() override;

 private:
  int w_ = 0, h_ = 0;
};

// Keeps a world sprite covering what the main camera shows (its view, and the
// bands beside a view of another shape than the window) at the sprite's own
// shape: scaled alike in x and y until both sides are covered, what lies past
// the window cropped, never stretched; again at each step (a resized window).
class CoverSprite : public engine::ComponentOf<CoverSprite> {
 public:
  void Fit();
  void Start() override { Fit(); }
  void Update() override { Fit(); }
};

// Keeps a canvas picture covering its parent rectangle (the whole window for
// a canvas) at the picture's own shape: scaled until both sides are covered,
// what lies past the window cropped, never stretched. `focus` is the point of
// the picture that stays on the same point of the parent ((0.5, 0): the
// bottom edge stays, a wide window crops the sky).
class CoverParent : public engine::ComponentOf<CoverParent> {
 public:
  float aspect = 1;  // the picture's width over its height
  engine::Vec2 focus{0.5f, 0.5f};
  void Fit();
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
};

// Widens or narrows an object by how much the screen is wider or narrower
// than 3:5 (x only; always applies).
class MultiResolution : public engine::ComponentOf<MultiResolution> {
 public:
  static inline float BASE_WIDTH = 480, BASE_HEIGHT = 800;
  float baseRatio = 0, percentScale = 0;
  void setScale();
  void Start() override;
  void Update() override;

 private:
  engine::Vec3 base_{1, 1, 1};
  int w_ = 0, h_ = 0;
};

// Shrinks an object on screens narrower than its reference (x and y); wider
// screens leave it as it is.
class Resolution : public engine::ComponentOf<Resolution> {
 public:
  float BASE_WIDTH = 480, BASE_HEIGHT = 800;
  float baseRatio = 0, percentScale = 0;
  void setScale();
  void Start() override;
  void Update() override;

 private:
  engine::Vec3 base_{1, 1, 1};
  int w_ = 0, h_ = 0;
};
