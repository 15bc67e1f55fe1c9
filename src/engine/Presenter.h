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
};

}  // namespace engine
