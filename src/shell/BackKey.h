#pragma once
// The back key (Escape on the desktop, Android's back button): one rule for
// every screen. It closes the topmost thing over the screen first — the share
// sheet, an ad card, the reward offer, a popup, the pause panel — and only
// then acts on the screen itself. `DecideBack` is the rule, a pure function
// of what is shown; the lasting `BackKey` component reads the key once a
// frame, looks at what is shown and carries out what the rule says.
#include <cstdint>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace shell {

enum class BackScreen { Other, Home, Map, Play, Editor };

// What is shown when the key goes down. Several may be up at once; the rule
// takes them in this order, topmost first.
struct BackView {
  BackScreen screen = BackScreen::Other;
  bool shareSheet = false;       // the share sheet
  bool adCard = false;           // an interstitial or a rewarded video card
  bool offer = false;            // the reward offer of the play screen
  bool infoPopup = false;        // the first-level or the boss popup
  bool starInstruction = false;  // the star's instruction popup
  bool levelPopup = false;       // the map's level popup
  bool ratePrompt = false;       // the rate prompt of the home or map screen
  bool quitPopup = false;        // the home screen's quit popup
  bool pausePanel = false;       // the pause panel
  bool resultPanel = false;      // the win or lose panel, or their banners
  bool playing = false;          // the level is being played (the play state)
  bool editorOverlay = false;    // the level editor's popup or its name being typed
};

enum class BackAction {
  Nothing,
  CloseShareSheet,
  CloseAdCard,
  CloseOffer,
  CloseInfoPopup,
  CloseStarInstruction,
  CloseLevelPopup,
  CloseRatePrompt,
  Resume,              // the pause panel: back to the level
  Pause,               // a level being played
  GoHome,              // the map: to the home screen
  ShowQuitPopup,       // the home screen: ask before quitting
  CloseEditorOverlay,  // the editor: its popup, or the name being typed (kept as it was)
};

BackAction DecideBack(const BackView& view);
// A gamepad's Start (Key::Pause): pauses and resumes a level being played,
// and does nothing else.
BackAction DecidePause(const BackView& view);
std::string_view BackActionName(BackAction action);

// Reads the key once a frame and carries out the rule. One lasts across
// scenes (added with the other lasting objects).
class BackKey : public engine::ComponentOf<BackKey> {
 public:
  static inline engine::Ref<BackKey> current;

  // What is shown now, as the rule sees it.
  static BackView Look();
  // Carries out `action` on what is shown now.
  static void Carry(BackAction action);
  // For a screen that answers the back key itself (the level editor): true
  // when the key went down this frame and nothing of the platform's (the
  // share sheet, an ad card) is over the screen or was closed by it.
  static bool ReachesScreen();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int64_t closedOverlayFrame_ = -1;  // the frame the key closed a sheet or a card
};

}  // namespace shell
