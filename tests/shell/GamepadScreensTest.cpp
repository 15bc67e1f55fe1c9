// A gamepad on the menu screens: the d-pad walks the focus ring and the
// map's levels, A presses, B is back, and Start means nothing off the board.
#include <string>

#include "../support/PadPresses.h"
#include "SceneFixture.h"
#include "engine/KeyboardFocus.h"
#include "progress/PlayerUtils.h"
#include "progress/PrefKeys.h"
#include "shell/Home.h"

namespace {

class GamepadScreensTest : public SceneFixture {
 protected:
  // Presses the pad buttons named in `buttons`, one a frame, then lets two
  // frames pass.
  void Pad(const std::string& buttons) {
    testutil::PressPads(buttons, [&] { w().Step(kStep); });
    Frames(2);
  }
  // A map with levels 1 to 8 open.
  void OpenMap() {
    PlayerList list;
    for (int l = 1; l <= DataLoader::LEVEL_COUNT; ++l)
      list.push_back(std::make_shared<Player>(DataLoader::DefaultRecord(l)));
    for (int i = 0; i < 8; ++i) list[static_cast<size_t>(i)]->Locked = false;
    PlayerUtils().Save(list);
    PrefKeys::Set(PrefKeys::FIRST_TIME, 1);
    PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, 7);
    Load("MapScene");
    Frames(60);
  }
  bool QuitPopupShown() {
    bool shown = false;
    w().ForEach<Home>([&](Home& h) { shown = h.popupShown(); });
    return shown;
  }
};

TEST_F(GamepadScreensTest, TheButtonsOnTheHomeScreenAndTheMap) {
  struct Case {
    const char* what;
    bool map;  // starts on the map, else on the home screen
    const char* buttons;
    const char* scene;  // where it ends
    bool popup;         // the map's level popup or the home screen's quit popup is open
  } cases[] = {
      {"home: the d-pad shows the ring, A presses the level map button", false, "Down A",
       "MapScene", false},
      {"home: down to the classic button, A plays classic", false, "Down Down A", "PlayScene",
       false},
      {"home: B asks before quitting", false, "B", "HomeScene", true},
      {"home: Start does nothing", false, "Start", "HomeScene", false},
      {"map: B goes home", true, "B", "HomeScene", false},
      {"map: the d-pad walks to level 2, A opens its popup", true, "Right Right A", "MapScene",
       true},
      {"map: B closes the popup", true, "Right Right A B", "MapScene", false},
      {"map: in the popup, down to Play and A plays", true, "Right Right A Down A", "PlayScene",
       false},
      {"map: Start does nothing", true, "Start", "MapScene", false},
  };
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    if (c.map) {
      OpenMap();
    } else {
      Load("HomeScene");
      Frames(100);  // the panel is in place
    }
    Pad(c.buttons);
    EXPECT_EQ(scene(), c.scene) << c.what;
    if (scene() == "MapScene") {
      EXPECT_EQ(CameraMovement::mcamera->isPopup, c.popup) << c.what;
    } else if (scene() == "HomeScene") {
      EXPECT_EQ(QuitPopupShown(), c.popup) << c.what;
    }
    if (std::string(c.scene) == "PlayScene" && c.map) {
      EXPECT_EQ(PLayerInfo::MapPlayer, DataLoader::MyData[1]) << c.what;
    }
    EXPECT_FALSE(engine::Application::quitRequested()) << c.what;
  }
}

}  // namespace
