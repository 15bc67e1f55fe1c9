#pragma once
// What the window tests share: SDL events made and queued as the system
// would send them, a component that notes every pause and return, and a
// headless presenter reporting to a world of its own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "platform/SdlPresenter.h"

namespace testing_window {

// Notes each OnApplicationPause: true when the app is left, false on return.
class PauseProbe : public engine::ComponentOf<PauseProbe> {
 public:
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

inline SDL_Event MouseEvent(Uint32 type, int x, int y, Uint32 which = 0,
                            Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = button;
  }
  return e;
}

inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

inline SDL_Event KeyEvent(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.repeat = repeat;
  return e;
}

inline SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// A system event with nothing more to it (quit, background, foreground).
inline SDL_Event AppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// A headless presenter whose pauses reach `w` (and its probe).
struct PresenterWorld {
  explicit PresenterWorld(int width = 200, int height = 100) : presenter(true, width, height) {
    probe = w.CreateObject("probe")->AddComponent<PauseProbe>();
    presenter.SetWorld(&w);
    w.Step(1.0f / 60);
  }
  // One frame's events, queued and then polled as frame `frame`.
  void Poll(int64_t frame, std::initializer_list<SDL_Event> events,
            engine::InputRecorder* recorder = nullptr) {
    engine::Input::BeginFrame();
    for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    presenter.PollEvents(frame, recorder);
  }
  platform::SdlPresenter presenter;
  engine::World w;
  PauseProbe* probe = nullptr;
};

}  // namespace testing_window
