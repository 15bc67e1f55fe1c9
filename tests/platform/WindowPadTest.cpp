// Gamepads through SDL's game-controller API, with SDL's virtual joystick as
// the pad: each button plays the key the keyboard would, the left stick
// pushes the arrows, and pads plugged in or pulled out while the game runs
// are taken up and let go.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "platform/Window.h"

using engine::Input;
using engine::Key;

namespace {

class WindowPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // a headless window does not read pads itself: the subsystem is ours
    // here; the off-screen window never has the focus a pad's events need
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    window_.emplace(true, 64, 64);
    ASSERT_TRUE(window_->ok());
    Input::Reset();
  }
  void TearDown() override {
    if (stick_) SDL_JoystickClose(stick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Input::Reset();
  }
  // Plugs a pad in (as a player would while the game runs).
  void PlugIn() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index_, 0) << SDL_GetError();
    stick_ = SDL_JoystickOpen(index_);  // the pad's own side: its buttons are set through it
    ASSERT_NE(stick_, nullptr);
  }
  void PullOut() {
    SDL_JoystickClose(stick_);
    stick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
  // One frame's events.
  void Poll(engine::InputRecorder* recorder = nullptr) {
    Input::BeginFrame();
    window_->PollEvents(++frame_, recorder);
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0);
    Poll();
  }
  void Stick(SDL_GameControllerAxis axis, int value) {
    SDL_JoystickSetVirtualAxis(stick_, axis, static_cast<Sint16>(value));
    Poll();
  }

  std::optional<platform::Window> window_;
  int index_ = -1;
  SDL_Joystick* stick_ = nullptr;
  int64_t frame_ = 0;
};

TEST_F(WindowPadTest, EachButtonPlaysTheKeyTheKeyboardWould) {
  engine::LogCapture log;
  PlugIn();
  Poll();
  EXPECT_TRUE(log.ContainsPrefix("Gamepad connected: "));
  struct Case {
    SDL_GameControllerButton button;
    std::optional<Key> key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, Key::Enter},  // picks a jewel, presses the focused button
      {SDL_CONTROLLER_BUTTON_B, Key::Back},   // the back path
      {SDL_CONTROLLER_BUTTON_START, Key::Pause},      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right}, {SDL_CONTROLLER_BUTTON_X, std::nullopt},
      {SDL_CONTROLLER_BUTTON_GUIDE, std::nullopt},
  };
  for (const auto& c : cases) {
    Button(c.button, true);
    int down = 0;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
      down += Input::GetKeyDown(static_cast<Key>(k)) ? 1 : 0;
    if (c.key) {
      EXPECT_TRUE(Input::GetKeyDown(*c.key)) << SDL_GameControllerGetStringForButton(c.button);
      EXPECT_EQ(down, 1) << SDL_GameControllerGetStringForButton(c.button);
    } else {
      EXPECT_EQ(down, 0) << SDL_GameControllerGetStringForButton(c.button) << " plays no key";
    }
    Button(c.button, false);
    if (c.key) {
      EXPECT_FALSE(Input::GetKey(*c.key)) << "let go";
    }
  }
}

TEST_F(WindowPadTest, TheLeftStickPushesOneArrowAtATimeAndRestingNearTheEdgeDoesNotFlicker) {
  PlugIn();
  Poll();
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_TRUE(Input::GetKeyDown(Key::Right));
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // eased back a little: still pushed, no new press
  EXPECT_FALSE(Input::GetKeyDown(Key::Right));
  EXPECT_TRUE(Input::GetKey(Key::Right));
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  EXPECT_FALSE(Input::GetKeyDown(Key::Right));
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 2000);  // let go
  EXPECT_FALSE(Input::GetKey(Key::Right));
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);  // pushed again: a second step
  EXPECT_TRUE(Input::GetKeyDown(Key::Right));
  Stick(SDL_CONTROLLER_AXIS_LEFTX, -30000);  // straight across: right let go, left pressed
  EXPECT_FALSE(Input::GetKey(Key::Right));
  EXPECT_TRUE(Input::GetKeyDown(Key::Left));
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);  // the stick's y grows downwards
  EXPECT_TRUE(Input::GetKeyDown(Key::Down));
  Stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Stick(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  EXPECT_TRUE(Input::GetKeyDown(Key::Up));
  Stick(SDL_CONTROLLER_AXIS_RIGHTX, 30000);  // the right stick plays nothing
  EXPECT_FALSE(Input::GetKeyDown(Key::Right));
}

TEST_F(WindowPadTest, APadPluggedInLaterPlaysAndOnePulledOutLetsGoOfWhatItHeld) {
  engine::LogCapture log;
  Poll();  // the game runs without a pad
  PlugIn();
  Poll();
  EXPECT_TRUE(log.ContainsPrefix("Gamepad connected: "));
  Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  EXPECT_TRUE(Input::GetKey(Key::Down));
  PullOut();
  Poll();
  EXPECT_TRUE(log.Contains("Gamepad disconnected"));
  EXPECT_FALSE(Input::GetKey(Key::Down)) << "a pulled-out pad holds nothing down";
  PlugIn();  // and back again
  Poll();
  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
}

TEST_F(WindowPadTest, TheRecorderWritesPadPressesThatReplayAsTheSameKeys) {
  const std::string path = ::testing::TempDir() + "pelmora-pad-record.input";
  {
    engine::InputRecorder recorder;
    ASSERT_TRUE(recorder.Open(path));
    PlugIn();
    Poll(&recorder);
    SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_A, 1);
    Poll(&recorder);
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    Poll(&recorder);
  }
  std::string error;
  auto script = engine::InputScript::Load(path, &error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->events().size(), 2u);
  EXPECT_EQ(script->events()[0].target, "A");
  EXPECT_EQ(script->events()[1].target, "Left");
  Input::Reset();
  Input::BeginFrame();
  script->Apply(script->events()[0].frame);
  EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
  Input::BeginFrame();
  script->Apply(script->events()[1].frame);
  EXPECT_TRUE(Input::GetKeyDown(Key::Left));
  std::remove(path.c_str());
}

}  // namespace
