// Window events into the engine, one kind at a time: the mouse and the first
// finger as the pointer, the back keys and other keys, pausing in the
// background but not on a focus change, quitting, and the recorder writing
// what was played so that it plays back the same.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/WindowEvents.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/InputScript.h"

using namespace engine;
using namespace testing_window;

namespace {

// Sends small batches of SDL events through pw.Poll, which takes a number for the frame, the
// events and, in the last test, a recorder. The results are read from Input and Application, whose
// state is static and shared by the tests, and from the probe in pw. A press or release shows only
// in the poll that brought it, while a held button carries over, so the order of the polls
// matters. The last test also reads the recorder's text back and feeds it to Input through
// InputScript.
class PresentEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body; TearDown still runs.
    ASSERT_TRUE(pw.presenter.ok());
    Input::Reset();
    Application::ClearQuit();
  }
  void TearDown() override {
    Input::Reset();
    Application::ClearQuit();
  }
  // Built anew for each test, before SetUp runs, so no window or pointer state in it carries over.
  PresenterWorld pw;
};

TEST_F(PresentEventsTest, TheLeftMouseButtonIsThePointerNotATouchsMouseOrTheRightButton) {
  // SDL also reports a touch as a mouse event marked SDL_TOUCH_MOUSEID; counting it beside the
  // finger event would press twice for one touch.
  pw.Poll(1, {MouseEvent(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_TOUCH_MOUSEID),
              MouseEvent(SDL_MOUSEBUTTONDOWN, 31, 41, 0, SDL_BUTTON_RIGHT)});
  EXPECT_FALSE(Input::GetMouseButtonDown()) << "a touch's mouse and the right button";
  pw.Poll(2, {MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 20)});
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::mouseX(), 10);
  EXPECT_EQ(Input::mouseY(), 20);
  pw.Poll(3, {MouseEvent(SDL_MOUSEMOTION, 15, 20), MouseEvent(SDL_MOUSEMOTION, 18, 22)});
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_FALSE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::mouseX(), 18);
  pw.Poll(4, {MouseEvent(SDL_MOUSEBUTTONUP, 18, 22)});
  EXPECT_TRUE(Input::GetMouseButtonUp());
}

TEST_F(PresentEventsTest, TheFirstFingerIsThePointerInDrawablePixelsASecondIsNot) {
  // Finger positions are fractions of the window: 0.5 and 0.5 become pixel 100, 50, so the
  // drawable is 200 x 100. Had finger 8 taken over, the pointer would be near 180, 90.
  pw.Poll(1,
          {FingerEvent(SDL_FINGERDOWN, 7, 0.5f, 0.5f), FingerEvent(SDL_FINGERDOWN, 8, 0.9f, 0.9f)});
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::mouseX(), 100);
  EXPECT_EQ(Input::mouseY(), 50);
  // Finger 8 lifts before finger 7 moves, so the move to 0.25 * 200 = 50 also shows that the
  // pointer is still held.
  pw.Poll(
      2, {FingerEvent(SDL_FINGERUP, 8, 0.9f, 0.9f), FingerEvent(SDL_FINGERMOTION, 7, 0.25f, 0.5f)});
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_FALSE(Input::GetMouseButtonUp()) << "the second finger's release";
  EXPECT_EQ(Input::mouseX(), 50);
  pw.Poll(3, {FingerEvent(SDL_FINGERUP, 7, 0.25f, 0.5f)});
  EXPECT_TRUE(Input::GetMouseButtonUp());
}

TEST_F(PresentEventsTest, EscapeAndTheAndroidBackKeyAreBackAndARepeatPressesNothing) {
  pw.Poll(1, {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)});
  EXPECT_TRUE(Input::backPressed());
  // Space shares the poll with the repeat, to show that only the repeat is dropped.
  pw.Poll(2, {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true), KeyEvent(SDL_KEYDOWN, SDLK_SPACE)});
  EXPECT_FALSE(Input::backPressed()) << "a key repeat";
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  pw.Poll(3, {KeyEvent(SDL_KEYUP, SDLK_ESCAPE), KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK)});
  EXPECT_TRUE(Input::GetKeyDown(Key::Back));
  EXPECT_TRUE(Input::backPressed());
}

TEST_F(PresentEventsTest, TheBackgroundPausesTheWorldOnceEachWayAFocusChangeDoesNot) {
  pw.Poll(1, {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), AppEvent(SDL_APP_WILLENTERBACKGROUND)});
  pw.Poll(2, {AppEvent(SDL_APP_DIDENTERFOREGROUND), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
  // The whole list is compared, so a pause from the focus events or a repeated call would fail.
  EXPECT_EQ(pw.probe->calls, (std::vector<bool>{true, false}));
}

TEST_F(PresentEventsTest, ClosingTheWindowQuits) {
  EXPECT_FALSE(Application::quitRequested());
  pw.Poll(1, {AppEvent(SDL_QUIT)});
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(PresentEventsTest, TheRecordingHoldsWhatWasPlayedAndPlaysBackTheSame) {
  // The process id keeps test processes running at the same time from writing to one file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("pelmora_rec_" + std::to_string(::getpid()) + ".txt"))
                               .string();
  InputRecorder rec;
  ASSERT_TRUE(rec.Open(path));
  pw.Poll(1,
          {MouseEvent(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_TOUCH_MOUSEID),
           MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 20)},
          &rec);
  // two moves while held: one hold line with the last position
  pw.Poll(2, {MouseEvent(SDL_MOUSEMOTION, 15, 20), MouseEvent(SDL_MOUSEMOTION, 18, 22)}, &rec);
  // Two events in one poll give two lines with the same frame number, 3.
  pw.Poll(3, {MouseEvent(SDL_MOUSEBUTTONUP, 18, 22), KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}, &rec);
  pw.Poll(4, {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true), KeyEvent(SDL_KEYDOWN, SDLK_SPACE)}, &rec);
  // Both back keys are written as "back", and the release of Escape leaves no line.
  pw.Poll(5, {KeyEvent(SDL_KEYUP, SDLK_ESCAPE), KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK)}, &rec);
  pw.Poll(6, {FingerEvent(SDL_FINGERDOWN, 7, 0.5f, 0.5f)}, &rec);
  pw.Poll(7, {FingerEvent(SDL_FINGERMOTION, 7, 0.25f, 0.5f)}, &rec);
  pw.Poll(8, {FingerEvent(SDL_FINGERUP, 7, 0.25f, 0.5f)}, &rec);
  rec.Close();
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  // The text is already in ss, and removing the file now cleans up even if a later ASSERT returns
  // early.
  std::filesystem::remove(path);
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

  // Clears what the live events left, so the checks below see only what the script applies.
  Input::Reset();
  std::string err;
  auto script = InputScript::Parse(ss.str(), &err);
  ASSERT_TRUE(script) << err;
  Input::BeginFrame();
  script->Apply(6);
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::mouseX(), 100);
  Input::BeginFrame();
  // Frame 4 comes after frame 6 here, and its Space line is still found by number.
  script->Apply(4);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
}

}  // namespace
