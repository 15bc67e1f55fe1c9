#pragma once
// Pictures and the components that show them in the world. The platform
// layer draws them; the core only holds what to draw.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A picture: an SVG file under the assets folder shown at a size in world
// units, around a pivot (0..1 of its box, (0.5, 0.5) the centre).
struct Sprite {
  std::string path;  // relative to the assets folder, e.g. "art/jewels/jewel0.svg"
  float width = 1, height = 1;
  Vec2 pivot{0.5f, 0.5f};
  // Its raster's size against the size it is drawn at: a soft glow over the
  // whole window is rasterised smaller and drawn stretched (smooth filtering
  // of a smooth picture), so its texture is a fraction of a window's.
  float rasterScale = 1;
  // Shared, cached description of a picture.
  static std::shared_ptr<const Sprite> Get(const std::string& path, float width = 1,
                                           float height = 1, Vec2 pivot = {0.5f, 0.5f},
                                           float rasterScale = 1);
  // The pictures something holds at the moment (a scene's renderers, its
  // templates, the lists its code picks from).
  static std::vector<std::shared_ptr<const Sprite>> InUse();
  // Whether something besides the cache and `sp` itself holds the picture.
  static bool Held(const std::shared_ptr<const Sprite>& sp);
};
using SpritePtr = std::shared_ptr<const Sprite>;

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  SpritePtr sprite;
  Color color{1, 1, 1, 1};
  int sortingOrder = 0;  // drawn in sorting order, then by depth (larger z first)
  bool flipX = false;
};

// Text placed in the world (the level number on the board).
class TextMesh : public ComponentOf<TextMesh> {
 public:
  enum class Anchor { Center, Left, Right };
  std::string text;
  float characterSize = 0.5f;  // height of a line in world units
  Color color{1, 1, 1, 1};
  Anchor anchor = Anchor::Center;
  int sortingOrder = 0;
  bool bold = true;
  // The room it has, in the units of characterSize: centred on its position
  // (from it for Left, up to it for Right); 0 x 0: no limit. A text whose
  // ink would leave it is drawn smaller to fit, as a canvas text is.
  Vec2 box{0, 0};
};

}  // namespace engine
