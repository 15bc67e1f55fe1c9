// The music and sound switches and the rate prompt of a screen, on the real
// players and the real switch buttons, frame by frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../TestDir.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "progress/PrefKeys.h"
#include "scenes/ShellUi.h"
#include "shell/AudioSwitches.h"
#include "shell/MusicController.h"
#include "shell/OutsideLink.h"
#include "shell/ShellSettings.h"
#include "shell/SoundController.h"
#include "shell/SoundLink.h"
#include "shell/SoundMusicButtonControll.h"

using namespace engine;

namespace {

// The list lives in a function-local static, so it is created on first use and lasts across tests.
// SetUp empties it, otherwise addresses from an earlier test would show up in the exact list
// comparisons.
std::vector<std::string>& Opened() {
  static std::vector<std::string> v;
  return v;
}

// The text of the note about an outside link, "" when none is up.
std::string NoteText(const World& w) {
  GameObject* note = w.FindObject("LinkNote");
  // A note that is found but already marked as destroyed counts as gone.
  if (!note || note->IsDestroyed()) return "";
  std::string text;
  w.ForEach<Text>([&](Text& t) {
    // Climbs from each text through its parents, so a text nested at any depth under the note is
    // found. With several texts under it, the last one visited wins.
    for (GameObject* o = t.gameObject(); o; o = o->parent())
      if (o == note) text = t.text;
  });
  return text;
}

// A screen with the lasting players, the switches and the rate prompt.
struct SwitchScreen {
  // The players exist and the menu music is requested before the buttons are built. The closing
  // frame belongs to the set-up, so a test that counts time must add one to its own frames.
  SwitchScreen() {
    sound = w.CreateObject("Sound")->AddComponent<SoundController>();
    music = w.CreateObject("Music")->AddComponent<MusicController>();
    music->BG_menu();
    auto* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    ctl = scenes::BuildSoundMusicButtons(w, canvas, RectTransform::Anchor::TopRight, {-40, -40},
                                         {-110, -40});
    Frames(1);
  }
  // One frame is 1/60 second of world time, so 120 frames are two seconds. BeginFrame comes before
  // each step, keeping the input of one frame apart from the next.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      w.Step(1.0f / 60);
    }
  }
  // Press and release fall in separate frames, so a tap costs two frames of world time. A missing
  // button fails the ASSERT, which leaves Tap but not the calling test.
  void Tap(const std::string& name) {
    auto at = InputScript::UICentre(name);
    ASSERT_TRUE(at) << name;
    Input::BeginFrame();
    Input::PointerDown(at->x, at->y);
    w.Step(1.0f / 60);
    Input::BeginFrame();
    Input::PointerUp(at->x, at->y);
    w.Step(1.0f / 60);
  }
  // The world holds the objects and their components. The pointers below are borrowed from it and
  // end with it, so nothing here deletes them.
  World w;
  SoundController* sound = nullptr;
  MusicController* music = nullptr;
  SoundMusicButtonControll* ctl = nullptr;
};

class AudioSwitchTest : public ::testing::Test {
 protected:
  // Each test starts with a fresh directory and a store opened on it, so no switch or rating
  // carries over. The opener records addresses instead of launching a browser.
  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-switches");
    PlayerPrefs::Open(dir_.string());
    Screen::SetSize(540, 900);
    Input::Reset();
    Opened().clear();
    Application::SetUrlOpener([](const std::string& url) { Opened().push_back(url); });
  }
  void TearDown() override {
    Application::SetUrlOpener(nullptr);
    // The store is closed before its directory is removed, so no open store is left pointing at
    // deleted files.
    PlayerPrefs::Close();
    Input::Reset();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(AudioSwitchTest, AFreshInstallationPlaysMusicAndSound) {
  SwitchScreen s;
  // The icons come in pairs, on before off: 0 and 1 for music, 2 and 3 for sound.
  const auto& icons = shell::AudioSwitches::ButtonSprite();
  EXPECT_EQ(s.ctl->Music->sprite, icons[0]);
  EXPECT_EQ(s.ctl->Sound->sprite, icons[2]);
  EXPECT_FALSE(s.music->muted());
  EXPECT_FALSE(s.sound->muted());
  // Falling back to the default must not write it: the key stays absent until a switch is flipped.
  EXPECT_FALSE(PlayerPrefs::HasKey("MUSIC"));
}

// Every way to flip a switch stores it, applies it at once and shows its icon.
TEST_F(AudioSwitchTest, EverySwitchAppliesAtOnceAndShowsItsIcon) {
  struct Case {
    const char* name;
    const char* key;
    // Called twice per case, so it has to toggle: the first call turns the switch off, the second
    // turns it on again.
    std::function<void(SwitchScreen&)> flip;
    bool music;
  };
  const Case cases[] = {
      {"screen music button", "MUSIC", [](SwitchScreen& s) { s.Tap("MusicButton"); }, true},
      {"screen sound button", "SOUND", [](SwitchScreen& s) { s.Tap("SoundButton"); }, false},
      {"controller BMusic", "MUSIC",
       [](SwitchScreen& s) { shell::AudioSwitches::BMusic(s.ctl->Music.get()); }, true},
      {"controller BSound", "SOUND",
       [](SwitchScreen& s) { shell::AudioSwitches::BSound(s.ctl->Sound.get()); }, false},
  };
  const auto& icons = shell::AudioSwitches::ButtonSprite();
  for (const auto& c : cases) {
    // Runs before the screen is built, so that the players and icons start from no stored value
    // and not from the 0 the previous case left behind.
    PlayerPrefs::DeleteAll();
    SwitchScreen s;
    auto muted = [&] { return c.music ? s.music->muted() : s.sound->muted(); };
    auto icon = [&] { return (c.music ? s.ctl->Music : s.ctl->Sound)->sprite; };
    // Index of the on icon; the off icon is the next one. For sound that is 2, so after the first
    // flip icons[3] is expected.
    const int on = c.music ? 0 : 2;
    c.flip(s);
    // The stored value means "off": 1 is muted, 0 is playing. Reading with a default of -1 tells a
    // missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1) << c.name;
    EXPECT_TRUE(muted()) << c.name;
    EXPECT_EQ(icon(), icons[on + 1]) << c.name;
    c.flip(s);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0) << c.name;
    EXPECT_FALSE(muted()) << c.name;
    EXPECT_EQ(icon(), icons[on]) << c.name;
  }
}

TEST_F(AudioSwitchTest, MutedSoundSilencesEveryLaterEffectAndItsOwnClick) {
  SwitchScreen s;
  s.sound->ResetCounts();
  s.Tap("SoundButton");  // off: its own click is not heard
  // playCount rises for every request, muted or not, while heardCount rises when the effect is
  // audible. The pair 1 and 0 shows that the click was asked for after the mute had taken effect.
  EXPECT_EQ(s.sound->playCount("Click"), 1);
  EXPECT_EQ(s.sound->heardCount("Click"), 0);
  for (auto name : SoundController::ClipNames()) s.sound->OnMessage(name);
  s.Tap("MusicButton");
  for (auto name : SoundController::ClipNames()) EXPECT_EQ(s.sound->heardCount(name), 0) << name;
  s.Tap("SoundButton");  // on again: heard at once
  // The count goes from 0 to 1 with this very tap, so the switch must unmute the player before it
  // plays its click.
  EXPECT_EQ(s.sound->heardCount("Click"), 1);
  s.sound->Boom();
  EXPECT_EQ(s.sound->heardCount("Boom"), 1);
}

TEST_F(AudioSwitchTest, StoredSwitchesShowOnTheIconsAtTheNextStart) {
  {
    // The inner block ends the first screen before the store is closed, so the second one shares
    // nothing with it but the stored values.
    SwitchScreen s;
    s.Tap("MusicButton");
    s.Tap("SoundButton");
  }
  // Saving, closing and reopening the same directory stands for a restart: the values must come
  // back from disk, not from memory.
  PlayerPrefs::Save();
  PlayerPrefs::Close();
  PlayerPrefs::Open(dir_.string());
  SwitchScreen next;
  const auto& icons = shell::AudioSwitches::ButtonSprite();
  EXPECT_EQ(next.ctl->Music->sprite, icons[1]);
  EXPECT_EQ(next.ctl->Sound->sprite, icons[3]);
  EXPECT_TRUE(next.music->muted());
  EXPECT_TRUE(next.sound->muted());
}

TEST_F(AudioSwitchTest, TheRatePromptShowsTwoSecondsInWhenDue) {
  struct Case {
    int levelComplete, rated, rateEvery;
    bool shows;
  };
  // A prompt is due when the level count is above zero, nothing is rated and a positive rateEvery
  // divides the count. So 4 every 2 shows, 4 every 3 leaves a remainder of 1 and does not. Zero
  // levels would divide evenly but must not show, and a rateEvery of 0 or below switches the
  // prompt off.
  const Case cases[] = {
      {4, 0, 2, true}, {3, 0, 2, false}, {4, 1, 2, false}, {0, 0, 2, false},  {2, 0, 2, true},
      {6, 0, 3, true}, {4, 0, 3, false}, {4, 0, 0, false}, {4, 0, -2, false},
  };
  for (const auto& c : cases) {
    PlayerPrefs::DeleteAll();
    PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, c.levelComplete);
    PrefKeys::Set(PrefKeys::RATED, c.rated);
    LogCapture log;
    SwitchScreen s;  // one frame in: started
    // Set after the screen has started, which works because the value is read when the scheduled
    // show runs, two seconds in.
    s.ctl->rateEvery = c.rateEvery;
    const std::string name = std::to_string(c.levelComplete) + "/" + std::to_string(c.rated) +
                             " every " + std::to_string(c.rateEvery);
    EXPECT_EQ(s.ctl->CompletedLevel, c.levelComplete) << name;
    // With the frame of the constructor this makes 119 frames, about 1.98 seconds, just short of
    // the show. The two frames below reach 121, so rounding in the summed time cannot tip the
    // result either way.
    s.Frames(118);
    EXPECT_FALSE(s.ctl->RateUsMenu->activeSelf()) << name;
    EXPECT_FALSE(log.Contains("Not Rated ") || log.Contains("Rated ")) << name;
    s.Frames(2);
    EXPECT_EQ(s.ctl->RateUsMenu->activeSelf(), c.shows) << name;
    EXPECT_EQ(log.Count(c.shows ? "Not Rated " : "Rated "), 1) << name;
  }
}

TEST_F(AudioSwitchTest, RatingOpensTheStorePageAndIsStoredOnlyWhenItOpened) {
  PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, 2);
  LogCapture log;
  SwitchScreen s;
  s.Frames(120);
  ASSERT_TRUE(s.ctl->RateUsMenu->activeSelf());
  const std::string page =
      std::string(shell::settings::kStoreDetailsPrefix) + Application::identifier();
  EXPECT_EQ(s.ctl->RateUrl, page);
  // rfind with position 0 can match at the very start alone, so this is a "starts with" check.
  EXPECT_EQ(page.rfind("https://", 0), 0u);
  s.Tap("RateNowButton");
  EXPECT_TRUE(log.Contains("Rateurl - " + page));
  EXPECT_EQ(Opened(), std::vector<std::string>{page});
  EXPECT_EQ(PrefKeys::Get(PrefKeys::RATED), 1);
  EXPECT_FALSE(s.ctl->RateUsMenu->activeSelf());
  EXPECT_EQ(NoteText(s.w), "Opened in your browser");

  // An address the checks refuse is not a rating.
  PrefKeys::Set(PrefKeys::RATED, 0);
  s.ctl->RateUrl = "market://details?id=x";
  // The scheduled show has already run, so the prompt is raised by hand.
  s.ctl->RateUsMenu->SetActive(true);
  s.Frames(1);
  s.Tap("RateNowButton");
  EXPECT_EQ(PrefKeys::Get(PrefKeys::RATED), 0);
  EXPECT_FALSE(s.ctl->RateUsMenu->activeSelf());
  EXPECT_EQ(NoteText(s.w), "Could not open a browser — link copied");
  EXPECT_EQ(shell::lastCopied(), "market://details?id=x");
  s.Frames(120);
  EXPECT_EQ(NoteText(s.w), "") << "the note goes by itself";
}

// A desktop without a display (or without xdg-open) opens no browser, though
// SDL would report the address handed on: the player is told, the address is
// copied, and no rating is stored.
TEST_F(AudioSwitchTest, WithoutABrowserTheLinkIsCopiedAndNoRatingStored) {
  // Takes out the recorder from SetUp, so the application's own way of opening an address runs.
  Application::SetUrlOpener(nullptr);
  std::string x11, wayland;
  // Keeps both values for restoring at the end. An unset variable leaves its string empty and is
  // not set again.
  for (auto [name, keep] : {std::pair{"DISPLAY", &x11}, std::pair{"WAYLAND_DISPLAY", &wayland}})
    if (const char* v = std::getenv(name)) *keep = v;
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, 2);
  SwitchScreen s;
  s.Frames(120);
  ASSERT_TRUE(s.ctl->RateUsMenu->activeSelf());
  LogCapture log;
  s.Tap("RateNowButton");
  EXPECT_TRUE(log.Contains("No browser to open address: " + s.ctl->RateUrl));
  EXPECT_EQ(PrefKeys::Get(PrefKeys::RATED), 0);
  EXPECT_EQ(NoteText(s.w), "Could not open a browser — link copied");
  EXPECT_EQ(shell::lastCopied(), s.ctl->RateUrl);
  // The other outside link takes the same fallback, and its address replaces the one copied
  // before.
  s.ctl->BMore();
  EXPECT_EQ(shell::lastCopied(), shell::settings::kMoreGamesUrl);
  if (!x11.empty()) setenv("DISPLAY", x11.c_str(), 1);
  if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}

TEST_F(AudioSwitchTest, ClosingThePromptKeepsItForTheNextVisit) {
  PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, 4);
  {
    SwitchScreen s;
    s.Frames(120);
    ASSERT_TRUE(s.ctl->RateUsMenu->activeSelf());
    s.Tap("RateLaterButton");
    EXPECT_FALSE(s.ctl->RateUsMenu->activeSelf());
    // Closing writes no rating, not even a 0, so the second screen finds the same 4 levels and
    // asks again.
    EXPECT_FALSE(PlayerPrefs::HasKey("Rated"));
    EXPECT_TRUE(Opened().empty());
  }
  SwitchScreen again;
  again.Frames(120);
  EXPECT_TRUE(again.ctl->RateUsMenu->activeSelf());
}

TEST_F(AudioSwitchTest, WithoutAPromptTheScheduledShowDoesNothing) {
  PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, 4);
  SwitchScreen s;
  // The prompt goes after the screen has started but before the two seconds are up, so the show is
  // still pending when its target vanishes.
  s.w.DestroyImmediate(s.ctl->RateUsMenu.get());
  LogCapture log;
  s.Frames(130);
  EXPECT_FALSE(log.ContainsPrefix("Rated"));
  EXPECT_FALSE(log.Contains("Not Rated "));
  // Has no expectation of its own: the call just has to get through with the prompt gone.
  s.ctl->HideRateUsMenu();
}

TEST_F(AudioSwitchTest, MoreGamesOpensTheMakersPage) {
  SwitchScreen s;
  s.sound->ResetCounts();
  s.ctl->BMore();
  EXPECT_EQ(Opened(), std::vector<std::string>{shell::settings::kMoreGamesUrl});
  EXPECT_EQ(s.sound->playCount("Click"), 1);
  EXPECT_EQ(NoteText(s.w), "Opened in your browser");
}

}  // namespace

namespace {

// The sound door: without a player every call is skipped; with one, each
// reaches its effect and the switch mutes it.
TEST(SoundLink, CallsReachThePlayerWhenThereIsOneAndNothingOtherwise) {
  engine::World w;
  // Needs a start without any player, so a SoundController left over from an earlier test would
  // fail here.
  ASSERT_EQ(SoundLink::Get(), nullptr);
  SoundLink::Click();  // no player: nothing happens, nothing breaks
  SoundLink::SetOn(false);
  auto* sound = w.CreateObject("Sound")->AddComponent<SoundController>();
  w.Step(1.0f / 60);
  ASSERT_EQ(SoundLink::Get(), sound);
  SoundLink::Click();
  SoundLink::IceCrash();
  EXPECT_EQ(sound->playCount("Click"), 1);
  EXPECT_EQ(sound->playCount("IceCrash"), 1);
  SoundLink::SetOn(false);
  EXPECT_TRUE(sound->muted());
  SoundLink::SetOn(true);
  EXPECT_FALSE(sound->muted());
}

}  // namespace
