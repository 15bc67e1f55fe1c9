/*
 * Turns a press of the back key or a gamepad's Start into one action. Look gathers what is shown
 * into a BackView, DecideBack or DecidePause picks a single action from it, and Carry performs
 * that action on the live objects. The decisions read nothing but the view, so they can be checked
 * without a running scene. One BackKey does this each frame, and ReachesScreen lets a screen with
 * its own back handling ask whether the press is left for it.
 */
#include "shell/BackKey.h"

#include "editor/EditorView.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "level/EffectSpawner.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "match/StarMove.h"
#include "progress/CameraMovement.h"
#include "shell/AdSdk.h"
#include "shell/ButtonActionController.h"
#include "shell/Home.h"
#include "shell/Intent.h"
#include "shell/SoundMusicButtonControll.h"

namespace shell {

// The first match wins, so the order of the tests is the rule. With infoPopup and pausePanel both
// set on the play screen the answer is CloseInfoPopup; once that popup is gone, another press
// gives Resume.
BackAction DecideBack(const BackView& v) {
  // What the platform puts over the game comes first, on every screen.
  if (v.shareSheet) return BackAction::CloseShareSheet;
  if (v.adCard) return BackAction::CloseAdCard;
  switch (v.screen) {
    case BackScreen::Play:
      if (v.offer) return BackAction::CloseOffer;
      if (v.infoPopup) return BackAction::CloseInfoPopup;
      if (v.starInstruction) return BackAction::CloseStarInstruction;
      if (v.pausePanel) return BackAction::Resume;
      // a level that has ended leaves its panel to its buttons
      if (v.resultPanel) return BackAction::Nothing;
      // A level that is neither paused, ended nor in its play state ignores the key.
      return v.playing ? BackAction::Pause : BackAction::Nothing;
    case BackScreen::Map:
      if (v.ratePrompt) return BackAction::CloseRatePrompt;
      if (v.levelPopup) return BackAction::CloseLevelPopup;
      return BackAction::GoHome;
    case BackScreen::Home:
      if (v.ratePrompt) return BackAction::CloseRatePrompt;
      // the quit popup waits for one of its own buttons
      if (v.quitPopup) return BackAction::Nothing;
      return BackAction::ShowQuitPopup;
    case BackScreen::Editor:
      return v.editorOverlay ? BackAction::CloseEditorOverlay : BackAction::GoHome;
    case BackScreen::Other:
      break;
  }
  return BackAction::Nothing;
}

BackAction DecidePause(const BackView& v) {
  // Start pauses and resumes the level under nothing else; it leaves popups,
  // panels, cards and the menu screens to their own buttons and the back key.
  if (v.screen != BackScreen::Play || v.shareSheet || v.adCard || v.offer || v.infoPopup ||
      v.starInstruction || v.resultPanel)
    return BackAction::Nothing;
  // The panel is tested before `playing`, so an open pause panel gives Resume whatever the level
  // state says.
  if (v.pausePanel) return BackAction::Resume;
  return v.playing ? BackAction::Pause : BackAction::Nothing;
}

std::string_view BackActionName(BackAction a) {
  switch (a) {
    case BackAction::Nothing:
      return "nothing";
    case BackAction::CloseShareSheet:
      return "close the share sheet";
    case BackAction::CloseAdCard:
      return "close the ad card";
    case BackAction::CloseOffer:
      return "close the offer";
    case BackAction::CloseInfoPopup:
      return "close the information popup";
    case BackAction::CloseStarInstruction:
      return "close the star instruction";
    case BackAction::CloseLevelPopup:
      return "close the level popup";
    case BackAction::CloseRatePrompt:
      return "close the rate prompt";
    case BackAction::Resume:
      return "resume";
    case BackAction::Pause:
      return "pause";
    case BackAction::GoHome:
      return "go home";
    case BackAction::ShowQuitPopup:
      return "ask before quitting";
    case BackAction::CloseEditorOverlay:
      return "close the editor's popup";
  }
  // Reached just for a value outside the enumerators, since each of them has its case above; a new
  // action needs its own.
  return "?";
}

// ------------------------------------------------------------ what is shown

namespace {

// Accepts null. An object that is active itself but sits under an inactive parent counts as not
// shown, and so does one already destroyed.
bool Shown(const engine::GameObject* o) {
  return o && o->activeInHierarchy() && !o->IsDestroyed();
}

Home* HomeScreen() {
  Home* found = nullptr;
  if (engine::World* w = engine::World::current())
    w->ForEach<Home>([&](Home& h) {
      // ForEach goes on after a match, so the test of `found` keeps the first shown screen.
      if (!found && Shown(h.gameObject())) found = &h;
    });
  return found;
}

SoundMusicButtonControll* ShownRatePrompt() {
  SoundMusicButtonControll* found = nullptr;
  if (engine::World* w = engine::World::current())
    w->ForEach<SoundMusicButtonControll>([&](SoundMusicButtonControll& c) {
      // Tests the menu and not the component's own object, so a component whose menu is hidden or
      // unset is passed over.
      if (!found && Shown(c.RateUsMenu.get())) found = &c;
    });
  return found;
}

}  // namespace

// The sheet, ad card and rate prompt are read on every screen; the rest belongs to the one screen
// the chain below settles on. The first branch that holds wins, so a live GameController means
// Play even if a map camera exists too. Fields of the other screens keep their false defaults, and
// with no match the screen stays Other.
BackView BackKey::Look() {
  BackView v;
  v.shareSheet = HostActivity::current().sheetShown();
  v.adCard = ads::Provider().FullScreenAdShown();
  v.ratePrompt = ShownRatePrompt() != nullptr;
  if (auto* gc = GameController::action.get()) {
    v.screen = BackScreen::Play;
    Timer* t = Timer::timer.get();
    EffectSpawner* fx = EffectSpawner::effect.get();
    v.offer = t && t->offerOpen();
    v.infoPopup = fx && fx->isInfoShowing;
    v.starInstruction = StarMove::InstructionOpen();
    v.pausePanel = t && Shown(t->PauseUI.get());
    v.resultPanel = t && t->ended();
    v.playing = gc->GameState == Timer::PLAYING;
  } else if (auto* cam = CameraMovement::mcamera.get()) {
    v.screen = BackScreen::Map;
    v.levelPopup = cam->isPopup;
  } else if (editor::EditorView::open && editor::EditorView::open()) {
    v.screen = BackScreen::Editor;
    v.editorOverlay = editor::EditorView::overlay && editor::EditorView::overlay();
  } else if (Home* home = HomeScreen()) {
    v.screen = BackScreen::Home;
    v.quitPopup = home->popupShown();
  }
  return v;
}

// Fetches its targets afresh instead of taking them from Look, and a target that no longer exists
// turns the action into nothing.
void BackKey::Carry(BackAction action) {
  Timer* timer = Timer::timer.get();
  switch (action) {
    case BackAction::Nothing:
      break;
    case BackAction::CloseShareSheet:
      HostActivity::current().closeSheet();
      break;
    case BackAction::CloseAdCard:
      ads::Provider().CloseFullScreenAd();
      break;
    case BackAction::CloseOffer:
      if (timer) timer->OnMessage("HideWatchVid");  // as its close button does
      break;
    case BackAction::CloseInfoPopup: {
      // One action covers two popups, because BackView has a single infoPopup flag. The
      // first-level popup is closed if it is up; otherwise the boss information is hidden.
      auto* gc = GameController::action.get();
      if (gc && Shown(gc->FirstLevelPopup.get()))
        gc->HideFirstLevelPopup();
      else if (auto* fx = EffectSpawner::effect.get())
        fx->HideBossLevelInfo();
      break;
    }
    case BackAction::CloseStarInstruction:
      StarMove::CloseInstructionPopup();
      break;
    case BackAction::CloseLevelPopup:
      if (auto* cam = CameraMovement::mcamera.get()) cam->UnfreezeMap();
      break;
    case BackAction::CloseRatePrompt:
      if (auto* c = ShownRatePrompt()) c->HideRateUsMenu();
      break;
    case BackAction::Resume:
      if (timer) timer->Resume();
      break;
    case BackAction::Pause:
      if (timer) timer->Pause();
      break;
    case BackAction::GoHome:
      if (auto* c = ButtonActionController::Click.get()) c->HomeScene();
      break;
    case BackAction::ShowQuitPopup:
      if (Home* home = HomeScreen()) home->ShowPopup();
      break;
    case BackAction::CloseEditorOverlay:
      if (editor::EditorView::closeOverlay) editor::EditorView::closeOverlay();
      break;
  }
}

// ------------------------------------------------------------------ the key

void BackKey::Awake() {
  // A second BackKey removes its whole game object and leaves `current` with the first.
  if (current && current.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  current = this;
  if (!gameObject()->parent()) engine::DontDestroyOnLoad(gameObject());
}

void BackKey::Update() {
  // Stops a copy that is not `current` from acting on the same press a second time.
  if (current.get() != this) return;
  if (engine::Input::backPressed()) {
    const BackAction action = DecideBack(Look());
    // Once Carry has closed the sheet or card, nothing shows that it was there. Noting the frame
    // beforehand keeps the same press from also reaching the screen below: closed in frame 120,
    // ReachesScreen stays false through frame 120 and can be true again from 121.
    if (action == BackAction::CloseShareSheet || action == BackAction::CloseAdCard)
      closedOverlayFrame_ = engine::Time::frameCount();
    Carry(action);
  } else if (engine::Input::GetKeyDown(engine::Key::Pause)) {  // a gamepad's Start
    Carry(DecidePause(Look()));
  }
}

// Gives the same answer whether the caller runs before or after BackKey's Update. Before it, the
// sheet or card is still up and the last line says false; after it, the noted frame does.
bool BackKey::ReachesScreen() {
  if (!engine::Input::backPressed()) return false;
  if (BackKey* key = current.get(); key && key->closedOverlayFrame_ == engine::Time::frameCount())
    return false;
  return !HostActivity::current().sheetShown() && !ads::Provider().FullScreenAdShown();
}

void BackKey::OnDestroy() {
  // A copy destroyed in Awake is not `current`, so its end leaves the working one in place.
  if (current.get() == this) current.reset();
}

}  // namespace shell
