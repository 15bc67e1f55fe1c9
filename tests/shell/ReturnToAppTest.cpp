// Leaving the app and coming back: minimising the window or the system's
// background events count, a focus change does not; scripts can do the same
// with appPause / appResume and press the named buttons of any screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/WindowEvents.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "platform/SdlPresenter.h"
#include "shell/AdController.h"
#include "shell/AdTestDouble.h"

using namespace engine;
using testing_window::AppEvent;
using testing_window::PauseProbe;
using testing_window::WindowEvent;

namespace {

// A world with a pause recorder and an ad controller whose interstitial is already loaded, so a
// return to the app that counts can show it at once.
struct AdWorld {
  AdWorld() {
    auto p = std::make_unique<ads::ScriptedAdProvider>();
    // The raw pointer is taken before the move, because p is empty afterwards. The provider is set
    // before the AdController is added, so the controller starts with the scripted one.
    sdk = p.get();
    ads::SetProvider(std::move(p));
    probe = w.CreateObject("probe")->AddComponent<PauseProbe>();
    ad = w.CreateObject("AdController")->AddComponent<AdController>();
    // The first step lets the controller start and ask for its interstitial, which
    // lastInterstitial() then returns. The second step runs after the ad has reported itself
    // loaded.
    w.Step(1.0f / 60);
    sdk->lastInterstitial()->RaiseLoaded();
    w.Step(1.0f / 60);
  }
  // The members are destroyed only after this body has run, so w would still hold the controller
  // when the provider goes. Destroying its object first keeps the controller from outliving the
  // provider it uses.
  ~AdWorld() {
    w.DestroyImmediate(ad->gameObject());
    ads::SetProvider(nullptr);
  }
  World w;
  ads::ScriptedAdProvider* sdk = nullptr;
  PauseProbe* probe = nullptr;
  AdController* ad = nullptr;
};

TEST(ReturnToAppTest, MinimiseAndBackgroundCountFocusDoesNot) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> leave, back;
    bool counts;
  };
  const Case cases[] = {
      {"alt-tab",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
       false},
      {"minimise",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED)},
       {WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
       true},
      {"system background",
       {AppEvent(SDL_APP_WILLENTERBACKGROUND)},
       {AppEvent(SDL_APP_DIDENTERFOREGROUND)},
       true},
  };
  for (const auto& c : cases) {
    // A new presenter and a new AdWorld for each case, so the pause calls and ad counts of one
    // cannot reach the next.
    platform::SdlPresenter p(true, 200, 100);
    ASSERT_TRUE(p.ok());
    AdWorld aw;
    p.SetWorld(&aw.w);
    aw.sdk->calls.clear();
    int64_t frame = 10;
    // Leaving and coming back each get a frame of their own: the first events are polled at frame
    // 11, the second at frame 12.
    for (const auto* events : {&c.leave, &c.back}) {
      // The event is copied because SDL_PushEvent takes a non-const pointer and the case is const.
      // It returns 1 only when the event was queued; 0 means filtered out.
      for (SDL_Event e : *events) ASSERT_EQ(SDL_PushEvent(&e), 1);
      Input::BeginFrame();
      p.PollEvents(++frame, nullptr);
      aw.w.Step(1.0f / 60);
    }
    // A trip that counts gives one pause and then one resume. A focus change must give no call at
    // all, not even a matching pair.
    const std::vector<bool> expected =
        c.counts ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(aw.probe->calls, expected) << c.name;
    EXPECT_EQ(aw.sdk->count("ShowInterstitial"), c.counts ? 1 : 0) << c.name;
  }
  Input::Reset();
}

TEST(ReturnToAppTest, ScriptsPauseResumeAndPressNamedButtons) {
  std::string err;
  auto script = InputScript::Parse(
      "3 appPause\n"
      "4 appResume\n"
      "5 press ui OkButton\n"
      "6 release ui OkButton\n"
      "7 press ui NoSuchButton\n",
      &err);
  ASSERT_TRUE(script) << err;

  AdWorld aw;
  auto* canvas = aw.w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* ok = aw.w.CreateObject("OkButton", canvas);
  ok->AddComponent<RectTransform>()->Set(RectTransform::Anchor::BottomRight, {-10, 10}, {80, 40});
  ok->AddComponent<Image>();
  int clicks = 0;
  ok->AddComponent<Button>()->onClick = [&] { ++clicks; };
  LogCapture log;
  Input::Reset();
  aw.sdk->calls.clear();
  // One script line is applied per frame. The press at frame 5 and the release at frame 6 together
  // make the single click, and frame 8 has no line of its own.
  for (int64_t f = 3; f <= 8; ++f) {
    Input::BeginFrame();
    script->Apply(f);
    aw.w.Step(1.0f / 60);
  }
  EXPECT_EQ(aw.probe->calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(aw.sdk->count("ShowInterstitial"), 1);  // back from the phone's home screen
  EXPECT_EQ(clicks, 1);
  // A name that matches no object is not a parse error, as the script cannot know the scene. It is
  // logged when its frame is played, and the run goes on.
  EXPECT_TRUE(log.Contains("Input script: no active UI object 'NoSuchButton' at frame 7"));
  Input::Reset();
}

TEST(ReturnToAppTest, BadScriptLinesAreRefused) {
  // In order: a word after a command that takes none, a missing object name, two names where one
  // is allowed, and a command in the wrong case.
  const char* bad[] = {"3 appPause now\n", "3 press ui\n", "3 press ui A B\n", "3 appresume\n"};
  for (const char* text : bad) {
    std::string err;
    EXPECT_FALSE(InputScript::Parse(text, &err)) << text;
    // With a start position of 0, rfind can match only at the beginning, so 0 means that the
    // message starts with this prefix.
    EXPECT_EQ(err.rfind("line 1: ", 0), 0u) << err;
  }
}

}  // namespace
