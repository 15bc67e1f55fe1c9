#pragma once
// The world's big pictures (each more than a 16th of the window: a backdrop,
// the map's painted tiles) are held only near the view: one whose renderers
// all lie more than a window away is let go, and one that comes within half
// a window of the view is prepared then, one a frame (at once when it is
// within a quarter of a window), so that it is ready before it is drawn. What the
// camera looks at when a scene begins is drawn by its first frame as ever;
// a picture prepared here never counts as made late.
#include <SDL.h>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "platform/Graphics.h"

namespace engine {
class World;
}

namespace platform {

class BigPictures {
 public:
  explicit BigPictures(Graphics& graphics) : graphics_(graphics) {}

  // A raster this large (pixels) in a pixelW x pixelH window is big.
  static bool Big(long long rasterPixels, int pixelW, int pixelH) {
    return rasterPixels > static_cast<long long>(pixelW) * pixelH / 16;
  }

  // A new scene or size: the world's big pictures are listed.
  void Begin(engine::World& world, int pixelW, int pixelH);
  // The sprites of the pictures held here (the prewarm leaves them alone).
  const std::set<const engine::Sprite*>& sprites() const { return sprites_; }
  // Once a frame, listed or not: prepares what came near the view (all of it
  // when asked), lets go what went far.
  void Step(engine::World& world, bool all);

  // Pictures prepared ahead and let go so far.
  int64_t prepared() const { return prepared_; }
  int64_t released() const { return released_; }
  // Of the big pictures, those held now (distinct rasters).
  int held() const;

 private:
  using Key = std::tuple<std::string, int, int>;  // a picture's raster: path, size
  struct Shown {
    engine::Ref<engine::SpriteRenderer> renderer;
    Key key;
  };
  // How far the renderer's picture lies outside the view, in windows (0: in it).
  static float Distance(const engine::SpriteRenderer& sr, float ppu, const SDL_FRect& view);
  void List(engine::World& world);

  Graphics& graphics_;
  std::vector<Shown> shown_;
  std::set<const engine::Sprite*> sprites_;
  int pixelW_ = 0, pixelH_ = 0;
  int64_t frame_ = 0;
  float camX_ = 0, camY_ = 0, camSize_ = 0;
  bool looked_ = false;  // since the view last moved
  int64_t prepared_ = 0, released_ = 0;
};

}  // namespace platform
