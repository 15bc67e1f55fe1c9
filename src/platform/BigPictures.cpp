#include "platform/BigPictures.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/DrawLooks.h"

namespace platform {
namespace {

// Within half a window of the view: prepared (within a quarter: at once);
// beyond a window: let go. A scroll of less than a quarter of a window a
// frame (a fast fling) finds its next picture prepared a frame ahead or more.
constexpr float kNear = 0.5f, kUrgent = 0.25f, kFar = 1;
// Renderers come and go, and may be given other pictures: listed again this often.
constexpr int64_t kListFrames = 60;
// While the view rests, the distances are looked at again this often (a
// picture's object may move).
constexpr int64_t kLookFrames = 30;

// The pixels a unit of the main camera's view spans; 0 without one.
float PixelsPerUnit(const engine::Camera* cam) {
  if (!cam || cam->orthographicSize <= 0) return 0;
  return cam->pixelRect().h / (2 * cam->orthographicSize);
}

}  // namespace

void BigPictures::Begin(engine::World& world, int pixelW, int pixelH) {
  pixelW_ = pixelW;
  pixelH_ = pixelH;
  looked_ = false;
  List(world);
  sprites_.clear();
  for (const Shown& s : shown_) sprites_.insert(s.renderer->sprite.get());
}

void BigPictures::List(engine::World& world) {
  shown_.clear();
  const float ppu = PixelsPerUnit(engine::Camera::main());
  if (ppu <= 0) return;
  for (auto& r : world.drawables()) {
    auto* sr = dynamic_cast<engine::SpriteRenderer*>(r.get());
    if (!sr || !sr->sprite) continue;
    const engine::Sprite& s = *sr->sprite;
    const long long pixels =
        static_cast<long long>(RasterSide(s.width, ppu, 1, s)) * RasterSide(s.height, ppu, 1, s);
    if (Big(pixels, pixelW_, pixelH_)) shown_.push_back({sr, {}});
  }
}

float BigPictures::Distance(const engine::SpriteRenderer& sr, float ppu, const SDL_FRect& view) {
  const engine::GameObject* o = sr.gameObject();
  const engine::Camera* cam = engine::Camera::main();
  const engine::Vec2 sp = cam->WorldToScreenPoint(o->position());
  const engine::Vec3 sc = o->lossyScale();
  const engine::Sprite& s = *sr.sprite;
  const float w = s.width * std::fabs(sc.x) * ppu, h = s.height * std::fabs(sc.y) * ppu;
  // as the draw list places it when it is not turned; a turned one within
  // its reach about the pivot
  SDL_FRect box;
  if (o->worldRotationZ() == 0) {
    const bool fh = (sc.x < 0) != sr.flipX, fv = sc.y < 0;
    const float px = fh ? 1 - s.pivot.x : s.pivot.x, py = fv ? s.pivot.y : 1 - s.pivot.y;
    box = {sp.x - px * w, sp.y - py * h, w, h};
  } else {
    box = {sp.x - (w + h), sp.y - (w + h), 2 * (w + h), 2 * (w + h)};
  }
  const float gapX = std::max({0.0f, view.x - (box.x + box.w), box.x - (view.x + view.w)});
  const float gapY = std::max({0.0f, view.y - (box.y + box.h), box.y - (view.y + view.h)});
  return std::max(gapX / std::max(1.0f, view.w), gapY / std::max(1.0f, view.h));
}

void BigPictures::Step(engine::World& world, bool all) {
  ++frame_;
  engine::Camera* cam = engine::Camera::main();
  const float ppu = PixelsPerUnit(cam);
  if (ppu <= 0) return;
  const engine::Vec3 at = cam->transform().position();
  const bool moved = at.x != camX_ || at.y != camY_ || cam->orthographicSize != camSize_;
  camX_ = at.x;
  camY_ = at.y;
  camSize_ = cam->orthographicSize;
  if (frame_ % kListFrames == 0) List(world);
  if (!moved && looked_ && frame_ % kLookFrames != 0) return;
  looked_ = true;

  const auto pr = cam->shownRect();  // the view and any bands beside it
  const SDL_FRect view{pr.x, pr.y, pr.w, pr.h};
  std::map<Key, float> nearest;  // each raster: its renderer nearest to the view
  for (Shown& s : shown_) {
    const engine::SpriteRenderer* sr = s.renderer.get();
    if (!sr || !sr->sprite) continue;
    const engine::Sprite& sp = *sr->sprite;
    const engine::Vec3 sc = sr->gameObject()->lossyScale();
    const float step = RasterStep(std::max(std::fabs(sc.x), std::fabs(sc.y)));
    const int rw = RasterSide(sp.width, ppu, step, sp), rh = RasterSide(sp.height, ppu, step, sp);
    if (!Big(static_cast<long long>(rw) * rh, pixelW_, pixelH_)) continue;
    s.key = {sp.path, rw, rh};
    const float d = Distance(*sr, ppu, view);
    auto [it, added] = nearest.emplace(s.key, d);
    if (!added) it->second = std::min(it->second, d);
  }
  bool preparedOne = false;
  for (const auto& [key, d] : nearest) {
    const auto& [path, w, h] = key;
    const bool held = graphics_.HasSvg(path, w, h);
    if (d > kFar && held) {
      graphics_.ReleaseSvg(path, w, h);
      ++released_;
    } else if (d <= kNear && !held) {
      if (!all && d > kUrgent && preparedOne) {
        looked_ = false;  // the rest on the next frames
        continue;
      }
      graphics_.PrepareAhead(true);
      if (graphics_.Svg(path, w, h)) ++prepared_;
      graphics_.PrepareAhead(false);
      preparedOne = true;
    }
  }
}

int BigPictures::held() const {
  std::set<Key> keys;
  for (const Shown& s : shown_)
    if (s.renderer && graphics_.HasSvg(std::get<0>(s.key), std::get<1>(s.key), std::get<2>(s.key)))
      keys.insert(s.key);
  return static_cast<int>(keys.size());
}

}  // namespace platform
