#pragma once
// The SDL2 window and its renderer (or, headless, an off-screen window
// through SDL's offscreen video driver and the software renderer, so a
// screenshot shows exactly what a window would): setup, the drawable size in
// pixels (high-DPI: larger than the window's size in points), its events
// into Input (gamepads through SDL's game-controller API, hot-plugged ones
// too), fullscreen (F11), the place it is remembered at between runs, pacing
// to 60 frames a second, and reading back what it shows.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/WindowPlace.h"

namespace engine {
class InputRecorder;
}

namespace platform {

// How the window opens.
struct WindowSetup {
  bool headless = false;
  int width = 540, height = 900;  // points; the size when nothing is remembered
  // The size was asked for (--width, --height): the remembered place is
  // neither used nor written, so such a run shows the same whatever a player did.
  bool sizeGiven = false;
  bool fullscreen = false;  // on the whole screen at the desktop's resolution
  std::string placeFile;    // where the place is remembered ("": nowhere)
  bool writePlace = true;   // off: the place is read but never written (--no-save)
  // Runs what probes for devices after the window opened (the sound device
  // and the gamepads, once the first frame is shown), so that the caller can
  // keep the libraries' chatter off the terminal there too (none: run as is).
  std::function<void(const std::function<void()>&)> probing;

  // A window of this size that remembers nothing (tests, benchmarks).
  static WindowSetup Plain(bool headless, int width, int height) {
    WindowSetup s;
    s.headless = headless;
    s.width = width;
    s.height = height;
    return s;
  }
};

class Window {
 public:
  // Opens the window; check ok() afterwards.
  explicit Window(const WindowSetup& setup);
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
  // Starts reading gamepads (a window's, not a headless one's): the pads
  // there now arrive as plugged in at the next poll, as later ones do. Left
  // until the first frame is shown, which does not need them.
  void StartPads();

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

  // On the whole screen (SDL's desktop fullscreen: no change of display mode).
  bool fullscreen() const;
  // Switches between fullscreen and the window (F11); false if SDL refused.
  bool SetFullscreen(bool on);
  // The window's size and place out of fullscreen, as it would be remembered.
  WindowPlace place() const;
  // Writes the place to the setup's file (done when the window closes).
  bool SavePlace();

 private:
  void SetPaused(bool paused);
  // Fits the opened window, frame and all, on the screen at its stored
  // place; false while it waits for the window manager's frame.
  bool KeepOnScreen();
  // Reads the window's size and place while it is an ordinary window.
  void NoteWindowed();
  void OpenPad(int joystickIndex);
  void ClosePad(SDL_JoystickID id);
  void OnPadButton(SDL_JoystickID id, int button, bool down, int64_t frame,
                   engine::InputRecorder* recorder);
  void OnPadAxis(SDL_JoystickID id, int axis, int value, int64_t frame,
                 engine::InputRecorder* recorder);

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
  std::string placeFile_;
  bool writePlace_ = true;
  int settle_ = 0;       // polls left until window events show the new mode's place
  WindowRect windowed_;  // the last size and place out of fullscreen
  WindowRect wanted_;    // the stored place, put back once the window is framed
  int placeDue_ = 0;     // polls left to wait for the frame (0: placed)
  bool padsStarted_ = false;
  bool padsAsked_ = false;  // StartPads has run
  struct Pad {
    SDL_GameController* controller = nullptr;
    int stickX = 0, stickY = 0;  // where the left stick points: -1, 0 or 1
  };
  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace platform
