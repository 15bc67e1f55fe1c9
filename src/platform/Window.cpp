/*
 * Opens the game's SDL window and renderer, turns SDL events into engine input, and spaces the
 * frames out in time. The constructor may stop early and leave window_ or renderer_ null, so later
 * methods test them. PollEvents is the centre: it passes input to engine::Input and, when given
 * one, to a recorder, and it drives settle_ and placeDue_, the two waits during which NoteWindowed
 * leaves windowed_ alone. windowed_ is the rectangle that SavePlace writes, kept even while the
 * window is fullscreen. Pointer positions are handed on in renderer pixels, not window points.
 */
#include "platform/Window.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace platform {
namespace {

// A stick counts as pushed past this (of 32767) and as let go below the
// second, so that a stick resting near the edge does not flicker.
constexpr int kStickPushed = 16000, kStickLetGo = 8000;
// Window events this many polls after a switch to or from fullscreen may
// still carry the other mode's size: they are not taken as the window's place.
constexpr int kSettlePolls = 30;

// The usable area of each screen (without the desktop's panels), in points.
std::vector<WindowRect> Screens() {
  std::vector<WindowRect> out;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r{};
    // A display that cannot report its area, or reports an empty one, is skipped, so the list may
    // be shorter than the number of displays, or empty.
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
      out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

// The remembered place; none when there is none or it is damaged (logged).
std::optional<WindowPlace> ReadPlace(const std::string& path) {
  engine::platform::ReadFault fault;
  auto text = engine::platform::ReadFile(path, 4096, &fault);
  std::string why = fault.reason;
  std::optional<WindowPlace> place;
  if (text) place = ParseWindowPlace(*text, &why);
  // A missing file passes in silence; one that is there but cannot be read or parsed is logged.
  // Both give no place.
  if (!place && !fault.missing)
    engine::Debug::Warning("Window place " + path + " " + why +
                           "; the window opens at its default size");
  return place;
}

// False for a button without an engine counterpart; *out is then not written, so the result must
// be tested before it is read.
bool PadButtonOf(int button, engine::PadButton* out) {
  using engine::PadButton;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      *out = PadButton::A;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      *out = PadButton::B;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      *out = PadButton::X;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      *out = PadButton::Y;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      *out = PadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      *out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      *out = PadButton::Up;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      *out = PadButton::Down;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      *out = PadButton::Left;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      *out = PadButton::Right;
      return true;
    default:
      return false;
  }
}

// Works on keycodes, not scancodes, so the letters follow the keyboard layout. As with
// PadButtonOf, *out is written only when the result is true.
bool KeyOf(SDL_Keycode k, engine::Key* out) {
  using engine::Key;
  switch (k) {
    case SDLK_ESCAPE:
      *out = Key::Escape;
      return true;
    case SDLK_AC_BACK:
      *out = Key::Back;
      return true;
    case SDLK_LEFT:
      *out = Key::Left;
      return true;
    case SDLK_RIGHT:
      *out = Key::Right;
      return true;
    case SDLK_UP:
      *out = Key::Up;
      return true;
    case SDLK_DOWN:
      *out = Key::Down;
      return true;
    case SDLK_SPACE:
      *out = Key::Space;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      *out = Key::Enter;
      return true;
    case SDLK_TAB:
      *out = Key::Tab;
      return true;
    case SDLK_PAUSE:
      *out = Key::Pause;
      return true;
    case SDLK_DELETE:
      *out = Key::Delete;
      return true;
    case SDLK_BACKSPACE:
      *out = Key::Backspace;
      return true;
    case SDLK_z:
      *out = Key::Z;
      return true;
    case SDLK_y:
      *out = Key::Y;
      return true;
    case SDLK_m:
      *out = Key::M;
      return true;
    default:
      // Needs the engine's digit keys to be consecutive, as SDL's are: SDLK_7 gives Digit0 + 7.
      if (k >= SDLK_0 && k <= SDLK_9) {
        *out = static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
        return true;
      }
      // SDL numbers the keypad 1 to 9 and then 0, so the offset counts from Digit1 (SDLK_KP_3
      // gives Digit1 + 2) and zero needs its own case.
      if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
        *out = static_cast<Key>(static_cast<int>(Key::Digit1) + (k - SDLK_KP_1));
        return true;
      }
      if (k == SDLK_KP_0) {
        *out = Key::Digit0;
        return true;
      }
      return false;
  }
}

}  // namespace

Window::Window(bool headless, int width, int height)
    : Window(WindowSetup::Plain(headless, width, height)) {}

Window::Window(const WindowSetup& setup) : headless_(setup.headless) {
  const bool headless = setup.headless;
  if (headless) {
    // SDL picks its drivers when a subsystem starts, so these hints must be set before
    // SDL_InitSubSystem.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen",
                            SDL_HINT_OVERRIDE);  // over any SDL_VIDEODRIVER
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // the software renderer draws straight into the off-screen framebuffer
    // (no GL behind it), so a screenshot is exactly what was drawn
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Without these two, SDL also makes up mouse events for touches and touch events for the mouse,
  // and one tap could arrive as two presses.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a finger comes only as finger events
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android's back button then arrives as SDLK_AC_BACK, which KeyOf turns into Key::Back, instead
  // of leaving the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Debug::Log(std::string("Video could not start: ") + SDL_GetError());
    return;
  }
  int width = setup.width > 0 ? setup.width : 540;
  int height = setup.height > 0 ? setup.height : 900;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  bool full = setup.fullscreen && !headless;
  std::optional<WindowPlace> stored;
  // placeFile_ is set only for a visible window whose size was not given; otherwise it stays empty
  // and neither SavePlace nor the destructor writes anything.
  if (!headless && !setup.sizeGiven && !setup.placeFile.empty()) {
    placeFile_ = setup.placeFile;
    writePlace_ = setup.writePlace;
    stored = ReadPlace(placeFile_);
    if (stored) {
      // The stored rectangle is fitted to the screens attached now, which may differ from those of
      // the run that stored it.
      WindowOpening opening = FitWindowPlace(stored, Screens(), width, height);
      if (opening.moved)
        engine::Debug::Warning("Window place " + placeFile_ +
                               " is off the screens; the window opens on one");
      width = opening.rect.w;
      height = opening.rect.h;
      // A centred opening leaves x and y at SDL's centring value, and the choice of windowed_
      // below goes by that value.
      if (!opening.centred) {
        x = opening.rect.x;
        y = opening.rect.y;
      }
      full = full || opening.fullscreen;
    }
  }
  // With high DPI allowed, the window's size in points and the renderer's in pixels may differ;
  // UpdateSize measures the ratio.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (full) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Pelmora", x, y, width, height, flags);
  // the place to come back to from fullscreen (centred, when nothing was stored)
  windowed_ = x == SDL_WINDOWPOS_CENTERED
                  ? FitWindowPlace(std::nullopt, Screens(), width, height).rect
                  : WindowRect{x, y, width, height};
  if (!window_) {
    engine::Debug::Log(std::string("The window could not open: ") + SDL_GetError());
    return;
  }
  // The place asked for is held in wanted_ because the window manager may shift the window while
  // framing it. Until KeepOnScreen has settled it, placeDue_ stops NoteWindowed from recording the
  // shifted place. A window opened fullscreen has no frame to wait for.
  if (stored && !full) {
    wanted_ = windowed_;
    placeDue_ = kSettlePolls;  // once the window manager has framed it
  }
  if (!headless) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  // Headless windows come straight here; others only when no accelerated renderer could be made.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    engine::Debug::Log(std::string("No renderer: ") + SDL_GetError());
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  // Goes by what the renderer reports, not by what was asked of it.
  vsync_ = !headless && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  if (vsync_) {
    // The world steps 1/60 s a frame: vsync paces only a 60 Hz display.
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    // An unknown display or rate counts as unsuitable too. At 144 Hz, waiting for vsync would run
    // the world 144 / 60 = 2.4 times too fast, so vsync is turned off and Pace keeps time by the
    // clock.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate < 59 ||
        mode.refresh_rate > 61) {
      SDL_RenderSetVSync(renderer_, 0);
      vsync_ = false;
    }
  }
  // SDL's fills and lines overwrite by default, ignoring alpha; textures carry a blend mode of
  // their own.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // Does nothing while a stored place is still being settled; otherwise it replaces the computed
  // rectangle with the one the window really got.
  NoteWindowed();
  UpdateSize();
}

Window::~Window() {
  // Saved first, while the window can still be asked for its place. writePlace_ governs only this
  // save on closing; a direct call of SavePlace writes regardless of it.
  if (window_ && !placeFile_.empty() && writePlace_) SavePlace();
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  // SDL counts the starts of each subsystem, so this quit is paired with a start that worked. The
  // controllers must be closed before it.
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::StartPads() {
  if (headless_ || padsAsked_) return;
  // Set before the attempt, so a failed start is neither tried nor logged again.
  padsAsked_ = true;
  // the pads there now and any plugged in later arrive as events
  padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!padsStarted_)
    engine::Debug::Warning(std::string("Gamepads are not read: ") + SDL_GetError());
}

bool Window::KeepOnScreen() {
  // Once the window manager has framed the window (its borders are known, or
  // it draws none), the frame must fit on the screen too, and the stored
  // place is the inside's, not the frame's: a window opened there is framed
  // around that point, and would creep down by its title bar run after run.
  int top = 0, left = 0, bottom = 0, right = 0;
  // Returns false while still waiting for the frame and true once the matter is settled, moved or
  // not; PollEvents then asks for a redraw.
  bool known = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0;
  if (!known) top = left = bottom = right = 0;
  // Borders of zero may mean a window not framed yet or one that never will be, so the count
  // decides: from 30, the first 29 calls return false and the 30th goes on with no borders. If the
  // borders cannot be asked for at all, the wait ends at once.
  if (known && top == 0 && left == 0 && bottom == 0 && right == 0 && --placeDue_ > 0)
    return false;  // not framed yet
  placeDue_ = 0;
  // Each screen is shrunk by the frame, so a rectangle fitted into it leaves room for the borders.
  // A 1920 x 1040 screen at y 0 with a 30 pixel title bar and no other borders becomes 1920 x 1010
  // at y 30.
  std::vector<WindowRect> insides;
  for (const WindowRect& s : Screens())
    insides.push_back({s.x + left, s.y + top, s.w - left - right, s.h - top - bottom});
  WindowOpening fit = FitWindowPlace(WindowPlace{wanted_, false}, insides, wanted_.w, wanted_.h);
  // No definite position came out of the fit, so the window is left where it stands.
  if (fit.centred) return true;
  SDL_SetWindowSize(window_, fit.rect.w, fit.rect.h);
  SDL_SetWindowPosition(window_, fit.rect.x, fit.rect.y);
  // Taken from the fit rather than read back, since a window manager may apply the move later; the
  // move event then brings the real place through NoteWindowed.
  windowed_ = fit.rect;
  UpdateSize();
  return true;
}

bool Window::fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the one test covers both kinds of
  // fullscreen.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Window::SetFullscreen(bool on) {
  if (!window_ || headless_) return false;
  if (on == fullscreen()) return true;
  // Must come before the switch and before settle_ is set: NoteWindowed ignores a fullscreen
  // window and everything while settle_ runs.
  if (on) NoteWindowed();  // the place to come back to
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    engine::Debug::Warning(std::string("Fullscreen could not be switched: ") + SDL_GetError());
    return false;
  }
  settle_ = kSettlePolls;
  UpdateSize();
  return true;
}

void Window::NoteWindowed() {
  if (!window_ || settle_ > 0 || placeDue_ > 0) return;
  Uint32 flags = SDL_GetWindowFlags(window_);
  // The rectangle of a maximised, minimised or fullscreen window is not one to come back to;
  // recording it would lose the last ordinary size.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  WindowRect r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.w, &r.h);
  if (r.w > 0 && r.h > 0) windowed_ = r;
}

WindowPlace Window::place() const {
  // The rectangle is the windowed one even in fullscreen, so a later start in fullscreen still
  // knows where to return.
  return {windowed_, fullscreen()};
}

bool Window::SavePlace() {
  if (!window_ || placeFile_.empty()) return false;
  NoteWindowed();
  std::string why;
  std::string folder = std::filesystem::path(placeFile_).parent_path().string();
  // A bare file name has no parent folder, and then there is nothing to make.
  if (!folder.empty()) engine::platform::MakeDirectories(folder);
  if (!engine::platform::WriteFileAtomic(placeFile_, WindowPlaceText(place()), &why)) {
    engine::Debug::Warning("Window place not saved: " + why);
    return false;
  }
  return true;
}

void Window::OpenPad(int index) {
  // The index is SDL's device index, good only for opening; from then on the pad is known by its
  // instance id. A joystick without a controller mapping is passed over.
  if (!SDL_IsGameController(index)) return;
  SDL_GameController* c = SDL_GameControllerOpen(index);
  if (!c) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (pads_.count(id)) {  // announced twice (there at the start and added)
    // SDL counts the opens of one controller, so closing this second handle leaves the first one
    // working.
    SDL_GameControllerClose(c);
    return;
  }
  pads_[id].controller = c;
  const char* name = SDL_GameControllerName(c);
  engine::Debug::Log(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
}

void Window::ClosePad(SDL_JoystickID id) {
  // The held direction is kept in the entry as -1, 0 or 1 per axis, so it has to be let go before
  // the entry is erased.
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  // a pad pulled out with a direction held lets it go
  if (it->second.stickX != 0)
    engine::Input::PadUp(it->second.stickX < 0 ? engine::PadButton::Left
                                               : engine::PadButton::Right);
  if (it->second.stickY != 0)
    engine::Input::PadUp(it->second.stickY < 0 ? engine::PadButton::Up : engine::PadButton::Down);
  SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
  engine::Debug::Log("Gamepad disconnected");
}

void Window::OnPadButton(SDL_JoystickID id, int button, bool down, int64_t frame,
                         engine::InputRecorder* recorder) {
  engine::PadButton b;
  if (!pads_.count(id) || !PadButtonOf(button, &b)) return;
  if (!down) {
    engine::Input::PadUp(b);
    return;
  }
  engine::Input::PadDown(b);
  // Only presses are recorded, and only of buttons for which KeyForPad gives something.
  if (recorder && engine::KeyForPad(b)) recorder->PadPress(frame, engine::PadButtonName(b));
}

void Window::OnPadAxis(SDL_JoystickID id, int axis, int value, int64_t frame,
                       engine::InputRecorder* recorder) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
  if (!across && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  int& points = across ? it->second.stickX : it->second.stickY;
  // Between the two limits the old state stands. From rest, 12000 stays 0 and 17000 gives 1;
  // falling back to 12000 keeps 1, and 7000 gives 0. A jump to -17000 gives -1 directly.
  int now = value > kStickPushed                            ? 1
            : value < -kStickPushed                         ? -1
            : (value < kStickLetGo && value > -kStickLetGo) ? 0
                                                            : points;
  // Axis events come in a stream while the stick moves; only a change of direction goes further.
  if (now == points) return;
  using engine::PadButton;
  auto direction = [&](int d) {
    return across ? (d < 0 ? PadButton::Left : PadButton::Right)
                  : (d < 0 ? PadButton::Up : PadButton::Down);  // the stick's y grows downwards
  };
  // A stick flung from right to left may never report the middle, so the old direction is let go
  // before the new one is pressed.
  if (points != 0) engine::Input::PadUp(direction(points));
  points = now;
  if (now == 0) return;
  engine::Input::PadDown(direction(now));
  if (recorder) recorder->PadPress(frame, engine::PadButtonName(direction(now)));
}

void Window::UpdateSize() {
  if (!renderer_) return;
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  // An empty output keeps the last good size and scales, so neither the engine nor the pointer
  // mapping ever gets a zero size from here.
  if (pw <= 0 || ph <= 0) return;
  pixelW_ = pw;
  pixelH_ = ph;
  // Pixels per window point: a window 540 points wide drawn 1080 pixels wide gives 2, so a click
  // at x 100 becomes 200.
  pointScaleX_ = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1;
  pointScaleY_ = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1;
  if (engine::Screen::width() != pw || engine::Screen::height() != ph)
    engine::Screen::SetSize(pw, ph);
}

void Window::SetPaused(bool paused) {
  // Minimising and going to the background may both report the same pause; onPause hears of each
  // change once.
  if (paused == paused_) return;
  paused_ = paused;
  if (onPause) onPause(paused);
}

Window::Events Window::PollEvents(int64_t frame, engine::InputRecorder* recorder) {
  using engine::Input;
  Events asked;
  // Drags within one poll are merged: only the last position is recorded. Presses and releases
  // flush it first, so the recording keeps their order: three moves and a release become one Hold
  // at the third position, then the Release.
  bool holdPending = false;
  float holdX = 0, holdY = 0;
  auto flushHold = [&] {
    if (holdPending && recorder) recorder->Hold(frame, holdX, holdY);
    holdPending = false;
  };
  // Lowered before the events are read: after a switch sets it to 30, the next 29 polls still
  // ignore window places and the 30th takes them again.
  if (settle_ > 0) --settle_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine::Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          // One resize may send both events; handling the second again changes nothing.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateSize();
            NoteWindowed();
            asked.redraw = true;
            break;
          case SDL_WINDOWEVENT_MOVED:
            NoteWindowed();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            asked.redraw = true;  // what the window showed may be gone
            break;
          // Leaving the app is minimising the window (or the system's
          // background events below); a focus change is not, or every
          // alt-tab would count as a return to the app.
          case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            asked.redraw = true;  // what the window showed may be gone
            SetPaused(false);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            engine::Application::Quit();
            break;
          default:
            break;
        }
        break;
      // The target textures still exist, but what had been drawn into them is gone.
      case SDL_RENDER_TARGETS_RESET:
        asked.redraw = true;  // the kept picture is lost
        asked.pictureLost = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        // Pace reads background_ and then goes by the clock. Unlike minimising, this case also
        // pauses the audio directly.
        background_ = true;
        engine::Audio::SetPaused(true);
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        engine::Audio::SetPaused(false);
        SetPaused(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT) {
          Input::SecondaryPress(static_cast<float>(e.button.x) * pointScaleX_,
                                static_cast<float>(e.button.y) * pointScaleY_);
          break;
        }
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // Finger and mouse share one pointer; whichever is down first keeps it until it is let go.
        if (fingerDown_) break;
        {
          float x = static_cast<float>(e.button.x) * pointScaleX_;
          float y = static_cast<float>(e.button.y) * pointScaleY_;
          flushHold();
          mouseDown_ = true;
          Input::PointerDown(x, y);
          if (recorder) recorder->Press(frame, x, y);
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
        {
          float x = static_cast<float>(e.motion.x) * pointScaleX_;
          float y = static_cast<float>(e.motion.y) * pointScaleY_;
          Input::PointerMove(x, y);
          // Every move reaches the input, for hovering, but only a move with the button held
          // counts as a drag to record.
          if (mouseDown_) {
            holdPending = true;
            holdX = x;
            holdY = y;
          }
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // A release whose press was ignored, because a finger was down, is ignored too.
        if (!mouseDown_) break;
        {
          float x = static_cast<float>(e.button.x) * pointScaleX_;
          float y = static_cast<float>(e.button.y) * pointScaleY_;
          flushHold();
          mouseDown_ = false;
          Input::PointerUp(x, y);
          if (recorder) recorder->Release(frame, x, y);
        }
        break;
      case SDL_FINGERDOWN:
        if (fingerDown_ || mouseDown_) break;  // only the first finger is the pointer
        {
          // Finger positions run from 0 to 1 across the window, so they are scaled by the pixel
          // size and not by the point scale: 0.5 of 1080 is 540.
          float x = e.tfinger.x * static_cast<float>(pixelW_);
          float y = e.tfinger.y * static_cast<float>(pixelH_);
          flushHold();
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
          Input::PointerDown(x, y);
          if (recorder) recorder->Press(frame, x, y);
        }
        break;
      case SDL_FINGERMOTION:
        if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
        holdX = e.tfinger.x * static_cast<float>(pixelW_);
        holdY = e.tfinger.y * static_cast<float>(pixelH_);
        holdPending = true;
        Input::PointerMove(holdX, holdY);
        break;
      case SDL_FINGERUP:
        if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
        {
          float x = e.tfinger.x * static_cast<float>(pixelW_);
          float y = e.tfinger.y * static_cast<float>(pixelH_);
          flushHold();
          fingerDown_ = false;
          Input::PointerUp(x, y);
          if (recorder) recorder->Release(frame, x, y);
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // Here SDL gives a device index, while the removal, button and axis events give the
        // instance id that pads_ is keyed by.
        OpenPad(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        OnPadButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, frame,
                    recorder);
        break;
      case SDL_CONTROLLERAXISMOTION:
        OnPadAxis(e.caxis.which, e.caxis.axis, e.caxis.value, frame, recorder);
        break;
      case SDL_KEYDOWN: {
        // Handled here, so F11 reaches neither the game nor the recording; ignoring repeats keeps
        // a held key from switching back and forth.
        if (e.key.keysym.sym == SDLK_F11) {
          if (!e.key.repeat && SetFullscreen(!fullscreen())) asked.redraw = true;
          break;
        }
        engine::Key k;
        if (e.key.repeat || !KeyOf(e.key.keysym.sym, &k)) break;
        Input::KeyDown(k);
        // Escape and Back are recorded as the same step, so a recording does not tell them apart.
        if (recorder && (k == engine::Key::Escape || k == engine::Key::Back))
          recorder->Back(frame);
        else if (recorder)
          recorder->KeyPress(frame, engine::KeyName(k));
        break;
      }
      case SDL_KEYUP: {
        engine::Key k;
        if (KeyOf(e.key.keysym.sym, &k)) Input::KeyUp(k);
        break;
      }
      case SDL_TEXTINPUT:
        Input::TextTyped(e.text.text);
        if (recorder) recorder->Type(frame, e.text.text);
        break;
      default:
        break;
    }
  }
  // A drag still going on when the queue runs empty is recorded under this frame.
  flushHold();
  if (placeDue_ > 0 && KeepOnScreen()) asked.redraw = true;
  return asked;
}

void Window::Pace(bool drawn) {
  if (headless_ || !pacing_) return;
  Uint32 flags = SDL_GetWindowFlags(window_);
  bool hidden = background_ || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  // Vsync makes a frame wait only when it is presented to a visible window; an undrawn or hidden
  // frame must be timed by the clock or the loop would spin. The zero makes the clock start afresh
  // when next needed.
  if (vsync_ && !hidden && drawn) {
    nextFrameAt_ = 0;
    return;
  }
  // Clock pacing: 60 frames a second, catching up after a short stall only;
  // one sleep to the next frame's deadline.
  const Uint64 freq = SDL_GetPerformanceFrequency(), period = freq / 60;
  Uint64 now = SDL_GetPerformanceCounter();
  // Up to four periods late (about 67 ms), the old deadline stands and frames run without sleeping
  // until they catch up; beyond that the lost time is dropped.
  if (nextFrameAt_ == 0 || now > nextFrameAt_ + period * 4) nextFrameAt_ = now;
  nextFrameAt_ += period;
  if (now < nextFrameAt_) {
    // Rounded down to whole milliseconds, so it may wake slightly early: 10.6 ms left sleeps 10.
    // The error does not add up, as each deadline is counted from the one before.
    Uint64 ms = (nextFrameAt_ - now) * 1000 / freq;
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  }
}

bool Window::SaveShown(const std::string& path) {
  if (!renderer_) return false;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, pixelW_, pixelH_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  std::string why;
  bool ok =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  // Fetched at once, before other SDL calls can replace the message.
  if (!ok) why = SDL_GetError();
  if (ok) {
    // opened without blocking, a regular file only; every byte checked
    std::FILE* f = engine::platform::OpenForWriting(path, false, &why);
    // SDL_FALSE leaves the FILE open when rw is closed, so that CloseWritten can close it and
    // report a failure of that last step.
    SDL_RWops* rw = f ? SDL_RWFromFP(f, SDL_FALSE) : nullptr;
    if (f && !rw) why = SDL_GetError();
    ok = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
    if (rw && !ok) why = SDL_GetError();
    if (rw) SDL_RWclose(rw);
    // The close gives its reason only when all went well before, so the first failure's message is
    // kept.
    if (f && !engine::platform::CloseWritten(f, ok ? &why : nullptr)) ok = false;
  }
  if (!ok) {
    engine::Debug::Warning("Screenshot failed: " + path + " (" + why + ")");
    // Set again because the calls since may have changed SDL's error; passed through "%s" since a
    // path or message may hold a percent sign.
    SDL_SetError("%s", why.c_str());  // for the caller's message
  }
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace platform
