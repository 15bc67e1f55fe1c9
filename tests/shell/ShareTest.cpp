// Sharing: the share texts, the intents handed to the host activity, the ad
// controller's share flag and the desktop chooser panel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "match/GameController.h"
#include "shell/AdController.h"
#include "shell/AdTestDouble.h"
#include "shell/Intent.h"
#include "shell/NativeShare.h"
#include "shell/ShellSettings.h"

using namespace engine;
using shell::Intent;

namespace {

// Kept outside the fixture so that RecordingHost, which is handed over to HostActivity, can write
// here and the tests can read. It lives through the whole run, so SetUp has to empty it.
std::vector<Intent>& Started() {
  static std::vector<Intent> v;
  return v;
}
std::vector<std::string>& Opened() {
  static std::vector<std::string> v;
  return v;
}

// Stands in for the desktop host, so no panel opens and the intent can be examined. It stores a
// copy, which stays readable after the share call has returned.
class RecordingHost : public shell::HostActivity {
 public:
  void startActivity(const Intent& i) override { Started().push_back(i); }
};

// Notes every pause (true) and resume (false) in the order they arrive.
class PauseProbe : public ComponentOf<PauseProbe> {
 public:
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// Has an ad controller with a loaded interstitial, a share component and a pause recorder in one
// world. No host is set here: a test that wants to read the intents installs a RecordingHost, and
// the others get the desktop host.
class ShareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 900);
    Input::Reset();
    Started().clear();
    Opened().clear();
    // Links are written to a list, so no browser starts during the tests.
    Application::SetUrlOpener([](const std::string& url) { Opened().push_back(url); });
    auto p = std::make_unique<ads::ScriptedAdProvider>();
    sdk = p.get();
    ads::SetProvider(std::move(p));
    probe = world.CreateObject("probe")->AddComponent<PauseProbe>();
    ad = world.CreateObject("AdController")->AddComponent<AdController>();
    share = world.CreateObject("Share")->AddComponent<NativeShare>();
    // A value the component must replace when it starts in the first frame;
    // TheShareTextsAreSetWhenTheComponentStarts relies on that.
    share->shareText = "set in the scene";
    Frames(1);
    sdk->lastInterstitial()->RaiseLoaded();
    Frames(1);
    // Drops the calls made while setting up, so the counts in a test start from zero.
    sdk->calls.clear();
  }
  void TearDown() override {
    shell::HostActivity::SetCurrent(nullptr);
    Application::SetUrlOpener(nullptr);
    // The world is a member and outlives TearDown, so the controller is destroyed by hand while
    // its ad provider is still there.
    world.DestroyImmediate(ad->gameObject());
    ads::SetProvider(nullptr);
    Input::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      world.Step(1.0f / 60);
    }
  }
  // Press and release go into separate frames, as a button needs both to click. If the name is not
  // found, the ASSERT leaves only this helper and the test carries on with a recorded failure.
  void Tap(const std::string& name) {
    auto at = InputScript::UICentre(name);
    ASSERT_TRUE(at) << name;
    Input::BeginFrame();
    Input::PointerDown(at->x, at->y);
    world.Step(1.0f / 60);
    Input::BeginFrame();
    Input::PointerUp(at->x, at->y);
    world.Step(1.0f / 60);
  }
  // The store link the tests expect, built from the prefix and the application's identifier, so it
  // follows a change to either.
  static std::string Link() {
    return std::string(shell::settings::kStoreDetailsPrefix) + Application::identifier();
  }

  World world;
  ads::ScriptedAdProvider* sdk = nullptr;
  PauseProbe* probe = nullptr;
  AdController* ad = nullptr;
  NativeShare* share = nullptr;
};

TEST_F(ShareTest, TheShareTextsAreSetWhenTheComponentStarts) {
  const std::string product = Application::productName();
  EXPECT_EQ(share->subject, product);
  EXPECT_EQ(share->shareText, "Play with me with new free game " + product);
  EXPECT_EQ(share->Sharelink, Link());
  EXPECT_EQ(share->gameLink, "Download the game on play store at  " + Link());
  EXPECT_EQ(Link().rfind("https://", 0), 0u);
}

// Both share buttons hand the same chooser to the host.
TEST_F(ShareTest, TheShareWithChooserSendsTheInvitationAndTheLink) {
  shell::HostActivity::SetCurrent(std::make_unique<RecordingHost>());
  auto* play = world.CreateObject("GameController")->AddComponent<GameController>();
  // No frame runs in this test after the GameController is added, so its texts are filled in here
  // by the same function, given its own fields.
  NativeShare::MakeTexts(play->subject, play->shareText, play->Sharelink, play->gameLink);
  const std::vector<std::pair<const char*, std::function<void()>>> buttons = {
      {"NativeShare", [&] { share->onShareTouched(); }},
      {"GameController", [&] { play->onShareTouched(); }},
  };
  const std::string product = Application::productName();
  for (const auto& [name, press] : buttons) {
    Started().clear();
    // Clears what the previous button left, so the onShareTouch check at the end of the loop is
    // about this press.
    ad->ResetBool();
    press();
    ASSERT_EQ(Started().size(), 1u) << name;
    // The host receives one intent, the chooser, and the message itself is the target inside it.
    // The title belongs to the chooser, the subject and text to the target.
    const Intent& chooser = Started()[0];
    EXPECT_EQ(chooser.getAction(), Intent::ACTION_CHOOSER) << name;
    EXPECT_EQ(chooser.getStringExtra(Intent::EXTRA_TITLE), "Share Via") << name;
    ASSERT_TRUE(chooser.target()) << name;
    const Intent& send = *chooser.target();
    EXPECT_EQ(send.getAction(), Intent::ACTION_SEND) << name;
    EXPECT_EQ(send.getType(), "text/plain") << name;
    EXPECT_EQ(send.getStringExtra(Intent::EXTRA_SUBJECT), product) << name;
    EXPECT_EQ(send.getStringExtra(Intent::EXTRA_TEXT),
              "Play with me with new free game " + product +
                  "Download the game on play store at  " + Link())
        << name;
    EXPECT_TRUE(ad->onShareTouch) << name;
  }
  world.DestroyImmediate(play->gameObject());
}

TEST_F(ShareTest, ThePlainShareSendsTheLinkAloneWithoutAChooser) {
  shell::HostActivity::SetCurrent(std::make_unique<RecordingHost>());
  LogCapture log;
  struct Case {
    const char* name;
    std::function<void()> press;
    std::string subject;
  };
  const Case cases[] = {
      {"Generalshare", [&] { share->Generalshare("Pelmora!"); }, "Pelmora!"},
      {"ShareScreenshotWithText", [&] { share->ShareScreenshotWithText(); }, ""},
  };
  for (const auto& c : cases) {
    Started().clear();
    c.press();
    ASSERT_EQ(Started().size(), 1u) << c.name;
    const Intent& send = Started()[0];
    EXPECT_FALSE(send.target()) << c.name;
    EXPECT_EQ(send.getAction(), Intent::ACTION_SEND) << c.name;
    EXPECT_EQ(send.getType(), "text/plain") << c.name;
    // An absent extra and an empty one could look alike when read as a string. The second case
    // sends an empty subject, so its presence is checked separately.
    EXPECT_TRUE(send.hasExtra(Intent::EXTRA_SUBJECT)) << c.name;
    EXPECT_EQ(send.getStringExtra(Intent::EXTRA_SUBJECT), c.subject) << c.name;
    EXPECT_EQ(send.getStringExtra(Intent::EXTRA_TEXT), Link()) << c.name;
    // Only the share with a chooser marks the trip as the game's own; the plain one leaves the
    // flag down.
    EXPECT_FALSE(ad->onShareTouch) << c.name;
  }
  // Two shares were made, but only ShareScreenshotWithText writes this line.
  EXPECT_EQ(log.Count("ShareScreenshotWithText"), 1);
}

TEST_F(ShareTest, ComingBackFromTheShareSheetShowsNoInterstitial) {
  shell::HostActivity::SetCurrent(std::make_unique<RecordingHost>());
  LogCapture log;
  share->onShareTouched();
  // The pause and resume stand for the player leaving for the share sheet and coming back. The
  // interstitial is loaded, so the flag set by the share is what holds it back.
  world.SetApplicationPaused(true);
  world.SetApplicationPaused(false);
  EXPECT_EQ(sdk->count("ShowInterstitial"), 0);
  EXPECT_TRUE(log.Contains("GameResumed in if returns"));
  // At 60 frames a second, 180 frames are the three seconds after which the flag clears; one more
  // allows for rounding in the summed steps.
  Frames(181);
  EXPECT_FALSE(ad->onShareTouch);
}

TEST_F(ShareTest, TheDesktopChooserCopiesOpensOrCloses) {
  LogCapture log;
  share->onShareTouched();
  // The two texts are joined with nothing between them, so the link sentence follows the product
  // name directly.
  const std::string text = share->shareText + share->gameLink;
  EXPECT_TRUE(log.Contains("Share: chooser \"Share Via\", type \"text/plain\", subject \"" +
                           share->subject + "\", text \"" + text + "\""));
  struct Case {
    const char* button;
    std::vector<std::string> opened;
    bool copied;
  };
  const Case cases[] = {
      {"ShareCopyLink", {}, true},
      {"ShareOpenStore", {Link()}, false},
      {"ShareClose", {}, false},
  };
  // The share at the top of the test has already opened the panel for the first case. The later
  // cases open their own, because each button closes it.
  bool first = true;
  for (const auto& c : cases) {
    if (!first) share->onShareTouched();
    first = false;
    Opened().clear();
    // Emptied after the panel was asked for, so what remains is the report from closing it: a
    // single resume.
    probe->calls.clear();
    Frames(1);
    ASSERT_TRUE(world.FindObject("ShareChooser")) << c.button;
    // The panel stops game time while it is up, yet its buttons must still answer the tap that
    // follows.
    EXPECT_EQ(world.timeScale, 0) << c.button;
    Tap(c.button);
    EXPECT_EQ(probe->calls, (std::vector<bool>{false})) << c.button;
    EXPECT_EQ(world.timeScale, 1) << c.button;
    // The panel is looked for only after one more frame, which gives its removal time to take
    // effect.
    Frames(1);
    EXPECT_FALSE(world.FindObject("ShareChooser")) << c.button;
    EXPECT_EQ(Opened(), c.opened) << c.button;
    EXPECT_EQ(static_cast<bool>(world.FindObject("ShareNote")), c.copied) << c.button;
    // the store page says it opened
    EXPECT_EQ(static_cast<bool>(world.FindObject("LinkNote")), !c.opened.empty()) << c.button;
    if (c.copied) {
      EXPECT_EQ(shell::DesktopHostActivity::lastCopied(), text);
    }
    // Two seconds at 60 frames a second, by which time the note must have gone. This also keeps it
    // out of the next case's checks.
    Frames(120);
    EXPECT_FALSE(world.FindObject("ShareNote")) << c.button;
  }
  EXPECT_EQ(sdk->count("ShowInterstitial"), 0);  // the returns were our own
}

TEST_F(ShareTest, ThePlainDesktopShareCopiesTheLinkAndSaysSo) {
  LogCapture log;
  share->Generalshare("");
  EXPECT_TRUE(log.Contains("Share: chooser none, type \"text/plain\", subject \"\", text \"" +
                           Link() + "\""));
  EXPECT_EQ(shell::DesktopHostActivity::lastCopied(), Link());
  Frames(1);
  EXPECT_TRUE(world.FindObject("ShareNote"));
  EXPECT_TRUE(probe->calls.empty());  // a note does not pause the game
}

}  // namespace
