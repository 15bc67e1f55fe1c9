/*
 * Converts between world, viewport and window coordinates and keeps a list of the cameras that are
 * switched on. Both screen conversions go through viewport space and pixelRect; shownRect only
 * describes the larger area that is drawn and does not move any point.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/Application.h"

namespace engine {
namespace {
std::vector<Ref<Camera>>& Cams() {
  static std::vector<Ref<Camera>> c;
  return c;
}
}  // namespace

Camera* Camera::main() {
  auto& c = Cams();
  // Drops references whose camera is gone; the front is then the camera that has been on the
  // longest.
  std::erase_if(c, [](auto& r) { return !r; });
  return c.empty() ? nullptr : c.front().get();
}

void Camera::OnEnable() {
  Cams().emplace_back(this);
}
void Camera::OnDisable() {
  std::erase_if(Cams(), [this](auto& r) { return !r || r.get() == this; });
}
void Camera::OnDestroy() {
  OnDisable();
}

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  // The lower bound of 1 avoids a division by zero when the window has no height.
  return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
}

Camera::PixelRect Camera::pixelRect() const {
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  float a = aspect();
  // In a 1000 x 800 window with aspect 0.5, 1.25 > 0.5, so the view is 400 wide and starts at x =
  // 300.
  if (sw / sh > a) {  // window wider than the view: bars left and right
    float w = sh * a;
    return {(sw - w) / 2, 0, w, sh};
  }
  float h = sw / a;
  return {0, (sh - h) / 2, sw, h};
}

Camera::PixelRect Camera::shownRect() const {
  PixelRect r = pixelRect();
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  // bands under half a pixel are the float's rounding, not bands
  if (r.w < sw - 0.5f) {
    r.x = 0;
    r.w = sw;
  }
  if (r.h < sh - 0.5f) {
    r.y = 0;
    r.h = sh;
  }
  return r;
}

Vec2 Camera::shownHalfSize() const {
  PixelRect view = pixelRect(), shown = shownRect();
  // Written as a negation so that NaN sizes, as from a 0 x 0 window, also take this way out.
  if (!(view.w > 0 && view.h > 0)) return {orthographicSize * aspect(), orthographicSize};
  // A view 400 pixels wide in a 1000 pixel window gives a factor of 2.5, so a half width of 2.5
  // units grows to 6.25.
  return {orthographicSize * aspect() * (shown.w / view.w), orthographicSize * (shown.h / view.h)};
}

Vec3 Camera::ViewportToWorldPoint(Vec2 v) const {
  Vec3 c = gameObject()->position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {c.x + (v.x * 2 - 1) * halfW, c.y + (v.y * 2 - 1) * halfH, c.z};
}

Vec2 Camera::WorldToViewportPoint(Vec3 w) const {
  Vec3 c = gameObject()->position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {((w.x - c.x) / halfW + 1) / 2, ((w.y - c.y) / halfH + 1) / 2};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 s) const {
  PixelRect r = pixelRect();
  // Window y grows downwards and viewport y upwards, hence the 1 - here and in WorldToScreenPoint.
  Vec2 v{(s.x - r.x) / r.w, 1 - (s.y - r.y) / r.h};
  return ViewportToWorldPoint(v);
}

Vec2 Camera::WorldToScreenPoint(Vec3 w) const {
  PixelRect r = pixelRect();
  Vec2 v = WorldToViewportPoint(w);
  return {r.x + v.x * r.w, r.y + (1 - v.y) * r.h};
}

}  // namespace engine
