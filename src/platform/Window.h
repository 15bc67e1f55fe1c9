#pragma once
// The SDL2 window and its renderer (or, headless, an off-screen window
// through SDL's offscreen video driver and the software renderer, so a
// screenshot shows exactly what a window would): setup, the drawable size in
// pixels (high-DPI: larger than the window's size in points), its events
// into Input, pacing to 60 frames a second, and reading back what it shows.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class InputRecorder;
}

namespace platform {

class Window {
 public:
  // Opens the window; check ok() afterwards.
  Window(bool headless, int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  bool headless() const { return headless_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool vsync() const { return vsync_; }
  // The renderer is SDL's software one.
  bool software() const { return software_; }
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }

  // Reads the drawable size again (and tells the engine's Screen of a change).
  void UpdateSize();

  // What the events of one poll asked of the picture.
  struct Events {
    bool redraw = false;       // what the window showed may be gone (resize, expose, restore)
    bool pictureLost = false;  // the renderer's targets were reset: kept pictures are gone
  };
  // Feeds Input with the window's events (recorded if asked). Leaving the
  // app (minimising, the system's background events) and coming back are
  // reported to onPause as they happen.
  Events PollEvents(int64_t frame, engine::InputRecorder* recorder);
  std::function<void(bool paused)> onPause;

  // After a present: paces to 60 frames a second (a frame drawn on a vsync'd
  // 60 Hz display is paced by the display).
  void Pace(bool drawn);
  // Off: Pace returns at once (benchmarks).
  void SetPacing(bool on) { pacing_ = on; }

  // Writes what the window shows now (PNG).
  bool SaveShown(const std::string& path);

 private:
  void SetPaused(bool paused);

  bool headless_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  bool software_ = false;
  int pixelW_ = 0, pixelH_ = 0;
  float pointScaleX_ = 1, pointScaleY_ = 1;  // window points -> drawable pixels
  bool paused_ = false;
  bool background_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool mouseDown_ = false;
  bool pacing_ = true;
  uint64_t nextFrameAt_ = 0;  // performance counter ticks
};

}  // namespace platform
