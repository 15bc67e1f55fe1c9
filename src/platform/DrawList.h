#pragma once
// The frame's drawing calls: the letterbox, the main camera's sprites and
// text meshes (sorting order, then depth), then the UI canvases, each as a
// DrawOp holding everything it depends on. It asks Graphics for the rasters
// and texts it needs and draws nothing itself.
#include <SDL.h>

#include <map>
#include <vector>

#include "engine/Math.h"
#include "platform/DrawOp.h"
#include "platform/Graphics.h"

namespace engine {
class World;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace platform {

class DrawList {
 public:
  explicit DrawList(Graphics& graphics) : graphics_(graphics) {}

  // Lists the calls that draw `world` into a pixelW x pixelH window into *ops
  // (emptied first).
  void Collect(engine::World& world, int pixelW, int pixelH, std::vector<DrawOp>* ops);
  // Whether the camera's colour is left out where the first picture drawn
  // hides it with fully opaque pixels, and the calls an opaque picture over
  // the whole window hides with them (on; off draws them all, as a check).
  void SkipHidden(bool on) { skipHidden_ = on; }

 private:
  void CollectWorld(engine::World& world, std::vector<DrawOp>& ops);
  void CollectUI(std::vector<DrawOp>& ops, int pixelW, int pixelH);

  struct Entry {
    int order;
    engine::Vec3 pos;  // where its object is in the world (worked out once a frame)
    const engine::SpriteRenderer* sprite;
    const engine::TextMesh* text;
  };
  // The size a UI picture was last drawn at, and for how many frames since.
  struct RestingSize {
    int w = 0, h = 0;
    int frames = 0;
  };

  Graphics& graphics_;
  bool skipHidden_ = true;
  std::vector<Entry> entries_;
  std::map<const void*, float> textScales_, lastTextScales_;  // world text scales
  std::map<const void*, RestingSize> uiSizes_;
};

// A call of `kind`, zeroed (its padding too: frames are compared byte for
// byte), white, blended, within `clip` when one is given.
DrawOp NewOp(DrawOp::Kind kind, const SDL_Rect* clip);

// Leaves out the calls before the last one that copies a fully opaque
// picture unblended over the whole pixelW x pixelH window (a scene's
// backdrop over the world), and the fills that such copies after them cover
// between them: nothing they draw shows.
void DropHidden(std::vector<DrawOp>* ops, int pixelW, int pixelH);

// The parts of `area` outside `hidden` (at most four: the bands above and
// below it, then those left and right of it); `area` itself when they do not
// meet.
std::vector<SDL_Rect> Uncovered(const SDL_Rect& area, const SDL_Rect& hidden);

}  // namespace platform
