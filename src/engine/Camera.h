#pragma once
// Orthographic camera looking down +z. `orthographicSize` is half the view's
// height in world units; `aspect` is width / height (by default the screen's;
// the game may set it, and the view is letterboxed inside the window).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera : public ComponentOf<Camera> {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.05f, 0.03f, 0.12f, 1};

  static Camera* main();

  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0; }

  // The rectangle of the window the camera draws into (pixels, top-left origin).
  struct PixelRect {
    float x, y, w, h;
  };
  PixelRect pixelRect() const;

  // screen point: window pixels, top-left origin
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  // viewport point: (0,0) bottom-left to (1,1) top-right of the camera's view
  Vec3 ViewportToWorldPoint(Vec2 viewport) const;
  Vec2 WorldToViewportPoint(Vec3 world) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float aspect_ = 0;  // 0: follow the screen
};

}  // namespace engine
