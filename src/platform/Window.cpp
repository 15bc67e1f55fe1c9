#include "platform/Window.h"

#include <SDL_image.h>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace platform {
namespace {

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
      if (k >= SDLK_0 && k <= SDLK_9) {
        *out = static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
        return true;
      }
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

Window::Window(bool headless, int width, int height) : headless_(headless) {
  if (headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen",
                            SDL_HINT_OVERRIDE);  // over any SDL_VIDEODRIVER
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // the software renderer draws straight into the off-screen framebuffer
    // (no GL behind it), so a screenshot is exactly what was drawn
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a finger comes only as finger events
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Debug::Log(std::string("Video could not start: ") + SDL_GetError());
    return;
  }
  width = width > 0 ? width : 540;
  height = height > 0 ? height : 900;
  window_ = SDL_CreateWindow("Pelmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    engine::Debug::Log(std::string("The window could not open: ") + SDL_GetError());
    return;
  }
  if (!headless) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    engine::Debug::Log(std::string("No renderer: ") + SDL_GetError());
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  vsync_ = !headless && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  if (vsync_) {
    // The world steps 1/60 s a frame: vsync paces only a 60 Hz display.
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate < 59 ||
        mode.refresh_rate > 61) {
      SDL_RenderSetVSync(renderer_, 0);
      vsync_ = false;
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  UpdateSize();
}

Window::~Window() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::UpdateSize() {
  if (!renderer_) return;
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  if (pw <= 0 || ph <= 0) return;
  pixelW_ = pw;
  pixelH_ = ph;
  pointScaleX_ = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1;
  pointScaleY_ = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1;
  if (engine::Screen::width() != pw || engine::Screen::height() != ph)
    engine::Screen::SetSize(pw, ph);
}

void Window::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (onPause) onPause(paused);
}

Window::Events Window::PollEvents(int64_t frame, engine::InputRecorder* recorder) {
  using engine::Input;
  Events asked;
  bool holdPending = false;
  float holdX = 0, holdY = 0;
  auto flushHold = [&] {
    if (holdPending && recorder) recorder->Hold(frame, holdX, holdY);
    holdPending = false;
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine::Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateSize();
            asked.redraw = true;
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
      case SDL_RENDER_TARGETS_RESET:
        asked.redraw = true;  // the kept picture is lost
        asked.pictureLost = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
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
          if (mouseDown_) {
            holdPending = true;
            holdX = x;
            holdY = y;
          }
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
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
      case SDL_KEYDOWN: {
        engine::Key k;
        if (e.key.repeat || !KeyOf(e.key.keysym.sym, &k)) break;
        Input::KeyDown(k);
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
      default:
        break;
    }
  }
  flushHold();
  return asked;
}

void Window::Pace(bool drawn) {
  if (headless_ || !pacing_) return;
  Uint32 flags = SDL_GetWindowFlags(window_);
  bool hidden = background_ || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  if (vsync_ && !hidden && drawn) {
    nextFrameAt_ = 0;
    return;
  }
  // Clock pacing: 60 frames a second, catching up after a short stall only;
  // one sleep to the next frame's deadline.
  const Uint64 freq = SDL_GetPerformanceFrequency(), period = freq / 60;
  Uint64 now = SDL_GetPerformanceCounter();
  if (nextFrameAt_ == 0 || now > nextFrameAt_ + period * 4) nextFrameAt_ = now;
  nextFrameAt_ += period;
  if (now < nextFrameAt_) {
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
  if (!ok) why = SDL_GetError();
  if (ok) {
    // opened without blocking, a regular file only; every byte checked
    std::FILE* f = engine::platform::OpenForWriting(path, false, &why);
    SDL_RWops* rw = f ? SDL_RWFromFP(f, SDL_FALSE) : nullptr;
    if (f && !rw) why = SDL_GetError();
    ok = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
    if (rw && !ok) why = SDL_GetError();
    if (rw) SDL_RWclose(rw);
    if (f && !engine::platform::CloseWritten(f, ok ? &why : nullptr)) ok = false;
  }
  if (!ok) {
    engine::Debug::Log("Screenshot failed: " + path + " (" + why + ")");
    SDL_SetError("%s", why.c_str());  // for the caller's message
  }
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace platform
