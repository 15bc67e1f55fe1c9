// Boosters on the real play scene, headless at 60 fps with scripted touches:
// the free first boosters of level 1, arming through the buttons over the
// board, the instruction overlay and its pulsing hand, the row and the
// multi-colour taps with their timings, and the reward offers.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "MatchScene.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "level/Timer.h"
#include "level/WatchAdBooster.h"
#include "match/BoosterInstruction.h"
#include "progress/PrefKeys.h"
#include "shell/AdController.h"

using matchtest::Background;
using matchtest::MatchScene;
using matchtest::Put;
using matchtest::Rows;
using matchtest::Show;
using Booster = GameController::BoosterType;

namespace {

// The tapped jewel of every tap scenario sits at (3, 4), in row 4.
constexpr int kX = 3, kY = 4;

// The inherited constructors take jewel rows, cell rows and options. The helpers below read the
// scene's objects by name and send touches through the engine's input, so a test goes the same way
// as a player.
class BoosterScene : public MatchScene {
 public:
  using MatchScene::MatchScene;

  // Only Tap checks the result for null, so other callers must pass a name that exists in the
  // loaded scene.
  engine::GameObject* Obj(const char* name) { return world().FindObject(name); }
  BoosterInstruction& bi() { return *gc().boosterInstruction; }
  bool OverlayShown() { return bi().gameObject()->activeSelf(); }
  // The arrow is found by position, as the button's second child. Reordering the button's children
  // in the scene breaks this lookup.
  bool ArrowShown(const char* button) { return Obj(button)->child(1)->activeSelf(); }
  engine::GameObject* Hand() { return bi().handImage->gameObject(); }

  // A tap on a UI object: pressed in one frame, released in the next.
  void Tap(const char* name) {
    // A fatal assertion in a helper leaves only the helper, so after a missing object the calling
    // test still runs on.
    engine::GameObject* o = Obj(name);
    ASSERT_NE(o, nullptr) << name;
    engine::UIRect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
    const float x = r.x + r.w / 2, y = r.y + r.h / 2;
    // Press and release need an input frame of their own to be seen as two events. A tap therefore
    // moves the scene on by two frames, which counts in the timings of the tests.
    engine::Input::BeginFrame();
    engine::Input::PointerDown(x, y);
    world().Step(kStep);
    engine::Input::BeginFrame();
    engine::Input::PointerUp(x, y);
    world().Step(kStep);
  }
  // A tap on board cell (x, y).
  void TapCell(int x, int y) {
    // Press and Release step one frame each. Tests that look at the board in the very frame of the
    // touch call the two apart instead.
    Press(x, y);
    Release();
  }
  // Level 1's and 2's first-level popup closes with a tap anywhere.
  void ClosePopup() {
    // Checked first because without the popup the same tap would land on the jewel at (3, 4).
    ASSERT_TRUE(gc().FirstLevelPopup->activeSelf());
    TapCell(kX, kY);
  }
  std::string Dump() { return scenes::DumpBoard(); }
};

MatchScene::Options Level(int level) {
  MatchScene::Options o;
  o.level = level;
  return o;
}

// The background with `token` at the tapped cell.
Rows WithTapped(const std::string& token) {
  // A token is a type with an optional power: "5" is a plain jewel, "5:1" a bomb, "8:8" the
  // multi-colour jewel and "99" the star. The background already has a 5 at this cell, so "5"
  // leaves the board as it was.
  Rows b = Background();
  Put(b, kX, kY, token);
  return b;
}

}  // namespace

// --------------------------------------------------------- the free grant

struct GrantCase {
  const char* name;
  // googletest finds this by argument-dependent lookup and prints the case's name in a failure
  // instead of its raw bytes.
  friend void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.name; }
  int level;
  int multiPref, rawPref;  // what the store holds when the popup closes
  bool multi, raw;         // what is granted
};

class BoosterGrant : public ::testing::TestWithParam<GrantCase> {};

TEST_P(BoosterGrant, ClosingTheFirstLevelPopupGrantsTheBoostersNeverArmed) {
  const GrantCase& c = GetParam();
  // The prefs are written after the scene is up, since what counts is their value at the moment
  // the popup closes. A 0 means the booster was never armed, a 1 that it was.
  BoosterScene s(Background(), {}, Level(c.level));
  PrefKeys::Set(PrefKeys::MULTI_BOOSTER, c.multiPref);
  PrefKeys::Set(PrefKeys::RAW_BOOSTER, c.rawPref);
  EXPECT_FALSE(s.gc().isMultiColorAvailable) << "nothing before the popup closes";
  s.ClosePopup();
  EXPECT_EQ(s.gc().isMultiColorAvailable, c.multi);
  EXPECT_EQ(s.gc().isRawAvailable, c.raw);
  EXPECT_EQ(s.ArrowShown("MultiColorBooster"), c.multi);
  EXPECT_EQ(s.ArrowShown("RawBooster"), c.raw);
  // The extra time booster is no part of the grant, so its arrow stays off in all the cases.
  EXPECT_FALSE(s.ArrowShown("ExtraTimeBooster"));
  // The flags print as 0 or 1, so Level1MultiArmedOnce looks for "Available 0 1" right under
  // "Booster None".
  EXPECT_NE(s.Dump().find("Booster None\nAvailable " + std::to_string(c.multi) + " " +
                          std::to_string(c.raw) + "\n"),
            std::string::npos)
      << s.Dump();
}

// The lambda makes the case's name the suffix of the test's name, so names must be unique within
// the suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Boosters, BoosterGrant,
                         ::testing::Values(GrantCase{"Level1Fresh", 1, 0, 0, true, true},
                                           GrantCase{"Level1MultiArmedOnce", 1, 1, 0, false, true},
                                           GrantCase{"Level1BothArmedOnce", 1, 1, 1, false, false},
                                           GrantCase{"Level2GrantsNothing", 2, 0, 0, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BoosterGrantOnce, ReplayingLevel1AfterArmingTheMultiColourBoosterGrantsOnlyTheRowBooster) {
  BoosterScene s(Background(), {}, Level(1));
  s.ClosePopup();
  // Arming, not applying, is what writes the pref. That is why the reload further down finds the
  // multi-colour booster spent although no jewel was ever tapped with it.
  s.Tap("MultiColorBooster");
  EXPECT_EQ(s.gc().currentBooster, Booster::MultiColor);
  EXPECT_FALSE(s.gc().isMultiColorAvailable) << "arming uses the booster up";
  EXPECT_EQ(PrefKeys::Get(PrefKeys::MULTI_BOOSTER), 1);
  EXPECT_EQ(PrefKeys::Get(PrefKeys::RAW_BOOSTER), 0);
  EXPECT_FALSE(s.ArrowShown("MultiColorBooster"));
  EXPECT_TRUE(s.ArrowShown("RawBooster"));
  EXPECT_NE(s.Dump().find("Booster MultiColor\nAvailable 0 1\n"), std::string::npos) << s.Dump();

  // the level again, before the booster was ever applied
  s.world().LoadSceneNow("PlayScene");
  // The reloaded level gets 100 frames, about 1.7 s, to bring its popup up again, which ClosePopup
  // requires.
  s.Frames(100);
  // The armed booster belongs to the scene and is lost with it, while the pref outlives the
  // reload. Only the row booster, whose pref is still 0, is granted again.
  EXPECT_EQ(s.gc().currentBooster, Booster::None);
  s.ClosePopup();
  EXPECT_FALSE(s.gc().isMultiColorAvailable);
  EXPECT_TRUE(s.gc().isRawAvailable);
  EXPECT_FALSE(s.ArrowShown("MultiColorBooster"));
  EXPECT_TRUE(s.ArrowShown("RawBooster"));
}

// ------------------------------------------------------ arming and the overlay

TEST(BoosterArming, ASecondBoosterPressWhileOneIsArmedDoesNothing) {
  BoosterScene s(Background());
  // Setting the flags by hand stands in for the grant and the reward, so the test needs neither
  // the popup nor a video.
  s.gc().isMultiColorAvailable = true;
  s.gc().isRawAvailable = true;
  s.Tap("RawBooster");
  ASSERT_EQ(s.gc().currentBooster, Booster::Raw);
  // The armed button is in the list too: a second press on it neither disarms the booster nor
  // opens an offer.
  for (const char* other : {"MultiColorBooster", "ExtraTimeBooster", "RawBooster"}) {
    s.Tap(other);
    EXPECT_EQ(s.gc().currentBooster, Booster::Raw) << other;
  }
  EXPECT_TRUE(s.gc().isMultiColorAvailable) << "the multi-colour booster is not used up";
  EXPECT_EQ(PrefKeys::Get(PrefKeys::MULTI_BOOSTER), 0);
  EXPECT_FALSE(Timer::timer->watchAdUI->activeSelf()) << "no offer opens while one is armed";
  // the armed row booster still applies
  s.TapCell(kX, kY);
  EXPECT_EQ(s.gc().currentBooster, Booster::None);
  // Column 0 is looked at rather than the tapped cell, as an empty cell there shows that the row
  // went and not just the tapped jewel.
  EXPECT_EQ(s.Type(0, kY), -1);
}

TEST(BoosterOverlay, TheHandPulsesWhileArmedAndTheTapStopsItAndPutsItsScaleBack) {
  BoosterScene s(Background());
  s.gc().isMultiColorAvailable = true;
  EXPECT_FALSE(s.OverlayShown());
  s.Tap("MultiColorBooster");
  EXPECT_TRUE(s.OverlayShown());
  EXPECT_TRUE(engine::Tween::IsTweening(s.Hand()));
  EXPECT_EQ(s.bi().instructionText->text, "Tap a jewel to use your booster");
  // one pulse takes `time` (1 s) down to `scale` (0.3) and comes back
  s.Frames(29);
  // At a steady rate half a second takes the scale from 1 to 1 - 0.7 / 2 = 0.65. The wide bounds
  // leave room for easing and for the frames of the tap.
  const float half = s.Hand()->localScale.x;
  EXPECT_GT(half, 0.4f);
  EXPECT_LT(half, 0.9f);
  s.Frames(29);  // 1 s after arming
  // At a steady rate one frame moves the scale by 0.7 / 60, about 0.012, so the tolerance of 0.02
  // forgives being one frame off the turning point.
  EXPECT_NEAR(s.Hand()->localScale.x, 0.3f, 0.02f);
  EXPECT_NEAR(s.Hand()->localScale.y, 0.3f, 0.02f);
  s.Frames(60);
  EXPECT_NEAR(s.Hand()->localScale.x, 1.0f, 0.02f) << "and back in the next second";

  s.TapCell(kX, kY);
  EXPECT_FALSE(s.OverlayShown());
  EXPECT_FALSE(engine::Tween::IsTweening(s.Hand()));
  // The pulse was already near 1 when the tap came, so only an exact comparison tells a scale that
  // was put back from a tween that merely stopped.
  EXPECT_EQ(s.Hand()->localScale, engine::Vec3(1, 1, 1));
  // Half a second is half a pulse down, where a tween still running would show about 0.65.
  s.Frames(30);
  EXPECT_EQ(s.Hand()->localScale, engine::Vec3(1, 1, 1)) << "nothing pulses it any more";
}

// ---------------------------------------------------------------- the row tap

struct RowCase {
  const char* name;
  friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }
  std::string token;                               // the tapped jewel
  std::vector<std::pair<int, const char*>> codes;  // cell codes in row 4
  bool used;             // the booster is spent (else refused: nothing changes)
  std::string rowAfter;  // row 4 just after the tap
};

class BoosterRowTap : public ::testing::TestWithParam<RowCase> {};

// The booster is applied on the press, so the checks come between Press and Release. A refused
// case returns early, after comparing the whole board with its state before the touch.
TEST_P(BoosterRowTap, ClearsTheTappedRowOrIsRefused) {
  const RowCase& c = GetParam();
  Rows cells(9, "1 1 1 1 1 1 1");
  for (auto [x, code] : c.codes) Put(cells, x, kY, code);
  BoosterScene s(WithTapped(c.token), cells);
  s.gc().isRawAvailable = true;
  s.Tap("RawBooster");
  ASSERT_TRUE(s.OverlayShown());
  const Rows before = s.Types();
  // Capturing starts after the arming tap, so the refusal line can only come from the tap on the
  // board.
  engine::LogCapture log;
  s.Press(kX, kY);
  EXPECT_FALSE(s.OverlayShown()) << "every tap takes the overlay away";
  if (!c.used) {
    EXPECT_EQ(s.gc().currentBooster, Booster::Raw) << "a refused tap leaves the booster armed";
    EXPECT_TRUE(log.Contains("Already has multicolor candy - "));
    EXPECT_EQ(Show(s.Types()), Show(before));
    // The touch is ended on this path too, so that no finger stays down in the input.
    s.Release();
    return;
  }
  EXPECT_EQ(s.gc().currentBooster, Booster::None);
  EXPECT_FALSE(s.gc().Pointer);
  // The rows run from the top of the board down, so board row y is at index 8 - y. In
  // LockedBetweenLocks the obstacles at x 2, 3 and 4 take the hit for their jewels, which leaves
  // ". . 4 5 3 . .".
  EXPECT_EQ(s.Types()[8 - kY], c.rowAfter);
  for (int x = 0; x < kBoardWidth; ++x)
    EXPECT_EQ(s.Cell(x, kY)->cell.CellEffect, 0) << "every obstacle of the row breaks, x " << x;
  s.Release();
  // the drop pass refills the whole row, the tapped cell included
  s.Frames(60);
  // Jewels that stayed may be moved or kept by the refill. What matters is that no cell of the row
  // is empty after a second.
  for (int x = 0; x < kBoardWidth; ++x)
    EXPECT_NE(s.Type(x, kY), -1) << "x " << x << Show(s.Types());
}

// Row 4 of the background reads 5 3 4 5 3 4 5; the tapped jewel is the fourth.
INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterRowTap,
    ::testing::Values(
        RowCase{"PlainJewel", "5", {}, true, ". . . . . . ."},
        RowCase{"Bomb", "5:1", {}, true, ". . . . . . ."},
        RowCase{"Star", "99", {}, true, ". . . 99 . . ."},
        // a lock or ice on the tapped cell breaks as under a row power; its jewel stays
        RowCase{"LockedJewel", "5", {{kX, "14"}}, true, ". . . 5 . . ."},
        RowCase{"IcedJewel", "5", {{kX, "15"}}, true, ". . . 5 . . ."},
        RowCase{
            "LockedBetweenLocks", "5", {{2, "14"}, {kX, "14"}, {4, "15"}}, true, ". . 4 5 3 . ."},
        RowCase{"MultiColourJewel", "8:8", {}, false, ""},
        RowCase{"RowPowerJewel", "5:2", {}, false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BoosterRowTapTiming, ATappedBombGoesOffAroundItsCell0Point2SecondsLater) {
  BoosterScene s(WithTapped("5:1"));
  s.gc().isRawAvailable = true;
  s.Tap("RawBooster");
  s.Press(kX, kY);  // frame F: the row leaves
  s.Release();
  // Release was F+1, so ten more frames end at F+11, the last one before 0.2 s * 60 = 12 frames.
  s.Frames(10);  // F+11
  // These are the cells of the three by three block above and below row 4. The block's own part of
  // row 4 is left out because the row booster has already emptied it.
  for (auto [x, y] : {std::pair{2, 5}, {3, 5}, {4, 5}, {2, 3}, {3, 3}, {4, 3}})
    EXPECT_NE(s.Type(x, y), -1) << x << "," << y;
  s.Frame();  // F+12: 0.2 s
  for (auto [x, y] : {std::pair{2, 5}, {3, 5}, {4, 5}, {2, 3}, {3, 3}, {4, 3}})
    EXPECT_EQ(s.Type(x, y), -1) << x << "," << y;
  // (1, 5) is one column left of the block and (3, 2) one row below it, so a blast that reached
  // too far would show here.
  EXPECT_NE(s.Type(1, 5), -1) << "outside the block nothing goes";
  EXPECT_NE(s.Type(3, 2), -1);
}

// -------------------------------------------------------- the multi-colour tap

TEST(BoosterMultiColourTap, TheJewelBecomesAMultiColourJewelInPlaceWithoutADropPass) {
  BoosterScene s(WithTapped("5"));
  s.gc().isMultiColorAvailable = true;
  s.Tap("MultiColorBooster");
  // The expected board differs from the present one in the tapped cell alone, as a jewel replaced
  // in place makes nothing fall.
  Rows expect = s.Types();
  Put(expect, kX, kY, "8:8");
  // The reference turns false once the object is destroyed, which lets the test tell a jewel that
  // has left the board from one that is really gone.
  engine::Ref<engine::GameObject> old = s.At(kX, kY)->gameObject();
  const int crashes = s.Sounds("JewelCrash");
  engine::LogCapture log;
  s.Press(kX, kY);  // frame F
  EXPECT_TRUE(log.Contains("Inside booster "));
  EXPECT_TRUE(log.Contains("jewel 1 name jewel5"));
  EXPECT_TRUE(log.Contains("Point is null"));
  EXPECT_EQ(s.gc().currentBooster, Booster::None);
  EXPECT_FALSE(s.OverlayShown());
  EXPECT_EQ(s.Type(kX, kY), -1) << "the jewel leaves the board at once";
  EXPECT_EQ(s.Sounds("JewelCrash"), crashes + 1);
  s.Release();
  // The drop pass could start and finish between two checks, so its state is sampled frame by
  // frame and remembered.
  bool dropped = false;
  // it stays on its cell while it merges into itself, from 0.185 s to 0.385 s
  for (int f = 1; f < 22; ++f) {
    s.Frame();
    dropped = dropped || s.gc().drop->enabled();
    // Release was F+1, so turn f of the loop ends at F+f+1 and the last turn, 21, at F+22.
    ASSERT_TRUE(old) << "frame F+" << f + 1;
    EXPECT_FLOAT_EQ(old->localPosition.x, static_cast<float>(kX));
    EXPECT_FLOAT_EQ(old->localPosition.y, static_cast<float>(kY));
  }
  s.Frame();  // F+23
  EXPECT_EQ(s.Type(kX, kY), -1);
  s.Frame();  // F+24: placed at 0.4 s
  ASSERT_EQ(s.Type(kX, kY), 8);
  EXPECT_EQ(s.Power(kX, kY), GameController::MAGIC);
  EXPECT_FALSE(s.Pickable(kX, kY));
  // 24 + 11 = 35, one frame short of 0.6 s * 60 = 36, which pins the switch to a single frame.
  s.Frames(11);  // F+35
  EXPECT_FALSE(s.Pickable(kX, kY));
  s.Frame();  // F+36: pickable at 0.6 s
  EXPECT_TRUE(s.Pickable(kX, kY));
  EXPECT_FALSE(old) << "the old jewel is gone";
  EXPECT_EQ(s.Score(), 10) << "the old jewel is scored once";
  // A drop pass waits 0.5 s after a removal, so a further second is long enough for a late one to
  // show up.
  for (int f = 0; f < 60; ++f) {
    s.Frame();
    dropped = dropped || s.gc().drop->enabled();
  }
  EXPECT_FALSE(dropped) << "the new jewel fills the cell: no drop pass";
  EXPECT_EQ(Show(s.Types()), Show(expect));
}

struct MultiCase {
  const char* name;
  friend void PrintTo(const MultiCase& c, std::ostream* os) { *os << c.name; }
  std::string token;
  bool used;
  bool alreadyLine;  // the refusal says "Already has multicolor candy - "
};

class BoosterMultiColourRefusal : public ::testing::TestWithParam<MultiCase> {};

// Both cases are refused and leave the board alone. They differ in the log: the multi-colour jewel
// gives the "Already has" line, the star is refused without it.
TEST_P(BoosterMultiColourRefusal, AMultiColourJewelOrTheStarKeepsTheBoosterArmed) {
  const MultiCase& c = GetParam();
  BoosterScene s(WithTapped(c.token));
  s.gc().isMultiColorAvailable = true;
  s.Tap("MultiColorBooster");
  const Rows before = s.Types();
  engine::LogCapture log;
  s.Press(kX, kY);
  s.Release();
  EXPECT_FALSE(s.OverlayShown());
  EXPECT_EQ(s.gc().currentBooster, Booster::MultiColor);
  EXPECT_EQ(log.Contains("Already has multicolor candy - "), c.alreadyLine);
  // Only the start of the line is compared because it ends with the name of the tapped jewel.
  EXPECT_FALSE(log.ContainsPrefix("jewel 1 name "));
  // The conversion takes 0.6 s when it happens, so a second is enough to catch one that was
  // started in spite of the refusal.
  s.Frames(60);
  EXPECT_EQ(Show(s.Types()), Show(before));
}

// The star differs between the boosters: the row booster is spent on its row and spares it, while
// this one stays armed.
INSTANTIATE_TEST_SUITE_P(Boosters, BoosterMultiColourRefusal,
                         ::testing::Values(MultiCase{"MultiColourJewel", "8:8", false, true},
                                           MultiCase{"Star", "99", false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BoosterMultiColourTapPower, AJewelsOwnPowerFiresAndTheMultiColourJewelTakesTheCell) {
  BoosterScene s(WithTapped("5:1"));
  s.gc().isMultiColorAvailable = true;
  s.Tap("MultiColorBooster");
  s.Press(kX, kY);  // F
  s.Release();
  // the bomb goes off when the merged jewel's removal reaches its power, at 0.385 s
  const int fired = s.FramesUntil([&] { return s.Type(3, 5) == -1; }, 60);
  // The count starts after the release at F+1, so 23 frames end at F+24. That is the first frame
  // past 0.385 s, as 0.385 * 60 = 23.1.
  EXPECT_EQ(fired, 23) << "frame F+24";
  // Two opposite corners of the block around (3, 4) stand for the whole blast.
  EXPECT_EQ(s.Type(2, 3), -1);
  EXPECT_EQ(s.Type(4, 5), -1);
  EXPECT_EQ(s.Type(kX, kY), 8) << "placed in the same frame, after the blast";
  EXPECT_EQ(s.Power(kX, kY), GameController::MAGIC);
  // the bomb asked for a drop pass: the multi-colour jewel falls into the blast
  s.Frames(90);
  EXPECT_NE(s.Type(3, 5), -1);
  int magic = 0;
  // The jewel can only fall within its own column, so the column is counted. This proves that it
  // survived once without fixing the row it lands in.
  for (int y = 0; y < kBoardHeight; ++y) magic += s.Type(kX, y) == 8;
  EXPECT_EQ(magic, 1) << Show(s.Types());
}

// ----------------------------------------------------------- offers and ends

struct OfferCase {
  const char* button;
  friend void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.button; }
  // The number by which the offer names its booster: 0 for extra time, 1 for multi-colour, 2 for
  // the row booster. BoosterReward raises the same numbers when a video ends.
  int offer;
  const char* line;
};

class BoosterOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(BoosterOffer, AButtonWithoutItsBoosterOpensItsOfferButNotWhilePaused) {
  const OfferCase& c = GetParam();
  BoosterScene s(Background());
  engine::LogCapture log;
  s.Tap(c.button);
  EXPECT_EQ(s.gc().currentBooster, Booster::None);
  EXPECT_FALSE(s.OverlayShown());
  ASSERT_TRUE(Timer::timer->watchAdUI->activeSelf());
  EXPECT_EQ(Timer::timer->watchAdBooster->whichBoosterType, c.offer);
  EXPECT_TRUE(log.Contains(c.line));
  EXPECT_TRUE(Timer::timer->NoSelect->activeSelf()) << "the board waits behind the offer";
  // The offer is closed again so that the paused half starts without one and a new offer would be
  // noticed.
  Timer::timer->HideWatchVid();
  ASSERT_FALSE(Timer::timer->watchAdUI->activeSelf());

  // paused, the same press opens nothing
  Timer::timer->Pause();
  s.Frame();
  // The first press has already logged the line, so without clearing the last check would find the
  // old entry.
  log.Clear();
  // The button's own operation goes straight to the controller. The refusal is then the
  // controller's, whether or not the pause panel covers the button.
  s.gc().OnMessage(s.Obj(c.button)->GetComponent<engine::Button>()->operation);
  EXPECT_FALSE(Timer::timer->watchAdUI->activeSelf());
  EXPECT_FALSE(log.Contains(c.line));
  Timer::timer->Resume();
}

INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterOffer,
    ::testing::Values(OfferCase{"MultiColorBooster", 1, "multicolor Booster Selected"},
                      OfferCase{"RawBooster", 2, "raw destroy Booster Selected"},
                      OfferCase{"ExtraTimeBooster", 0, "Extra Time booster "}),
    [](const auto& p) { return std::string(p.param.button); });

struct RewardCase {
  const char* button;
  friend void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.button; }
  int offer;
  Booster armed;
};

class BoosterReward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(BoosterReward, AWatchedVideoMakesTheBoosterAvailableWithItsArrow) {
  const RewardCase& c = GetParam();
  BoosterScene s(Background());
  s.Tap(c.button);
  ASSERT_TRUE(Timer::timer->watchAdUI->activeSelf());
  EXPECT_FALSE(s.ArrowShown(c.button));
  // the rewarded video's completion, as the ad controller reports it
  AdController::onVideoCompleted.Raise(c.offer);
  // No frame has run since the event was raised, so closing the offer and granting the booster
  // must both happen within the event itself.
  EXPECT_FALSE(Timer::timer->watchAdUI->activeSelf());
  EXPECT_TRUE(s.ArrowShown(c.button));
  EXPECT_EQ(s.gc().currentBooster, Booster::None) << "granted, not armed";
  s.Frame();
  // the next press arms it
  s.Tap(c.button);
  EXPECT_EQ(s.gc().currentBooster, c.armed);
  EXPECT_TRUE(s.OverlayShown());
  EXPECT_FALSE(s.ArrowShown(c.button));
  EXPECT_FALSE(Timer::timer->watchAdUI->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Boosters, BoosterReward,
                         ::testing::Values(RewardCase{"MultiColorBooster", 1, Booster::MultiColor},
                                           RewardCase{"RawBooster", 2, Booster::Raw}),
                         [](const auto& p) { return std::string(p.param.button); });

TEST(BoosterLevelEnd, ButtonsDoNothingOnceTheLevelIsWonAndTheOverlayGoes) {
  BoosterScene s(Background());
  s.gc().isMultiColorAvailable = true;
  s.gc().isRawAvailable = true;
  s.Tap("RawBooster");
  ASSERT_TRUE(s.OverlayShown());
  Timer::timer->Win();
  s.Frame();
  EXPECT_FALSE(s.OverlayShown()) << "no tap can apply the booster any more";
  // An armed booster alone makes the buttons do nothing. Clearing it leaves the won level as the
  // only reason for the refusals below.
  s.gc().currentBooster = Booster::None;
  s.gc().EnableMultiColor();
  // The calls cover both paths: the multi-colour booster is available and would be armed, while
  // the row booster is not and would open its offer.
  s.gc().isRawAvailable = false;
  s.gc().EnableRawBooster();
  s.gc().EnableExtraTimeBooster();
  EXPECT_EQ(s.gc().currentBooster, Booster::None);
  EXPECT_TRUE(s.gc().isMultiColorAvailable) << "a won level does not use the booster up";
  EXPECT_EQ(PrefKeys::Get(PrefKeys::MULTI_BOOSTER), 0);
  EXPECT_FALSE(Timer::timer->watchAdUI->activeSelf()) << "nor an offer";
}

// ------------------------------------------------------------ keyboard play

TEST(BoosterKeyboard, AKeyboardPickOnACellAppliesTheArmedBooster) {
  BoosterScene s(WithTapped("5"));
  s.gc().isMultiColorAvailable = true;
  s.Tap("MultiColorBooster");
  // As with Tap, key down and key up get a frame each, so a key call takes two frames.
  auto key = [&](engine::Key k) {
    engine::Input::BeginFrame();
    engine::Input::KeyDown(k);
    s.world().Step(MatchScene::kStep);
    engine::Input::BeginFrame();
    engine::Input::KeyUp(k);
    s.world().Step(MatchScene::kStep);
  };
  key(engine::Key::Space);  // the first key shows the cursor on (3, 4)
  EXPECT_EQ(s.gc().currentBooster, Booster::MultiColor);
  key(engine::Key::Space);  // the pick
  EXPECT_EQ(s.gc().currentBooster, Booster::None);
  EXPECT_FALSE(s.OverlayShown());
  EXPECT_EQ(s.Type(kX, kY), -1) << "the jewel leaves for its multi-colour jewel";
  // The jewel is placed 24 frames after the pick. The release frame and these 30 go past that, to
  // F+31.
  s.Frames(30);
  EXPECT_EQ(s.Type(kX, kY), 8);
  EXPECT_FALSE(s.gc().Pointer) << "nothing stays picked";
}
