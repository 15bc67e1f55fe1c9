#include "shell/ScreenAdaptation.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <sstream>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

using engine::Screen;

namespace {
// Overwrites the caller's stored size when it differs, so a second call in the same frame returns
// false. A pair still at 0, 0 counts as changed on any real screen.
bool ScreenChanged(int& w, int& h) {
  if (w == Screen::width() && h == Screen::height()) return false;
  w = Screen::width();
  h = Screen::height();
  return true;
}

std::string AspectText(float a) {
  std::ostringstream s;
  s << a;
  return s.str();
}
}  // namespace

// A width of 0 or less gives 0, which Applies takes as not tall. Rounding decides borderline
// screens: 1080 x 2155 is 1.9954, becomes 2.0 and counts as tall.
double TallScreen::RoundedRatio(int width, int height) {
  if (width <= 0) return 0;
  const double r = static_cast<double>(height) / static_cast<double>(width);
  const int old = std::fegetround();
  // nearbyint follows the thread's current rounding mode, so the mode is set here and put back
  // afterwards. A ratio of 1.125 (800 x 900) gives 112.5 and rounds to 112, hence 1.12.
  std::fesetround(FE_TONEAREST);  // ties to even
  const double hundredths = std::nearbyint(r * 100.0);
  std::fesetround(old);
  return hundredths / 100.0;
}

bool TallScreen::Applies(int width, int height) {
  return RoundedRatio(width, height) >= 2.0;
}

bool TallScreen::Apply(engine::Camera* camera, bool log) {
  if (!camera) camera = engine::Camera::main();
  if (!camera) return false;
  if (!Applies(Screen::width(), Screen::height())) return false;  // left as it is
  if (log) engine::Debug::Log("aspect ration before " + AspectText(camera->aspect()));
  camera->SetAspect(ASPECT);
  return true;
}

void TallScreenWatcher::Update() {
  // Must be read before ScreenChanged fills w_. The first frame only records the size, since the
  // rule was already applied at scene start.
  const bool first = w_ == 0;
  if (!ScreenChanged(w_, h_) || first) return;
  auto* cam = GetComponent<engine::Camera>();
  if (!cam) return;
  // narrowed by the rule and no longer tall: back to the screen's own aspect
  if (!TallScreen::Apply(cam) && cam->aspect() == TallScreen::ASPECT) cam->ResetAspect();
}

// The view's width over its height in pixels, as the camera sees it (on a
// tall screen its narrowed aspect shows more than the window's own shape).
static int ViewWidth(const engine::Camera& cam) {
  return static_cast<int>(std::ceil(cam.aspect() * static_cast<float>(Screen::height())));
}

engine::Vec3 AutoStretchSprite::StretchScale(float w, float h, float orthographicSize, int screenW,
                                             int screenH, bool keepAspect) {
  // An orthographic camera shows twice its size in height. With size 5 on a 480 x 800 screen the
  // view is 10 high and 6 wide, so a 3 x 4 sprite stretched freely gets the scale 2, 2.5.
  const float H = 2 * orthographicSize;
  const float W = H / static_cast<float>(screenH) * static_cast<float>(screenW);
  const float sx = W / w, sy = H / h;
  if (!keepAspect) return {sx, sy, 1};
  if (sx > sy) return {sx, sx * h / w, 1};
  return {sy * w / h, sy, 1};
}

void AutoStretchSprite::Resize(bool keepAspect) {
  transform().localScale = {1, 1, 1};
  auto* sr = GetComponent<engine::SpriteRenderer>();
  auto* cam = engine::Camera::main();
  if (!sr || !sr->sprite || !cam || Screen::height() <= 0) return;
  // The view's width comes from the camera: on a tall screen its narrowed
  // aspect shows more than the window's own shape, and the sprite must reach
  // that far too.
  transform().localScale =
      StretchScale(sr->sprite->width, sr->sprite->height, cam->orthographicSize, ViewWidth(*cam),
                   Screen::height(), keepAspect);
  w_ = Screen::width();
  h_ = Screen::height();
}

void CoverSprite::Fit() {
  auto* sr = GetComponent<engine::SpriteRenderer>();
  auto* cam = engine::Camera::main();
  if (!sr || !sr->sprite || !cam || Screen::height() <= 0) return;
  const engine::Vec3 stretch =
      AutoStretchSprite::StretchScale(sr->sprite->width, sr->sprite->height, cam->orthographicSize,
                                      ViewWidth(*cam), Screen::height(), false);
  // past the view to the window's edges where the view leaves bands beside it
  const engine::Vec2 shown = cam->shownHalfSize();
  const float viewW = cam->orthographicSize * cam->aspect(), viewH = cam->orthographicSize;
  const float growX = viewW > 0 ? shown.x / viewW : 1, growY = viewH > 0 ? shown.y / viewH : 1;
  const float k = std::max(stretch.x * growX, stretch.y * growY);
  transform().localScale = {k, k, 1};
}

// With both flags off nothing is stretched here and w_ stays 0, so Update does nothing until
// Resize has been called from elsewhere.
void AutoStretchSprite::Awake() {
  if (KeepAspectRatio) Resize(true);
}

void AutoStretchSprite::Update() {
  // Each frame when asked to; otherwise again after a window resize.
  if (ExecuteOnUpdate || (w_ != 0 && ScreenChanged(w_, h_))) Resize(KeepAspectRatio);
}

// Worked in doubles so that a screen of the reference's shape gives exactly 1.
static void Ratios(float baseW, float baseH, float& baseRatio, float& percentScale) {
  // The width a screen of this height would have in the reference shape. At 360 x 800 that is 480,
  // so percentScale is 0.75; at 600 x 800 it is 1.25.
  const double ratio = static_cast<double>(baseW) / baseH * Screen::height();
  baseRatio = static_cast<float>(ratio);
  percentScale = static_cast<float>(Screen::width() / ratio);
}

// Scales from base_, not from the current scale, so repeated resizes do not multiply up.
void MultiResolution::setScale() {
  Ratios(BASE_WIDTH, BASE_HEIGHT, baseRatio, percentScale);
  transform().localScale = {base_.x * percentScale, base_.y, 1};
}

// base_ has to be taken before setScale overwrites the scale. ScreenChanged is called only to
// store the size, so that the first Update does not repeat the work.
void MultiResolution::Start() {
  base_ = transform().localScale;
  ScreenChanged(w_, h_);
  setScale();
}

void MultiResolution::Update() {
  if (ScreenChanged(w_, h_)) setScale();
}

// Both axes shrink by the same factor: 360 x 800 gives 0.75 of base_ in x and y. The reference
// size is a field of each object here, where MultiResolution shares one static pair.
void Resolution::setScale() {
  Ratios(BASE_WIDTH, BASE_HEIGHT, baseRatio, percentScale);
  if (percentScale < 1)
    transform().localScale = {base_.x * percentScale, base_.y * percentScale, 1};
  else
    transform().localScale = base_;  // after a resize back to a wide screen
}

void Resolution::Start() {
  base_ = transform().localScale;
  ScreenChanged(w_, h_);
  setScale();
}

void Resolution::Update() {
  if (ScreenChanged(w_, h_)) setScale();
}

void CoverParent::Fit() {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt || !(aspect > 0)) return;
  engine::GameObject* parent = gameObject()->parent();
  if (!parent) return;
  engine::Vec2 box;
  if (auto* c = parent->GetComponent<engine::Canvas>())
    box = c->size();
  else if (auto* prt = parent->GetComponent<engine::RectTransform>())
    box = prt->rectSize();
  else
    return;
  engine::Vec2 size{box.x, box.x / aspect};
  if (size.y < box.y) size = {box.y * aspect, box.y};
  rt->anchorMin = rt->anchorMax = rt->pivot = focus;
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = size;
}
