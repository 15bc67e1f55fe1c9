#pragma once
// The seam between the core and the presentation layer: the window (or the
// off-screen surface of a headless run), its events, drawing and screenshots.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class World;
class InputRecorder;

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Feeds Input with this frame's window events; records them if asked.
  virtual void PollEvents(int64_t frame, InputRecorder* recorder) = 0;
  // Draws the world's cameras, sprites, texts and canvases.
  virtual void Render(World& world) = 0;
  // Shows the frame; a windowed presenter paces to the display here.
  virtual void Present() = 0;
  virtual bool SaveScreenshot(const std::string& path) = 0;
  // Frames drawn and textures made, for measuring.
  virtual std::string Stats() const { return {}; }

  // What a loop driven from outside (a web page's) asks after a frame: the
  // frames drawn so far, and how many frames from now the picture can change
  // at the soonest unless somebody touches the game or the window changes
  // (1 but while idle, when it is looked at only every few frames). The
  // frames between may be stepped together, without drawing in between.
  struct Pacing {
    int64_t framesDrawn = 0;
    int framesUntilLook = 1;
  };
  virtual Pacing pacing() const { return {}; }
};

}  // namespace engine
