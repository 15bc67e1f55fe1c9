// The focus ring on every screen, keyboard play on the map, and keys in
// input scripts.
#include <string>

#include "SceneFixture.h"
#include "engine/InputScript.h"
#include "engine/KeyboardFocus.h"
#include "progress/PlayerUtils.h"
#include "progress/PrefKeys.h"
#include "shell/Home.h"

namespace {

using KeyboardFocusTest = SceneFixture;

// Gives the name of the object that has the ring, or an empty string when there is no
// KeyboardFocus, the ring is hidden or nothing is focused. The tests compare with "" to mean that
// no ring shows, whichever of the three is the cause.
std::string Focused() {
  auto* f = engine::KeyboardFocus::current.get();
  return f && f->shown && f->focused ? f->focused->gameObject()->name : "";
}

TEST_F(KeyboardFocusTest, TabWalksTheHomeButtonsInReadingOrderAndEnterPressesOne) {
  Load("HomeScene");
  Frames(100);  // the panel is in place
  EXPECT_EQ(Focused(), "");
  Key(engine::Key::Tab);
  EXPECT_EQ(Focused(), "MapButton");
  // The first Tab has already put the ring on MapButton, so the list starts with the button after
  // it. It has nine names and ends with MapButton, so the ninth Tab of the loop also checks that
  // the walk wraps round.
  const std::vector<std::string> order = {"ClassicButton",   "CreateButton", "MusicButton",
                                          "SoundButton",     "ShareButton",  "RateUsButton",
                                          "MoreGamesButton", "PolicyButton", "MapButton"};
  for (const std::string& name : order) {
    Key(engine::Key::Tab);
    EXPECT_EQ(Focused(), name);
  }
  Key(engine::Key::Down);  // the nearest button below the map button
  EXPECT_EQ(Focused(), "ClassicButton");
  Key(engine::Key::Up);
  EXPECT_EQ(Focused(), "MapButton");
  Key(engine::Key::Enter);
  Frames(2);
  EXPECT_EQ(scene(), "MapScene");
}

TEST_F(KeyboardFocusTest, AnOpenPopupKeepsTheRingOnItsOwnButtonsAndAPointerHidesIt) {
  Load("HomeScene");
  Frames(100);
  Key(engine::Key::Tab);
  EXPECT_EQ(Focused(), "MapButton");
  Key(engine::Key::Escape);  // the quit popup covers the screen
  Frame();
  EXPECT_EQ(Focused(), "YesButton") << "a covered button loses the ring";
  Key(engine::Key::Right);
  EXPECT_EQ(Focused(), "NoButton");
  // The popup has two buttons, so Tab from NoButton must wrap to YesButton and not move on to a
  // button of the covered home screen.
  Key(engine::Key::Tab);
  EXPECT_EQ(Focused(), "YesButton") << "only the popup's buttons";
  Key(engine::Key::Left);
  Key(engine::Key::Right);
  Key(engine::Key::Enter);  // No
  Frame();
  EXPECT_EQ(scene(), "HomeScene");
  EXPECT_FALSE(engine::Application::quitRequested());
  Tap({5, 5});
  EXPECT_EQ(Focused(), "");
}

TEST_F(KeyboardFocusTest, OnTheMapArrowsWalkTheOpenLevelsAndEnterOpensThemThenPlay) {
  PlayerList list;
  for (int l = 1; l <= DataLoader::LEVEL_COUNT; ++l)
    list.push_back(std::make_shared<Player>(DataLoader::DefaultRecord(l)));
  // Index i holds level i + 1, so this opens levels 1 to 8 and leaves 9 and up as the default
  // record has them. The list and the preferences are written before Load, so the map finds them
  // when it starts.
  for (int i = 0; i < 8; ++i) list[static_cast<size_t>(i)]->Locked = false;
  PlayerUtils().Save(list);
  PrefKeys::Set(PrefKeys::FIRST_TIME, 1);
  PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, 7);
  Load("MapScene");
  Frames(60);
  ASSERT_FALSE(CameraMovement::mcamera->isPopup);
  Key(engine::Key::Right);  // shows the ring on the level at the marker: level 1
  auto* ring = w().FindObject("LevelFocus");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->localPosition.xy(), DataLoader::ButtonPosition(0));
  Key(engine::Key::Right);
  // The map has five levels to a row, so Down adds 5: from level 2 to 7, which is index 6 for
  // ButtonPosition. The next Down would reach level 12, index 11, which was not opened above, so
  // the ring stays.
  Key(engine::Key::Down);  // level 2, then one row down: 7
  EXPECT_EQ(ring->localPosition.xy(), DataLoader::ButtonPosition(6));
  Key(engine::Key::Down);  // 12 is locked: stays
  EXPECT_EQ(ring->localPosition.xy(), DataLoader::ButtonPosition(6));
  Key(engine::Key::Up);  // back to 2
  EXPECT_EQ(ring->localPosition.xy(), DataLoader::ButtonPosition(1));
  Key(engine::Key::Enter);
  ASSERT_TRUE(CameraMovement::mcamera->isPopup);
  EXPECT_EQ(CameraMovement::mcamera->popupLevel->text, "02");
  EXPECT_FALSE(ring->activeSelf());
  // in the popup the arrows walk its buttons
  Key(engine::Key::Down);
  EXPECT_EQ(Focused(), "PlayButton");
  Key(engine::Key::Enter);
  Frames(2);
  EXPECT_EQ(scene(), "PlayScene");
  // Index 1 is level 2, the level the ring was on when Enter opened the popup.
  EXPECT_EQ(PLayerInfo::MapPlayer, DataLoader::MyData[1]);
}

TEST_F(KeyboardFocusTest, ScriptsSendKeysByName) {
  std::string error;
  // Each line is a frame number, a command and its argument. "Return" is the script's name for
  // Key::Enter, and "back" takes no argument and arrives as Key::Escape.
  auto script = engine::InputScript::Parse("3 key Left\n4 key Return\n5 key Tab\n6 back\n", &error);
  ASSERT_TRUE(script) << error;
  struct Case {
    int64_t frame;
    engine::Key key;
  };
  for (Case c : {Case{3, engine::Key::Left}, Case{4, engine::Key::Enter}, Case{5, engine::Key::Tab},
                 Case{6, engine::Key::Escape}}) {
    // A new input frame ends the key presses of the one before, so each check sees only the key
    // that this frame's line sent.
    engine::Input::BeginFrame();
    script->Apply(c.frame);
    EXPECT_TRUE(engine::Input::GetKeyDown(c.key)) << c.frame;
    EXPECT_FALSE(engine::Input::GetKey(c.key)) << "pressed and let go";
  }
  for (const char* bad : {"3 key\n", "3 key Banana\n", "3 key Left Right\n"}) {
    EXPECT_FALSE(engine::InputScript::Parse(bad, &error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos);
  }
}

}  // namespace
