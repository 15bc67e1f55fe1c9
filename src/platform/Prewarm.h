#pragma once
// What a scene needs prepared when it loads (or the window changes size):
// its pictures at the sizes and raster steps they are drawn at, then what
// its UI may show (hidden panels and popups too: their pictures, rounded
// rectangles and texts) and the world's texts, rasterised a few
// milliseconds a frame from the scene's second frame (all at once headless).
// It also counts the textures made once a scene's first frames are over.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "platform/DrawLooks.h"
#include "platform/Graphics.h"

namespace engine {
class World;
}

namespace platform {

class Prewarm {
 public:
  explicit Prewarm(Graphics& graphics) : graphics_(graphics) {}

  // Queues the pictures of `world`'s scene for a pixelW x pixelH window,
  // but those of `nearView` (prepared as they come near the view).
  void Begin(engine::World& world, int pixelW, int pixelH,
             const std::set<const engine::Sprite*>& nearView);
  // Rasterises some of what is queued (all of it if asked); the UI's part is
  // listed with the first of them.
  void Step(engine::World& world, bool all);
  // The scene's pictures are still being rasterised (its first frames).
  bool warming() const { return ui_.pending || !queue_.empty() || !extra_.empty(); }

  // Counts the textures made once a scene's first frames are over (frame
  // after sceneFrame, its pictures and texts prepared); sceneChanged: a new
  // scene begins.
  void CountLateTextures(bool sceneChanged, int64_t frame, int64_t sceneFrame);
  // Textures made after the first frames of the scenes so far.
  int64_t texturesMadeLate() const;
  // "; made after a scene's first frames N: what, ..." for the stats line.
  std::string LateTexturesText() const;

 private:
  // Queues what the UI may show and the world's texts.
  void ListUI(engine::World& world, float ppu);
  // Prepares one queued UI rectangle or text.
  void WarmExtra(size_t i);

  struct Item {
    std::string path;
    int w, h;
    // the picture queued from the world: skipped when nothing holds it any
    // more by its turn (the figures a level does not show let theirs go)
    std::weak_ptr<const engine::Sprite> held = {};
    // a UI picture kept only where the window shows it (ShownPart)
    bool cropped = false;
    SDL_Rect shown = {0, 0, 0, 0};
  };
  struct ExtraItem {  // a rounded rectangle (text empty) or a text
    std::string text;
    int w = 0, h = 0, radius = 0;  // rectangle
    uint32_t rgba = 0;             // rectangle 0xRRGGBBAA, text 0xRRGGBB
    int px = 0, wrap = 0;          // text
    bool bold = false;
    Graphics::Align align = Graphics::Align::Center;
    // a UI text: shrunk to fit its box when prepared, so that measuring
    // the many texts of a scene is spread over frames
    bool fit = false;
    UiTextFit box;
  };
  // The UI still to be listed, and the world's pixels a unit it is listed at.
  struct PendingUI {
    bool pending = false;
    float ppu = 0;
    int windowW = 0, windowH = 0;
  };

  Graphics& graphics_;
  std::vector<Item> queue_;
  size_t next_ = 0;
  std::vector<ExtraItem> extra_;
  size_t extraNext_ = 0;
  PendingUI ui_;
  int64_t madeWhenWarm_ = -1;  // textures made when this scene's first frames ended
  int64_t madeLate_ = 0;       // made after the first frames of the scenes before
};

}  // namespace platform
