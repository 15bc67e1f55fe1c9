// Window events into the engine: mouse and first finger as the pointer, the
// back keys, quitting, pausing on focus loss and in the background, and the
// recorder writing what was played.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/World.h"
#include "platform/SdlPresenter.h"

using namespace engine;

namespace {

class PauseProbe : public ComponentOf<PauseProbe> {
 public:
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

void Push(SDL_Event e) {
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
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

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.repeat = repeat;
  return e;
}

TEST(PresentEventsTest, PointerKeysPauseQuitAndTheRecording) {
  platform::SdlPresenter p(true, 200, 100);
  ASSERT_TRUE(p.ok());
  World w;
  auto* probe = w.CreateObject("probe")->AddComponent<PauseProbe>();
  p.SetWorld(&w);
  w.Step(1.0f / 60);
  std::string path = (std::filesystem::temp_directory_path() /
                      ("pelmora_rec_" + std::to_string(::getpid()) + ".txt"))
                         .string();
  InputRecorder rec;
  ASSERT_TRUE(rec.Open(path));
  Input::Reset();
  Application::ClearQuit();

  // frame 1: a mouse press; a press synthesised from a touch and a right
  // click are ignored
  Input::BeginFrame();
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_TOUCH_MOUSEID));
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 31, 41, 0, SDL_BUTTON_RIGHT));
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  p.PollEvents(1, &rec);
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::mouseX(), 10);
  EXPECT_EQ(Input::mouseY(), 20);

  // frame 2: two moves while held: one hold line with the last position
  Input::BeginFrame();
  Push(Mouse(SDL_MOUSEMOTION, 15, 20));
  Push(Mouse(SDL_MOUSEMOTION, 18, 22));
  p.PollEvents(2, &rec);
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_FALSE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::mouseX(), 18);

  // frame 3: released; a key repeat does not press again
  Input::BeginFrame();
  Push(Mouse(SDL_MOUSEBUTTONUP, 18, 22));
  Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  p.PollEvents(3, &rec);
  EXPECT_TRUE(Input::GetMouseButtonUp());
  EXPECT_TRUE(Input::backPressed());
  Input::BeginFrame();
  Push(Key(SDL_KEYDOWN, SDLK_ESCAPE, true));
  Push(Key(SDL_KEYDOWN, SDLK_SPACE));
  p.PollEvents(4, &rec);
  EXPECT_FALSE(Input::backPressed());
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  Push(Key(SDL_KEYUP, SDLK_ESCAPE));
  Push(Key(SDL_KEYDOWN, SDLK_AC_BACK));  // the Android back key
  Input::BeginFrame();
  p.PollEvents(5, &rec);
  EXPECT_TRUE(Input::GetKeyDown(Key::Back));
  EXPECT_TRUE(Input::backPressed());

  // frames 6-7: the first finger is the pointer (in drawable pixels), a
  // second finger is not
  Input::BeginFrame();
  Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  p.PollEvents(6, &rec);
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::mouseX(), 100);
  EXPECT_EQ(Input::mouseY(), 50);
  Input::BeginFrame();
  Push(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  Push(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  p.PollEvents(7, &rec);
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_FALSE(Input::GetMouseButtonUp());
  EXPECT_EQ(Input::mouseX(), 50);
  Input::BeginFrame();
  Push(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  p.PollEvents(8, &rec);
  EXPECT_TRUE(Input::GetMouseButtonUp());

  // focus and background pause the world once each way
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  Push(bg);
  p.PollEvents(9, nullptr);
  bg.type = SDL_APP_DIDENTERFOREGROUND;
  Push(bg);
  p.PollEvents(10, nullptr);
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));

  // closing the window quits
  EXPECT_FALSE(Application::quitRequested());
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  p.PollEvents(11, nullptr);
  EXPECT_TRUE(Application::quitRequested());
  Application::ClearQuit();

  rec.Close();
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(),
            "# Pelmora input recording\n"
            "1 press 10 20\n"
            "2 hold 18 22\n"
            "3 release 18 22\n"
            "3 back\n"
            "4 key Space\n"  // other keys are recorded by name
            "5 back\n"
            "6 press 100 50\n"
            "7 hold 50 50\n"
            "8 release 50 50\n");
  std::filesystem::remove(path);
  Input::Reset();

  // the recording plays back as the same presses
  std::string err;
  auto script = InputScript::Parse(ss.str(), &err);
  ASSERT_TRUE(script) << err;
  Input::BeginFrame();
  script->Apply(6);
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::mouseX(), 100);
  Input::BeginFrame();
  script->Apply(4);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  Input::Reset();
}

}  // namespace
