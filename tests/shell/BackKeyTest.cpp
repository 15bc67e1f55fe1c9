// The back key's one rule: the topmost thing over a screen closes first
// (share sheet, ad card, offer, popup, pause panel), and only then does the
// key act on the screen.
#include <gtest/gtest.h>

#include <string>

#include "shell/BackKey.h"

namespace {

using shell::BackAction;
using shell::BackScreen;
using shell::BackView;
using shell::DecideBack;

// Builds a view with nothing shown over the screen. Rows with an empty `set` rely on the flags of
// a new BackView being off.
BackView On(BackScreen screen) {
  BackView v;
  v.screen = screen;
  return v;
}

// Gives failure messages a readable screen name. Other stands for the loading screen here, and the
// "?" after the switch covers a value outside the listed ones.
std::string Name(BackScreen s) {
  switch (s) {
    case BackScreen::Other:
      return "loading";
    case BackScreen::Home:
      return "home";
    case BackScreen::Map:
      return "map";
    case BackScreen::Play:
      return "play";
    case BackScreen::Editor:
      return "editor";
  }
  return "?";
}

// The platform's own screens close first whatever is behind them.
TEST(BackKeyRule, TheShareSheetAndAnAdCardCloseFirstOnEveryScreen) {
  for (BackScreen screen : {BackScreen::Other, BackScreen::Home, BackScreen::Map, BackScreen::Play,
                            BackScreen::Editor}) {
    BackView v = On(screen);
    // everything a screen can show at once under them
    v.offer = v.infoPopup = v.pausePanel = v.levelPopup = v.ratePrompt = v.quitPopup = true;
    // The flags are raised on every screen, even those that belong to another one, so the order
    // may not depend on which screen is behind.
    v.editorOverlay = true;
    v.playing = true;
    v.adCard = true;
    EXPECT_EQ(DecideBack(v), BackAction::CloseAdCard) << Name(screen);
    // The card's flag stays set, so this checks the order between the two: the sheet goes first,
    // the card at the next press.
    v.shareSheet = true;  // a sheet opened over the card's screen
    EXPECT_EQ(DecideBack(v), BackAction::CloseShareSheet) << Name(screen);
  }
}

// Overlay × screen: each row is what is shown, and what one press does.
TEST(BackKeyRule, EachOverlayOfEachScreenClosesBeforeTheScreenActs) {
  // `set` is a plain function pointer, so the lambdas in the table cannot capture; each changes
  // just the view it is handed.
  struct Case {
    const char* shown;
    BackScreen screen;
    void (*set)(BackView&);
    BackAction action;
  };
  // Rows with one flag name the action for that overlay, rows with two fix which of them wins.
  // Nothing is a real answer too: a result panel or the quit popup takes the press without
  // closing, and Play without `playing` does not pause.
  const Case cases[] = {
      // the play screen
      {"a level being played", BackScreen::Play, [](BackView& v) { v.playing = true; },
       BackAction::Pause},
      {"the pause panel", BackScreen::Play, [](BackView& v) { v.pausePanel = true; },
       BackAction::Resume},
      {"the offer", BackScreen::Play,
       [](BackView& v) {
         // The level still counts as being played under the offer. Testing `playing` first would
         // give Pause and leave the offer open.
         v.offer = true;
         v.playing = true;
       },
       BackAction::CloseOffer},
      {"the first-level popup", BackScreen::Play,
       [](BackView& v) {
         v.infoPopup = true;
         v.playing = true;
       },
       BackAction::CloseInfoPopup},
      {"the star instruction", BackScreen::Play, [](BackView& v) { v.starInstruction = true; },
       BackAction::CloseStarInstruction},
      {"a popup over the pause panel", BackScreen::Play,
       [](BackView& v) {
         // Both flags have an action of their own, so the order decides: the popup closes now, and
         // the panel is left for the next press, which would resume.
         v.infoPopup = true;
         v.pausePanel = true;
       },
       BackAction::CloseInfoPopup},
      {"a result panel", BackScreen::Play, [](BackView& v) { v.resultPanel = true; },
       BackAction::Nothing},
      {"a level not yet started or ended", BackScreen::Play, [](BackView&) {}, BackAction::Nothing},
      {"an ad card over a result panel", BackScreen::Play,
       [](BackView& v) {
         // A result panel alone gives Nothing, so the card must be looked at before the panel, or
         // the card could not be closed with the key.
         v.resultPanel = true;
         v.adCard = true;
       },
       BackAction::CloseAdCard},
      // the map
      {"the open map", BackScreen::Map, [](BackView&) {}, BackAction::GoHome},
      {"the level popup", BackScreen::Map, [](BackView& v) { v.levelPopup = true; },
       BackAction::CloseLevelPopup},
      {"the map's rate prompt", BackScreen::Map, [](BackView& v) { v.ratePrompt = true; },
       BackAction::CloseRatePrompt},
      // home
      {"the home screen", BackScreen::Home, [](BackView&) {}, BackAction::ShowQuitPopup},
      {"the quit popup", BackScreen::Home, [](BackView& v) { v.quitPopup = true; },
       BackAction::Nothing},
      {"the rate prompt", BackScreen::Home, [](BackView& v) { v.ratePrompt = true; },
       BackAction::CloseRatePrompt},
      // the level editor
      {"the editor", BackScreen::Editor, [](BackView&) {}, BackAction::GoHome},
      {"the editor's popup or its name being typed", BackScreen::Editor,
       [](BackView& v) { v.editorOverlay = true; }, BackAction::CloseEditorOverlay},
      // the loading screen
      {"the loading bar", BackScreen::Other, [](BackView&) {}, BackAction::Nothing},
  };
  for (const Case& c : cases) {
    // A fresh view per row, so no flag carries over from the row before.
    BackView v = On(c.screen);
    c.set(v);
    // The message calls DecideBack again, so it reports the compared value as long as the decision
    // depends on the view alone.
    EXPECT_EQ(DecideBack(v), c.action)
        << c.shown << " on " << Name(c.screen) << ": got " << shell::BackActionName(DecideBack(v))
        << ", wanted " << shell::BackActionName(c.action);
  }
}

}  // namespace

namespace {

// A gamepad's Start: it pauses and resumes a level under nothing else, and
// leaves every popup, panel, card and menu screen alone.
TEST(PauseKeyRule, StartPausesAndResumesALevelAndNothingElse) {
  struct Case {
    const char* shown;
    BackScreen screen;
    void (*set)(BackView&);
    BackAction action;
  };
  // The first two rows are the ones with an effect. The others mostly repeat views for which the
  // back key does have an action, such as the star instruction or the map, to show that the two
  // rules differ.
  const Case cases[] = {
      {"a level being played", BackScreen::Play, [](BackView& v) { v.playing = true; },
       BackAction::Pause},
      {"the pause panel", BackScreen::Play, [](BackView& v) { v.pausePanel = true; },
       BackAction::Resume},
      {"the star instruction", BackScreen::Play, [](BackView& v) { v.starInstruction = true; },
       BackAction::Nothing},
      {"the offer", BackScreen::Play,
       [](BackView& v) {
         // With `playing` alone the answer is Pause; adding the offer turns it into Nothing, where
         // DecideBack gives CloseOffer.
         v.offer = true;
         v.playing = true;
       },
       BackAction::Nothing},
      {"the first-level popup", BackScreen::Play, [](BackView& v) { v.infoPopup = true; },
       BackAction::Nothing},
      {"a result panel", BackScreen::Play, [](BackView& v) { v.resultPanel = true; },
       BackAction::Nothing},
      {"an ad card over a level", BackScreen::Play,
       [](BackView& v) {
         // Start neither closes the card nor pauses the level beneath it.
         v.adCard = true;
         v.playing = true;
       },
       BackAction::Nothing},
      {"the share sheet over the pause panel", BackScreen::Play,
       [](BackView& v) {
         // The pause panel alone would resume. Under the sheet it must not, or the level would run
         // on behind it.
         v.shareSheet = true;
         v.pausePanel = true;
       },
       BackAction::Nothing},
      {"the map", BackScreen::Map, [](BackView&) {}, BackAction::Nothing},
      {"the map's level popup", BackScreen::Map, [](BackView& v) { v.levelPopup = true; },
       BackAction::Nothing},
      {"the home screen", BackScreen::Home, [](BackView&) {}, BackAction::Nothing},
      {"the loading screen", BackScreen::Other, [](BackView&) {}, BackAction::Nothing},
  };
  for (const Case& c : cases) {
    BackView v = On(c.screen);
    c.set(v);
    // Same kind of table as for the back key, but put to DecidePause, which has its own answer for
    // the same view.
    EXPECT_EQ(shell::DecidePause(v), c.action) << c.shown;
  }
}

}  // namespace
