#pragma once
// Orthographic camera looking down +z. `orthographicSize` is half the view's
// height in world units; `aspect` is width / height (by default the screen's;
// the game may set it). A view of another shape than the window is centred in
// it, and the world goes on past the view's edges to the window's at the same
// scale, so the window has no bars.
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

  // The view's rectangle in the window (pixels, top-left origin): viewport
  // (0, 0) to (1, 1), and the world's scale (pixelRect().h pixels span
  // 2 * orthographicSize units).
  struct PixelRect {
    float x, y, w, h;
  };
  PixelRect pixelRect() const;
  // The rectangle the camera draws into: the view, grown to the window's
  // edges across the bands beside it when the view is narrower or shorter.
  PixelRect shownRect() const;
  // Half the width and the height, in world units, of what shownRect shows:
  // exactly (orthographicSize * aspect, orthographicSize) when the view fills
  // the window. A picture that covers this covers the window.
  Vec2 shownHalfSize() const;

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
