// The map screen run headless: first-run seeding, the 720 buttons and their
// looks, taps and scrolls, the camera's entry height, the marker's glide and
// the popup after a win, the back key and the way into a level.
#include <cmath>
#include <string>
#include <vector>

#include "../shell/SceneFixture.h"
#include "engine/Animation.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Sprite.h"
#include "progress/Map.h"
#include "progress/PlayerUtils.h"
#include "progress/PrefKeys.h"

namespace {

// Loads the real map scene and steps it frame by frame, then checks buttons, camera, marker, popup
// and stored preferences through DataLoader::Data and CameraMovement::mcamera. A test usually
// prepares the store, calls OpenMap to wait for the buttons, sends taps, keys or a script, and
// reads the result. Seed wipes the whole store, so keys such as LEVEL_COMPLETE or LASTPOS have to
// be set after it and before the scene loads. A test that stores nothing goes through the
// first-run path, which ends with level 1's popup open.
class MapScene : public SceneFixture {
 protected:
  // Loads the map and steps until its buttons are built (and `extra` frames more).
  void OpenMap(int extra = 0) {
    Load("MapScene");
    // The buttons appear after two waits of 0.3 s, about 36 frames, so 120 frames leave ample room
    // while still ending the loop if they never come.
    for (int i = 0; i < 120 && !Built(); ++i) Frame();
    ASSERT_TRUE(Built());
    Frames(extra);
  }
  static bool Built() {
    auto* d = DataLoader::Data.get();
    // Testing the last entry as well as the size means a list whose final button is still null
    // does not count as built.
    return d && !d->listmap.empty() && d->listmap.back();
  }
  static engine::GameObject* Button(int level) {
    return DataLoader::Data->listmap[static_cast<size_t>(level - 1)].get();
  }
  static engine::SpritePtr Body(int level) {
    return Button(level)->child(0)->GetComponent<engine::SpriteRenderer>()->sprite;
  }
  static engine::SpritePtr Star(int level, int k) {
    // A button's children are its body (0), its number (1) and three star slots (2 to 4), so k
    // runs from 0 to 2.
    return Button(level)->child(2 + k)->GetComponent<engine::SpriteRenderer>()->sprite;
  }
  static const engine::SpritePtr& Look(size_t i) { return DataLoader::Data->MapSprite[i]; }
  static CameraMovement& Cam() { return *CameraMovement::mcamera; }
  static float CameraY() { return Cam().transform().position().y; }
  // Stores progress with `edit` applied to the default records.
  // The store starts over (a progress that is lowered is not merged with the file's).
  static void Seed(const std::function<void(PlayerList&)>& edit) {
    engine::PlayerPrefs::DeleteAll();
    PlayerList list;
    for (int l = 1; l <= DataLoader::LEVEL_COUNT; ++l)
      list.push_back(std::make_shared<Player>(DataLoader::DefaultRecord(l)));
    edit(list);
    PlayerUtils().Save(list);
    // This is the value a first run leaves behind. It marks the store as seeded, so loading the
    // scene reads the records saved above.
    PrefKeys::Set(PrefKeys::FIRST_TIME, 1);
  }
};

TEST_F(MapScene, AFirstRunSeedsTheProgressAndOpensLevelOnesPopupAtTheTop) {
  engine::LogCapture log;
  Load("MapScene");
  int frames = 0;
  while (!Built() && frames < 120) {
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 0.6, 0.05) << "two waits of 0.3 s";
  // 720 default records: level 1 is "False,0,0,0," with 12 characters, the other 719 are
  // "True,0,0,b," with a one-digit background and 11 characters, so 12 + 719 * 11 = 7921.
  EXPECT_EQ(PrefKeys::Get(PrefKeys::DATA).size(), 7921u);
  EXPECT_EQ(PrefKeys::Get(PrefKeys::FIRST_TIME), 1);
  std::vector<std::string> steps;
  // Keeps just the step markers, so the comparison below checks their order and number and ignores
  // other log lines.
  for (auto& l : log.lines())
    if (l == "1" || l == "2" || l == "3" || l == "else" || l.rfind("else ", 0) == 0)
      steps.push_back(l);
  EXPECT_EQ(steps, (std::vector<std::string>{"1", "2", "3", "else", "else 0"}));
  EXPECT_TRUE(log.Contains("x - -2"));

  EXPECT_EQ(Body(1), Look(DataLoader::SPRITE_OPEN));
  for (int l : {2, 3, 360, 720}) {
    SCOPED_TRACE(l);
    EXPECT_EQ(Body(l), Look(DataLoader::SPRITE_LOCKED));
    EXPECT_FALSE(Button(l)->child(1)->activeSelf()) << "no number";
    EXPECT_FALSE(Button(l)->GetComponent<engine::Collider2D>()->enabled());
  }
  EXPECT_NEAR(CameraY(), 0.88394022f, 1e-4);
  EXPECT_EQ(Cam().StarPoint->localPosition.xy(), engine::Vec2(-2, 3.5f));
  EXPECT_TRUE(Cam().isPopup);
  EXPECT_TRUE(Cam().PopUp->activeSelf());
  EXPECT_EQ(Cam().popupLevel->text, "01");
  EXPECT_EQ(Cam().popupScore->text, "0");
  EXPECT_FALSE(DataLoader::enableclick);
  EXPECT_TRUE(Cam().fade->blocksRaycasts) << "the dimming layer blocks while the popup is open";
  // closing it opens the map
  Tap(UiCentre("CloseButton"));
  EXPECT_FALSE(Cam().isPopup);
  EXPECT_TRUE(DataLoader::enableclick);
  EXPECT_FALSE(Cam().fade->blocksRaycasts);
}

TEST_F(MapScene, EveryButtonShowsItsNumberLookAndStars) {
  Seed([](PlayerList& l) {
    for (int i = 0; i < 4; ++i) l[static_cast<size_t>(i)]->Locked = false;
    l[0]->Stars = 3;
    l[1]->Stars = 1;
    l[2]->Stars = 2;
    l[3]->Stars = 0;
  });
  PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, 3);
  OpenMap();
  struct Case {
    int level;
    size_t body;
    int full;  // full star slots; -1: all slots empty of pictures
  };
  for (Case c : {Case{1, DataLoader::SPRITE_DONE, 3}, Case{2, DataLoader::SPRITE_DONE, 1},
                 Case{3, DataLoader::SPRITE_DONE, 2}, Case{4, DataLoader::SPRITE_OPEN, 0},
                 Case{5, DataLoader::SPRITE_LOCKED, -1}}) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Button(c.level)->name, std::to_string(c.level));
    EXPECT_EQ(Button(c.level)->child(1)->GetComponent<engine::TextMesh>()->text,
              std::to_string(c.level));
    EXPECT_EQ(Body(c.level), Look(c.body));
    for (int k = 0; k < 3; ++k) {
      // With one full star, slot 0 shows the star and slots 1 and 2 the empty star. A locked level
      // (-1) has no picture at all in its slots, which differs from an open level with 0 stars.
      engine::SpritePtr expected = c.full < 0   ? nullptr
                                   : k < c.full ? Look(DataLoader::SPRITE_STAR)
                                                : Look(DataLoader::SPRITE_NOSTAR);
      EXPECT_EQ(Star(c.level, k), expected) << "slot " << k;
    }
    const engine::Vec2 pos = DataLoader::ButtonPosition(c.level - 1);
    EXPECT_EQ(Button(c.level)->localPosition.xy(), pos);
  }
  // The index counts from 0, and both positions fit rows of five, 1.5 apart. Index 719 is row 143,
  // column 4: x = -2 + 4 = 2 and y = 3 - 143 * 1.5 = -211.5.
  EXPECT_EQ(DataLoader::ButtonPosition(719), engine::Vec2(2, -211.5f));
  EXPECT_EQ(DataLoader::ButtonPosition(15), engine::Vec2(-2, -1.5f));
  EXPECT_FALSE(Cam().isPopup) << "a level was won before: no popup on entry";
  EXPECT_TRUE(DataLoader::enableclick);
}

TEST_F(MapScene, ATapOpensThePopupAndStoresThePositionButAScrollOpensNothing) {
  // Level 3 is left locked here, but the stars of level 2 make loading open it. That is why the
  // locked button tapped further down is level 4.
  Seed([](PlayerList& l) {
    l[1]->Locked = false;
    l[1]->Stars = 2;
    l[1]->HightScore = 61500;
  });
  PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, 1);
  OpenMap(2);
  engine::LogCapture log;
  // a press that turns into a scroll: nothing opens and the button is not left squashed
  Press(LevelCentre(2));
  EXPECT_FLOAT_EQ(Button(2)->child(0)->localScale.y, Map::PRESSED_SCALE_Y);
  const engine::Vec2 start = LevelCentre(2);
  // Each step is measured from the press point, so the pointer ends 120 away from it after six
  // held frames.
  for (int k = 1; k <= 6; ++k) Hold({start.x, start.y - 20.0f * static_cast<float>(k)});
  Release();
  EXPECT_FALSE(Cam().isPopup);
  EXPECT_FLOAT_EQ(Button(2)->child(0)->localScale.y, Map::BODY_SCALE);
  // Seed emptied the store, so the key could exist here only if the scrolled press had counted as
  // a tap.
  EXPECT_FALSE(PrefKeys::Has(PrefKeys::LASTPOS));
  EXPECT_LT(CameraY(), 0.8f) << "the map scrolled";
  Frames(60);  // the glide settles
  // Leftover scroll speed would move the camera again after it is placed. With LASTPOS still
  // unset, setLastpos goes to the top.
  Cam().scroll->StopMovement();
  Cam().setLastpos();  // back to the top
  Frame();
  ASSERT_NEAR(CameraY(), CameraMovement::TOP_POS, 1e-3);

  // a locked button never responds (a level won opens the next: 4 is the first locked)
  ASSERT_TRUE(DataLoader::MyData[3]->Locked);
  Tap(LevelCentre(4));
  EXPECT_FALSE(Cam().isPopup);

  Tap(LevelCentre(2));
  ASSERT_TRUE(Cam().isPopup);
  EXPECT_EQ(Cam().map, DataLoader::MyData[1]);
  EXPECT_EQ(Cam().popupLevel->text, "02");
  EXPECT_EQ(Cam().popupScore->text, "61500");
  EXPECT_EQ(Cam().popupStars[0]->sprite, Cam().star[0]);
  EXPECT_EQ(Cam().popupStars[1]->sprite, Cam().star[0]);
  EXPECT_EQ(Cam().popupStars[2]->sprite, Cam().star[1]);
  // The stored position is the marker's, 0.5 above the button: level 2 sits at (-1, 3), which
  // gives 3.5 and -1.
  EXPECT_FLOAT_EQ(PrefKeys::Get(PrefKeys::LASTPOS), 3.5f);
  EXPECT_FLOAT_EQ(PrefKeys::Get(PrefKeys::LASTPOSX), -1.0f);
  EXPECT_TRUE(log.Contains("savedy 3.5"));
  const engine::Vec3 marker = Cam().StarPoint->position();
  EXPECT_NEAR(marker.x, -1, 1e-4);
  EXPECT_NEAR(marker.y, 3.5f, 1e-4);
  // taps on the map under the popup do nothing while it is open
  Tap(LevelCentre(1));
  EXPECT_EQ(Cam().map, DataLoader::MyData[1]);
}

TEST_F(MapScene, TheCameraComesBackToTheRowLastChosen) {
  struct Case {
    float lastpos;  // < 0 with absent: not stored
    bool absent;
    float camera;
  };
  // This is not a plain upper limit: stored heights from 3.5 down to 0.5 all give the top
  // position, even 0.5, which lies below it, while -1 and -100 become the camera height unchanged.
  for (Case c :
       {Case{0, true, 0.88394022f}, Case{3.5f, false, 0.88394022f}, Case{3.0f, false, 0.88394022f},
        Case{2.0f, false, 0.88394022f}, Case{0.5f, false, 0.88394022f}, Case{-1.0f, false, -1.0f},
        Case{-100.0f, false, -100.0f}}) {
    SCOPED_TRACE(c.lastpos);
    // The cases share one store, so "not stored" means deleting the key, not just leaving it
    // alone.
    if (c.absent)
      engine::PlayerPrefs::DeleteKey(PrefKeys::LASTPOS.key);
    else
      PrefKeys::Set(PrefKeys::LASTPOS, c.lastpos);
    PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, 1);
    Load("MapScene");
    // Three frames are far fewer than the buttons need, so this holds the camera to its place from
    // the entry on, before the map is built.
    Frames(3);
    EXPECT_NEAR(CameraY(), c.camera, 2e-3);
    EXPECT_FLOAT_EQ(CameraMovement::CameraY(Cam().container->anchoredPosition.y), CameraY());
    // The marker takes the stored height as it is, even where the camera does not: for 2.0 the
    // marker stands at 2.0 and the camera at the top.
    EXPECT_FLOAT_EQ(Cam().StarPoint->localPosition.y, c.absent ? 3.5f : c.lastpos);
  }
}

TEST_F(MapScene, AfterAWinTheMarkerGlidesToTheNextLevelAndItsPopupOpens) {
  struct Case {
    int won;          // level just won
    bool nextLocked;  // the save that unlocks it was refused
  };
  for (Case c : {Case{1, false}, Case{7, false}, Case{719, false}, Case{12, true}}) {
    SCOPED_TRACE(c.won);
    Seed([&](PlayerList& l) {
      // Opens levels 1 to won + 1, as indices run from 0. The next line then locks level won + 1
      // again for the refused save. A win of 719 reaches index 719, the last one, so 720 is tested
      // separately below.
      for (int i = 0; i <= c.won; ++i) l[static_cast<size_t>(i)]->Locked = false;
      l[static_cast<size_t>(c.won)]->Locked = c.nextLocked;
    });
    // a refused save leaves the last win where it was (else loading opens the level)
    PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, c.nextLocked ? c.won - 1 : c.won);
    const engine::Vec2 from = DataLoader::ButtonPosition(c.won - 1);
    PrefKeys::Set(PrefKeys::LASTPOS, from.y + 0.5f);
    PrefKeys::Set(PrefKeys::LASTPOSX, from.x);
    // Used as an index from 0, the number of the level just won points at the level after it.
    CameraMovement::StarPointMoveIndex = c.won;  // the level after the one won
    engine::LogCapture log;
    OpenMap();
    EXPECT_TRUE(log.Contains("StarPointMove"));
    EXPECT_FALSE(DataLoader::enableclick) << "no taps during the glide";
    const engine::Vec2 to = DataLoader::ButtonPosition(c.won) + engine::Vec2(0, 0.5f);
    // Half of a glide of about 60 frames, so the marker should be midway: after a win of level 1
    // it goes from x = -2 to -1 and is near -1.5 here. The 32 frames further down carry it past
    // the end.
    Frames(30);
    const engine::Vec2 mid = Cam().StarPoint->localPosition.xy();
    EXPECT_NEAR(mid.x, (from.x + to.x) / 2, 0.1);
    EXPECT_FALSE(Cam().isPopup);
    Frames(32);
    EXPECT_NEAR(Cam().StarPoint->localPosition.x, to.x, 1e-4);
    EXPECT_NEAR(Cam().StarPoint->localPosition.y, to.y, 1e-4);
    // The end of the glide is stored as if the next level had been tapped. After a win of level 7
    // that is level 8's button at (0, 1.5), stored as 2.0 and 0.
    EXPECT_FLOAT_EQ(PrefKeys::Get(PrefKeys::LASTPOS), to.y);
    EXPECT_FLOAT_EQ(PrefKeys::Get(PrefKeys::LASTPOSX), to.x);
    if (c.nextLocked) {
      EXPECT_FALSE(Cam().isPopup) << "a still-locked record opens nothing";
      EXPECT_TRUE(DataLoader::enableclick);
      EXPECT_FALSE(Cam().fade->blocksRaycasts);
    } else {
      ASSERT_TRUE(Cam().isPopup);
      EXPECT_EQ(Cam().map->Level, c.won + 1);
    }
  }
  // after level 720 there is no level to glide to
  Seed([](PlayerList& l) {
    for (auto& p : l) p->Locked = false;
  });
  PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, 720);
  // Index 720 is one past the last button, so a glide would have no target.
  CameraMovement::StarPointMoveIndex = 720;
  engine::LogCapture log;
  // 70 frames would be enough for a whole glide and its popup, so their absence afterwards means
  // something.
  OpenMap(70);
  EXPECT_FALSE(log.Contains("StarPointMove"));
  EXPECT_TRUE(log.Contains("else 720"));
  EXPECT_FALSE(Cam().isPopup);
}

TEST_F(MapScene, BackClosesThePopupFirstThenGoesHome) {
  OpenMap(2);  // first run: level 1's popup is open
  ASSERT_TRUE(Cam().isPopup);
  Key(engine::Key::Escape);
  EXPECT_FALSE(Cam().isPopup);
  EXPECT_EQ(scene(), "MapScene");
  // With the popup gone the same key now leaves the map; the extra frame lets the scene change
  // take place.
  Key(engine::Key::Escape);
  Frame();
  EXPECT_EQ(scene(), "HomeScene");
}

TEST_F(MapScene, ThePopupsPlayButtonStartsTheLevelWithItsOwnRecord) {
  OpenMap(2);
  Tap(UiCentre("PlayButton"));
  Frames(2);
  EXPECT_EQ(scene(), "PlayScene");
  EXPECT_EQ(PLayerInfo::MODE, PLayerInfo::MODE_LEVEL);
  // Compares with the entry in MyData itself, so the play scene has to be handed that record and
  // not one of its own.
  EXPECT_EQ(PLayerInfo::MapPlayer, DataLoader::MyData[0]) << "a win saves into the map's record";
}

TEST_F(MapScene, ScriptsPressALevelButtonWhereverTheMapHasScrolled) {
  Seed([](PlayerList& l) {
    for (int i = 0; i < 40; ++i) l[static_cast<size_t>(i)]->Locked = false;
  });
  PrefKeys::Set(PrefKeys::LEVEL_COMPLETE, 39);
  // Index 35 is level 36, in the same row as level 38 (indices 35 to 39), so the button to press
  // is in view although the map is far from its top.
  PrefKeys::Set(PrefKeys::LASTPOS, DataLoader::ButtonPosition(35).y + 0.5f);
  OpenMap(2);
  std::string error;
  const int64_t f = w().frameCount + 1;
  auto script = engine::InputScript::Parse(
      std::to_string(f) + " press level 38\n" + std::to_string(f + 1) + " release level 38\n",
      &error);
  ASSERT_TRUE(script) << error;
  // The script's events go in between BeginFrame and the step, so each step sees the input meant
  // for its own frame number: press on f, release on f + 1.
  for (int64_t k = f; k <= f + 1; ++k) {
    engine::Input::BeginFrame();
    script->Apply(k);
    w().Step(kStep);
  }
  ASSERT_TRUE(Cam().isPopup);
  EXPECT_EQ(Cam().popupLevel->text, "38");
}

}  // namespace

namespace {

// The marker pin over level 7 (a row below levels 1-5), through a whole bob of
// its looping animation: its tip stays on the upper half of the button and its
// top never reaches the stars hanging under the button above.
TEST_F(MapScene, TheMarkerPinStaysClearOfTheStarsOfTheRowAbove) {
  OpenMap(5);
  auto* cam = CameraMovement::mcamera.get();
  ASSERT_TRUE(cam && cam->StarPoint);
  engine::GameObject* look = cam->StarPoint->child(0);
  auto* sr = look->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(sr && sr->sprite);
  // Level 7 is the second button of the second row, straight below level 2, so the pin over it
  // points at level 2's stars.
  const engine::Vec3 button = Button(7)->position(), above = Button(2)->position();
  cam->StarPoint->localPosition = {button.x, button.y + 0.5f, cam->StarPoint->localPosition.z};
  look->GetComponent<engine::Animation>()->Play("StarPoint");
  float starsBottom = 1e9f;
  for (int k = 0; k < 3; ++k) {
    engine::GameObject* slot = Button(2)->child(2 + k);
    const float h = DataLoader::Data->MapSprite[3]->height * slot->lossyScale().y;
    // Takes the lowest bottom edge of the three slots, since that is the one the pin would meet
    // first.
    starsBottom = std::min(starsBottom, slot->position().y - h / 2);
  }
  ASSERT_LT(starsBottom, above.y);
  float highest = -1e9f, lowestTip = 1e9f;
  // 60 frames are 1 s, a little more than one bob, so both extremes of the movement are seen.
  for (int f = 0; f < 60; ++f) {  // the bob lasts 0.9 s
    Frame();
    const float y = look->position().y, sy = look->lossyScale().y;
    const float h = sr->sprite->height * sy, py = sr->sprite->pivot.y;
    // The pivot is a fraction of the height measured from the bottom, so (1 - py) * h lies above
    // the position and py * h below it. Position and scale are read anew in each frame because the
    // animation may change either.
    highest = std::max(highest, y + (1 - py) * h);
    lowestTip = std::min(lowestTip, y - py * h);
  }
  EXPECT_LT(highest, starsBottom) << "the pin reaches the stars of level 2";
  EXPECT_GT(lowestTip, button.y) << "the pin's tip sinks below the middle of its button";
  EXPECT_LT(lowestTip, button.y + 0.44f) << "the pin's tip floats above its button";
}

}  // namespace
