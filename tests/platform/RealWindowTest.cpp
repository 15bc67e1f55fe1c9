// The window on a real X display (tests/window/real_window.sh runs these
// under its own Xvfb and window manager; elsewhere they skip): F11 switches to
// the whole screen at the desktop's resolution and back, and the window
// comes back at the size and place it was left at — never off the screen,
// whatever was stored.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../TestDir.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "platform/Window.h"

namespace fs = std::filesystem;
using platform::Window;
using platform::WindowSetup;

namespace {

class RealWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("PELMORA_REAL_WINDOW"))
      GTEST_SKIP() << "needs a real display (tests/window/real_window.sh)";
    dir_ = testutil::FreshTestDir("pelmora-window");
    fs::create_directories(dir_);
    setup_ = WindowSetup::Plain(false, 540, 900);
    setup_.placeFile = (dir_ / "window.txt").string();
    SDL_Rect desk{};
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GetDisplayBounds(0, &desk);
    desk_ = desk;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void TearDown() override {
    window_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  Window& Open() {
    window_ = std::make_unique<Window>(setup_);
    EXPECT_TRUE(window_->ok());
    Settle();
    return *window_;
  }
  void Close() { window_.reset(); }
  // Polls the window's events until `done` holds (the X server and the
  // window manager answer in their own time), at most three seconds.
  template <class F>
  bool PollUntil(F done) {
    for (int i = 0; i < 300; ++i) {
      engine::Input::BeginFrame();
      window_->PollEvents(++frame_, nullptr);
      if (done()) return true;
      SDL_Delay(10);
    }
    return false;
  }
  // Lets the window manager finish placing the window.
  void Settle() {
    for (int i = 0; i < 40; ++i) {
      engine::Input::BeginFrame();
      window_->PollEvents(++frame_, nullptr);
      SDL_Delay(5);
    }
  }
  void PressF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    e.key.windowID = SDL_GetWindowID(window_->window());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  std::string Stored() {
    std::ifstream in(setup_.placeFile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Store(const std::string& text) { std::ofstream(setup_.placeFile) << text; }
  platform::WindowRect Rect() {
    platform::WindowRect r;
    SDL_GetWindowPosition(window_->window(), &r.x, &r.y);
    SDL_GetWindowSize(window_->window(), &r.w, &r.h);
    return r;
  }

  fs::path dir_;
  WindowSetup setup_;
  SDL_Rect desk_{};
  std::unique_ptr<Window> window_;
  int64_t frame_ = 0;
};

TEST_F(RealWindowTest, F11SwitchesToTheWholeScreenAndBackAndTheScreenSizeFollows) {
  Window& w = Open();
  ASSERT_EQ(w.pixelWidth(), 540);
  PressF11();
  ASSERT_TRUE(PollUntil([&] { return w.pixelWidth() == desk_.w && w.pixelHeight() == desk_.h; }))
      << "now " << w.pixelWidth() << "x" << w.pixelHeight();
  EXPECT_TRUE(w.fullscreen());
  EXPECT_EQ(engine::Screen::width(), desk_.w) << "the layout is told of the new size";
  EXPECT_EQ(engine::Screen::height(), desk_.h);
  PressF11();
  ASSERT_TRUE(PollUntil([&] { return w.pixelWidth() == 540 && w.pixelHeight() == 900; }))
      << "now " << w.pixelWidth() << "x" << w.pixelHeight();
  EXPECT_FALSE(w.fullscreen());
  EXPECT_EQ(engine::Screen::width(), 540);
  // closed in fullscreen: it comes back on the whole screen, and out of it at its own size
  PressF11();
  ASSERT_TRUE(PollUntil([&] { return w.pixelWidth() == desk_.w; }));
  Close();
  EXPECT_NE(Stored().find("width 540\nheight 900\nfullscreen 1\n"), std::string::npos) << Stored();
  Window& again = Open();
  EXPECT_TRUE(PollUntil([&] { return again.pixelWidth() == desk_.w; }));
  EXPECT_TRUE(again.fullscreen());
}

TEST_F(RealWindowTest, TheWindowComesBackAtTheSizeAndPlaceItWasLeftAt) {
  Window& w = Open();
  SDL_SetWindowSize(w.window(), 600, 700);  // as a player would drag it
  SDL_SetWindowPosition(w.window(), 120, 90);
  ASSERT_TRUE(PollUntil([&] { return Rect().w == 600 && Rect().h == 700; }));
  Settle();
  const platform::WindowRect left = Rect();
  Close();
  EXPECT_NE(Stored().find("width 600\nheight 700\n"), std::string::npos) << Stored();
  Window& back = Open();
  EXPECT_EQ(back.pixelWidth(), 600);
  EXPECT_EQ(back.pixelHeight(), 700);
  EXPECT_EQ(Rect(), left) << "opened where it was left, not shifted by its frame";
  Close();
  Open();  // and again: run after run it stays put
  EXPECT_EQ(Rect(), left);
}

TEST_F(RealWindowTest, ADamagedOrOffScreenPlaceOpensAWholeWindowOnTheScreen) {
  struct Case {
    const char* what;
    const char* stored;
    int w, h;
    const char* log;  // the line's start
  } cases[] = {
      {"a damaged size", "x 10\ny 10\nwidth -5\nheight 900\nfullscreen 0\n", 540, 900,
       "Window place "},
      {"not a place at all",
       "\x7f"
       "ELF",
       540, 900, "Window place "},
      {"far off the screen", "x 9000\ny 9000\nwidth 600\nheight 700\nfullscreen 0\n", 540, 900,
       "Window place "},
      {"larger than the screen", "x 0\ny 0\nwidth 5000\nheight 5000\nfullscreen 0\n", desk_.w,
       desk_.h, "Window place "},
  };
  for (const auto& c : cases) {
    engine::LogCapture log;
    Store(c.stored);
    Open();
    const platform::WindowRect r = Rect();
    EXPECT_LE(r.w, c.w) << c.what;
    EXPECT_LE(r.h, c.h) << c.what;
    EXPECT_GE(r.w, platform::kWindowMinSide) << c.what;
    EXPECT_GE(r.h, platform::kWindowMinSide) << c.what;
    EXPECT_GE(r.x, desk_.x) << c.what;
    EXPECT_GE(r.y, desk_.y) << c.what;
    EXPECT_LE(r.x + r.w, desk_.x + desk_.w) << c.what;
    EXPECT_LE(r.y + r.h, desk_.y + desk_.h) << c.what;
    EXPECT_TRUE(log.ContainsPrefix(c.log)) << c.what;
    Close();
    EXPECT_NE(Stored().find("fullscreen 0"), std::string::npos) << "written whole again";
  }
}

TEST_F(RealWindowTest, AGivenSizeNeitherReadsNorWritesTheRememberedPlace) {
  const std::string stored = "x 100\ny 100\nwidth 600\nheight 700\nfullscreen 1\n";
  Store(stored);
  setup_.width = 300;
  setup_.height = 500;
  setup_.sizeGiven = true;
  Window& w = Open();
  EXPECT_EQ(w.pixelWidth(), 300);
  EXPECT_EQ(w.pixelHeight(), 500);
  EXPECT_FALSE(w.fullscreen());
  Close();
  EXPECT_EQ(Stored(), stored);
}

}  // namespace
