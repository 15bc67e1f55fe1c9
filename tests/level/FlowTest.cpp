// The level flow through the real play scene, frame by frame at 60 fps: the
// countdown and its holds, score, combo and energy, the classic counter, the
// star's release, intro, instruction and win, the result panels and the
// save, the restart and next buttons, and the reward offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../match/MatchScene.h"
#include "../support/ClickButton.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "level/ClassicGoal.h"
#include "level/FlowLinks.h"
#include "level/LoseUI.h"
#include "level/WatchAdBooster.h"
#include "level/WinUI.h"
#include "match/StarMove.h"
#include "progress/DataLoader.h"
#include "progress/PrefKeys.h"
#include "shell/AdController.h"
#include "shell/AdSdk.h"

namespace {

using matchtest::LineOfThree;
using matchtest::MatchScene;
using matchtest::Put;
using matchtest::Rows;

// The cell map of a board: a plain cell where it has a jewel, a hole at "#".
Rows PlainCellsOf(const Rows& board) {
  // Keeps the order of rows and tokens, so a later Put on the cell map with the same x and y hits
  // the cell under that jewel. Take the map only after the "#" holes are in the board, or the two
  // disagree.
  Rows cells;
  for (auto& row : board) {
    std::string r;
    // The space goes in only once r holds something, so a row never starts with a separator: "# 5
    // 5" becomes "0 1 1".
    for (auto& t : matchtest::Split(row))
      r += (r.empty() ? "" : " ") + std::string(t == "#" ? "0" : "1");
    cells.push_back(r);
  }
  return cells;
}

// Asks for activeInHierarchy, so an object that is itself active under a hidden parent counts as
// not shown. A null or destroyed reference also gives false, so EXPECT_FALSE(Shown(x)) holds for
// an absent object too.
bool Shown(const engine::Ref<engine::GameObject>& o) {
  return o && o->activeInHierarchy();
}

// Looks the pointer up on each call instead of keeping it, so after a restart has built a new
// scene the same expression reaches the current timer. A MatchScene must exist first, because the
// pointer is dereferenced unchecked.
Timer& T() {
  return *Timer::timer;
}

// A missing label reads as "", so a comparison with an expected time fails as an ordinary mismatch
// instead of dereferencing null.
std::string TimeShown() {
  return T().timerText ? T().timerText->text : "";
}

// Clicks the shown button named `name` (pressed and released over it).
void Click(MatchScene& s, const std::string& name) {
  testutil::ClickButton(s.world(), name);
}

// The key goes down after BeginFrame and before the one step, so that this step sees the press; it
// is let go afterwards so that later frames don't run with Escape held.
void BackKey(MatchScene& s) {
  engine::Input::BeginFrame();
  engine::Input::KeyDown(engine::Key::Escape);
  s.world().Step(MatchScene::kStep);
  engine::Input::KeyUp(engine::Key::Escape);
}

// Finds the component while the panel is still hidden, which the tests use to read or change it
// before the panel opens. Without a panel the result is null, and callers dereference it directly.
WinUI* Win() {
  return T().WinUI ? T().WinUI->GetComponent<WinUI>() : nullptr;
}

// The tail is extra text for the level's map. The tests here pass one for levels divisible by
// three, such as 3, 6 and 720, and leave it empty for 4 and 719.
MatchScene::Options Level(int level, const std::string& tail = "") {
  MatchScene::Options o;
  o.level = level;
  o.mapTail = tail;
  return o;
}

// ------------------------------------------------------------ score and energy

TEST(FlowScore, ALineOfThreeScores30AndItsCascadeInsideTheComboWindow20AJewel) {
  // Row 0 reads 0 0 1 1 with a 0 above the 1: the drag clears 0 0 0 and the
  // jewels that fall in read 1 1 1 at x 1 to 3.
  Rows b = LineOfThree();
  // With these three jewels the drag sends the 0 at (2,1) down and the 1 at (2,0) up. Once 0 0 0
  // is gone, the 1s at (1,1) and (2,1) drop one cell and stand beside the 1 at (3,0).
  Put(b, 1, 1, "1");
  Put(b, 2, 0, "1");
  Put(b, 3, 0, "1");
  MatchScene s(b);
  s.Drag(2, 1, 2, 0);
  // Long enough for the first line to be counted, short enough that the cascade has not yet added
  // its 60; the next 120 frames bring the total to 90.
  s.Frames(20);
  EXPECT_EQ(s.Score(), 30) << "after 2 quiet seconds every jewel scores 10";
  EXPECT_EQ(EffectSpawner::effect->ScoreText, "30");
  s.Frames(120);
  EXPECT_EQ(s.Score(), 30 + 3 * 20) << "the cascade is the second group of the combo";
  EXPECT_EQ(EffectSpawner::effect->Score->text, "90");
}

TEST(FlowScore, EnergyIsThreeThenSixTwentyFirstsAndTheBarShowsIt) {
  // two lines far apart: the bottom left one, and one in the top row on the right
  Rows b = LineOfThree();
  // The 1s at (4,8) and (5,8) wait for a third: dragging (6,7) up to (6,8) completes the top row's
  // right end without touching the line at the bottom left.
  Put(b, 4, 8, "1");
  Put(b, 5, 8, "1");
  Put(b, 6, 7, "1");
  MatchScene s(b);
  s.Drag(2, 1, 2, 0);
  s.Frames(60);
  // Each cleared jewel is worth 1/21 here, so the first line gives 3/21, about 0.142857, and the
  // second brings 6/21, the 0.285714 in the dump.
  EXPECT_NEAR(EffectSpawner::effect->EnergyFill, 3.0f / 21, 1e-4);
  EXPECT_NEAR(EffectSpawner::effect->EnergyBar->fillAmount, 3.0f / 21, 1e-4);
  s.Drag(6, 7, 6, 8);
  s.Frames(60);
  EXPECT_NEAR(EffectSpawner::effect->EnergyFill, 6.0f / 21, 1e-4);
  EXPECT_NEAR(EffectSpawner::effect->EnergyBar->fillAmount, 6.0f / 21, 1e-4);
  EXPECT_NE(scenes::DumpFlow().find("Energy 0.285714\n"), std::string::npos) << scenes::DumpFlow();
}

// ------------------------------------------------------------------ countdown

TEST(FlowCountdown, ShowsFourTwentyNineAtOnceZeroForASecondThenTheLosePanelFiveSecondsOn) {
  MatchScene::Options o;
  o.settle = 91;  // the countdown's first step ran in frame 90 (1.5 s)
  MatchScene s(matchtest::Background(), {}, o);
  // 4:29 is 4 * 60 + 29 = 269 seconds. The offer popup's own label has to show the same time as
  // the main one.
  EXPECT_EQ(TimeShown(), "4:29");
  EXPECT_EQ(T().watchAdTimeText->text, "4:29");
  // Shortens the wait: the clock is moved close to its end instead of being run down through more
  // than four minutes of frames.
  T().GameTime = 2;
  int toZero = s.FramesUntil([] { return TimeShown() == "0:00"; }, 200);
  ASSERT_GE(toZero, 0);
  int toLost = s.FramesUntil([&] { return s.gc().GameState == Timer::LOST; }, 200);
  EXPECT_EQ(toLost, 60) << "0:00 shows for one second";
  EXPECT_TRUE(Shown(T().LoseAnimationUI));
  EXPECT_TRUE(Shown(T().StarsUILose));
  EXPECT_FALSE(Shown(T().timerText->gameObject()));
  // Five seconds are 300 frames. The panel must still be hidden after 299 and shown after 301,
  // which pins the delay to within a frame on either side.
  s.Frames(299);
  EXPECT_FALSE(Shown(T().LoseUI));
  s.Frames(2);
  EXPECT_TRUE(Shown(T().LoseUI));
  EXPECT_NE(scenes::DumpFlow().find("Panel lose\n"), std::string::npos);
  // the panel takes the banner's place: no ribbon ends stick out at its sides
  EXPECT_FALSE(Shown(T().LoseAnimationUI));
  EXPECT_FALSE(Shown(T().StarsUILose));
}

// One way to stop the clock and the matching way to let it go. Plain function pointers take only
// lambdas without captures, so the scene is handed in as an argument.
struct Hold {
  const char* name;
  void (*on)(MatchScene&);
  void (*off)(MatchScene&);
};

class FlowCountdownHold : public ::testing::TestWithParam<Hold> {};

// The held time is read after on(), so a second that ran out earlier doesn't matter. After off(),
// 121 frames are just over two seconds, enough for a whole-second step wherever in the second the
// clock stood; hence "less than" and no exact value.
TEST_P(FlowCountdownHold, TheTimeStandsWhileHeldAndCountsOnAfterwards) {
  MatchScene s(matchtest::Background());
  GetParam().on(s);
  const int held = T().GameTime;
  s.Frames(5 * 60);
  EXPECT_EQ(T().GameTime, held);
  EXPECT_EQ(TimeShown(), Timer::FormatTime(held));
  GetParam().off(s);
  s.Frames(2 * 60 + 1);
  EXPECT_LT(T().GameTime, held);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowCountdownHold,
    ::testing::Values(
        Hold{"InfoPopup", [](MatchScene&) { EffectSpawner::effect->isInfoShowing = true; },
             [](MatchScene&) { EffectSpawner::effect->isInfoShowing = false; }},
        Hold{"Paused", [](MatchScene&) { T().Pause(); }, [](MatchScene&) { T().Resume(); }},
        Hold{"Offer",
             [](MatchScene&) {
               T().ShowWatchVideoPopup(0);
               // A failing ASSERT returns only from the function it stands in, here the lambda, so
               // the test body would still run on after it.
               ASSERT_TRUE(Shown(T().watchAdUI));
             },
             [](MatchScene& s) { Click(s, "CloseOfferButton"); }}),
    [](const auto& p) { return std::string(p.param.name); });

// ------------------------------------------------------------------ classic

TEST(FlowClassic, LevelThreeStopsAt15000AndTheNextJewelLevelsUp) {
  // The same two separate lines as in the energy test: the first drag fills the goal, the second
  // supplies the jewels that level up.
  Rows b = LineOfThree();
  Put(b, 4, 8, "1");
  Put(b, 5, 8, "1");
  Put(b, 6, 7, "1");
  MatchScene::Options o;
  o.mode = PLayerInfo::MODE_CLASSIC;
  o.level = 3;
  MatchScene s(b, {}, o);
  auto* goal = s.world().FindObject("ClassicGoal");
  ASSERT_TRUE(goal) << "the goal shows in classic mode";
  EXPECT_EQ(goal->GetComponent<ClassicGoal>()->label->text, "Goal 15000");
  // The score is written directly, so the label still reads "0" until the first jewel is counted.
  // The line's 30 points then go 14980, 14990, 15000, and the last 10 stay in ScoreStack.
  PLayerInfo::Info->Score = 14980;  // 30 points come, 20 are missing
  s.Drag(2, 1, 2, 0);
  std::vector<std::string> labels;
  for (int i = 0; i < 40; ++i) {
    s.Frame();
    // Stores a text only when it differs from the one before, so the 40 frames shrink to the
    // sequence of values the label went through.
    if (labels.empty() || labels.back() != EffectSpawner::effect->Score->text)
      labels.push_back(EffectSpawner::effect->Score->text);
  }
  EXPECT_EQ(s.Score(), 15000) << "however many points wait";
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "14990", "15000"}))
      << "the label follows the count";
  EXPECT_EQ(T().ScoreStack, 10) << "the rest waits";
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  // Reaching 15000 alone leaves the game in PLAYING; it takes another cleared jewel to turn it
  // into WIN, and the score stays at the goal.
  s.Drag(6, 7, 6, 8);
  s.Frames(20);
  EXPECT_EQ(s.gc().GameState, Timer::WIN);
  EXPECT_EQ(s.Score(), 15000) << "the jewel that levels up is not counted";
  EXPECT_FLOAT_EQ(goal->GetComponent<ClassicGoal>()->fill->fillAmount, 1);
  EXPECT_TRUE(Shown(T().LevelUpUI)) << "the level-up's banner";
  // A little over a second later the map record already points at level 4, and the mode must have
  // survived the change of level.
  s.Frames(62);
  ASSERT_TRUE(PLayerInfo::MapPlayer);
  EXPECT_EQ(PLayerInfo::MapPlayer->Level, 4);
  EXPECT_EQ(PLayerInfo::MODE, PLayerInfo::MODE_CLASSIC);
}

// The expected best is the larger of stored and shown. A score of 2000 in level 3 shows as 12000,
// so 10000 come from the levels before; that beats a stored 5000 but not a stored 50000.
struct ClassicLoss {
  int stored, score, shown, best;
};

class FlowClassicLoss : public ::testing::TestWithParam<ClassicLoss> {};

TEST_P(FlowClassicLoss, TheLosePanelAddsTheLevelsBeforeAndKeepsTheHigherRecord) {
  MatchScene::Options o;
  o.mode = PLayerInfo::MODE_CLASSIC;
  o.level = 3;
  PrefKeys::Set(PrefKeys::CLASSIC_HISCORE, GetParam().stored);  // set again by the scene's store
  MatchScene s(matchtest::Background(), {}, o);
  // Written once more after the scene is built, so that the loss is compared with this value
  // whatever the scene's setup left under the key.
  PrefKeys::Set(PrefKeys::CLASSIC_HISCORE, GetParam().stored);
  // With the record in memory at zero, an expected best of 50000 can come only from the stored
  // key.
  PLayerInfo::MapPlayer->HightScore = 0;  // a record made for the run
  PLayerInfo::Info->Score = GetParam().score;
  T().Lost();
  // 302 frames: the 5 seconds before the lose panel opens, plus two to spare.
  s.Frames(5 * 60 + 2);
  auto* lose = T().LoseUI->GetComponent<LoseUI>();
  EXPECT_EQ(lose->Score->text, std::to_string(GetParam().shown));
  EXPECT_EQ(lose->Best->text, std::to_string(GetParam().best));
  EXPECT_EQ(PrefKeys::Get(PrefKeys::CLASSIC_HISCORE), GetParam().best);
  // the classic result: the level reached, not three empty stars
  EXPECT_TRUE(Shown(lose->LevelRow));
  EXPECT_EQ(lose->Level->text, "3");
  EXPECT_FALSE(Shown(lose->StarSlots));
}

// A level-mode level keeps its energy bar and its lose panel's stars; the
// classic goal and the classic rows stay hidden.
TEST(FlowClassic, LevelModeShowsNoClassicGoal) {
  // The counterpart to the classic tests: the same loss and the same wait, but with the stars
  // shown and the level row hidden.
  MatchScene s(matchtest::Background(), {});
  EXPECT_FALSE(s.world().FindObject("ClassicGoal"));
  EXPECT_TRUE(s.world().FindObject("EnergyBar"));
  T().Lost();
  s.Frames(5 * 60 + 2);
  auto* lose = T().LoseUI->GetComponent<LoseUI>();
  EXPECT_TRUE(Shown(lose->StarSlots));
  EXPECT_FALSE(Shown(lose->LevelRow));
  EXPECT_FALSE(Shown(T().LevelUpUI));
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowClassicLoss,
                         ::testing::Values(ClassicLoss{5000, 2000, 12000, 12000},
                                           ClassicLoss{50000, 2000, 12000, 50000}));

// ------------------------------------------------------------------ the star

TEST(FlowStar, TheLastLayerReleasesTheStarInTheTopRowItsIntroRevealsItAndTheInstructionPauses) {
  // the top row has cells only at x 2 and 4; (0,0) carries the last layer
  Rows b = LineOfThree();
  for (int x : {0, 1, 3, 5, 6}) Put(b, x, 8, "#");
  // Derived after the holes were punched, so the top row's missing cells are missing in both maps.
  // The "2" put at (0,0) afterwards makes it the one cell still to be cleared, and the drag's line
  // across x 0 to 2 covers it.
  Rows cells = PlainCellsOf(b);
  Put(cells, 0, 0, "2");
  MatchScene s(b, cells);
  ASSERT_EQ(s.gc().CellNotEmpty, 1);
  s.Drag(2, 1, 2, 0);
  // A result of zero or more is the number of frames waited; the check stops the test here, before
  // the star is dereferenced, if none appeared within 200 frames.
  ASSERT_GE(s.FramesUntil([&] { return bool(s.gc().JewelStar); }, 200), 0);
  JewelObj* star = s.gc().JewelStar.get();
  const int x = static_cast<int>(star->jewel.JewelPosition.x);
  EXPECT_TRUE(x == 2 || x == 4) << x;
  EXPECT_EQ(star->jewel.JewelPosition.y, 8);
  EXPECT_FALSE(star->gameObject()->child(0)->activeSelf()) << "hidden until the intro ends";
  // A handle of the test's own to the effect. It turns false when the object is destroyed, which
  // is how the end of the intro is checked further down.
  engine::Ref<engine::GameObject> intro(JewelSpawner::spawn->StarEffect.get());
  ASSERT_TRUE(Shown(intro));
  s.Frames(59);
  // the first second it heads for the board's origin at 6 and 8 units a second
  EXPECT_LT(intro->localPosition.y, 8 - 5);
  const int reveal = s.FramesUntil([&] { return star->gameObject()->child(0)->activeSelf(); }, 100);
  // 1.75 seconds at 60 fps are 105 frames. The 59 already run are added to those counted by the
  // wait, with two frames of tolerance.
  EXPECT_NEAR(59 + reveal, 105, 2) << "revealed 1.75 s after the intro began: " << reveal;
  s.Frame();
  EXPECT_FALSE(intro);
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  // the star pops in, and the instruction opens at the end of that
  EXPECT_NEAR(s.FramesUntil([] { return Shown(T().Instruction); }, 60), 18, 2);
  EXPECT_EQ(s.gc().GameState, Timer::PAUSE);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_NE(scenes::DumpFlow().find("Panel instruction\n"), std::string::npos);
  T().Pause();  // does nothing over the instruction
  EXPECT_FALSE(Shown(T().PauseUI));
  BackKey(s);  // the back key closes it
  EXPECT_FALSE(Shown(T().Instruction));
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // NoSelect is what keeps the board from taking input, so it has to be off again for play to go
  // on.
  EXPECT_FALSE(Shown(T().NoSelect));
}

TEST(FlowStar, AStarPlacedOnTheOnlyCellOfItsColumnWinsAtOnce) {
  // the top row's one cell (3,8) has no cell below it: the star can never
  // fall, so it stands on the lowest cell of its column as it is placed
  Rows b = LineOfThree();
  // Leaves (3,8) as the top row's only cell, and the next loop removes the eight cells below it,
  // so the star has just one place to appear.
  for (int x = 0; x < kBoardWidth; ++x)
    if (x != 3) Put(b, x, 8, "#");
  for (int y = 0; y < 8; ++y) Put(b, 3, y, "#");
  Rows cells = PlainCellsOf(b);
  Put(cells, 0, 0, "2");
  MatchScene s(b, cells);
  ASSERT_EQ(s.gc().CellNotEmpty, 1);
  s.Drag(2, 1, 2, 0);
  // The star can't move to trigger a win, so the level has to end from its placement alone, within
  // 300 frames or 5 seconds.
  ASSERT_GE(s.FramesUntil([&] { return s.gc().GameState == Timer::WIN; }, 300), 0)
      << "the level never ended";
}

TEST(FlowStar, TheInstructionsCloseButtonResumesPlay) {
  MatchScene s(matchtest::Background());
  // Placing the star directly skips clearing the layers; the intro and instruction follow as
  // usual. Intro and pop-in take about 105 + 18 = 123 frames, well inside the limit of 200.
  JewelSpawner::spawn->SpawnStar({3, 8});
  ASSERT_GE(s.FramesUntil([] { return Shown(T().Instruction); }, 200), 0);
  Click(s, "CloseInstructionButton");
  EXPECT_FALSE(Shown(T().Instruction));
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(FlowStar, TheIntroSkipsQuietlyWhenTheStarIsAlreadyGone) {
  Rows b = matchtest::Background();
  MatchScene s(b);
  JewelSpawner::spawn->SpawnStar({3, 0});
  // Called before a single frame has run since the spawn, so the star is gone while its intro is
  // still at the start. The 120 frames below outlast the intro's 1.75 seconds.
  s.gc().WinChecker();  // on the bottom cell: won, the star leaves
  ASSERT_EQ(s.gc().GameState, Timer::WIN);
  s.Frames(120);
  EXPECT_FALSE(JewelSpawner::spawn->StarEffect) << "the intro ended";
  EXPECT_FALSE(Shown(T().Instruction)) << "no instruction over a won level";
}

// The same board and move with and without (3,0): the expected state depends only on whether a
// cell lies below the star's landing place.
struct StarColumn {
  const char* name;
  bool bottomCell;  // (3,0) exists
  int state;
};

class FlowStarColumn : public ::testing::TestWithParam<StarColumn> {};

// The drag swaps the 0 at (4,1) with the 1 at (3,1), and the cleared line lets the star fall from
// (3,2) to (3,1). Without (3,0) that is the column's lowest cell and wins; with it a jewel still
// lies below and play goes on.
TEST_P(FlowStarColumn, TheStarWinsOnTheLowestCellOfItsColumn) {
  // star at (3,2); a swap at (3,1)-(4,1) clears 0 0 0 in row 1 at x 1 to 3
  Rows b = matchtest::Background();
  Put(b, 3, 2, "99");
  Put(b, 1, 1, "0");
  Put(b, 2, 1, "0");
  Put(b, 3, 1, "1");
  Put(b, 4, 1, "0");
  if (!GetParam().bottomCell) Put(b, 3, 0, "#");
  MatchScene s(b);
  s.Drag(4, 1, 3, 1);
  s.Frames(90);
  EXPECT_EQ(s.gc().GameState, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowStarColumn,
                         ::testing::Values(StarColumn{"BottomCellMissing", false, Timer::WIN},
                                           StarColumn{"BottomCellThere", true, Timer::PLAYING}),
                         [](const auto& p) { return std::string(p.param.name); });

// The swap puts the star on (3,0) and lifts the 0 to (3,1), between the 0s at (2,1) and (4,1). The
// win is already set when Drag returns, so the finished line must not add its usual 30 points.
TEST(FlowStar, AStarSwappedDownWhileItsPartnerMakesALineWinsAndThatLineScoresNothing) {
  Rows b = matchtest::Background();
  Put(b, 3, 1, "99");
  Put(b, 3, 0, "0");
  Put(b, 2, 1, "0");
  Put(b, 4, 1, "0");
  MatchScene s(b);
  s.Drag(3, 1, 3, 0);
  EXPECT_EQ(s.gc().GameState, Timer::WIN);
  s.Frames(60);
  EXPECT_EQ(s.Score(), 0);
}

TEST(FlowStar, ANewSpecialJewelNeverTakesTheStarsCell) {
  MatchScene s(matchtest::Background());
  JewelSpawner::spawn->SpawnStar({3, 4});
  // Starts capturing after the star is placed, so the message found below comes from the refused
  // special jewel.
  engine::LogCapture log;
  EXPECT_EQ(JewelSpawner::spawn->SpawnJewelPower(2, 1, {3, 4, 0}), nullptr);
  // 99 is the star's type, the same value other boards here put down for it; the refused spawn
  // must leave it in the cell.
  EXPECT_EQ(s.Type(3, 4), 99);
  EXPECT_TRUE(log.ContainsPrefix("Special jewel skipped: the star holds its cell"));
}

// ------------------------------------------------------------------ win panel

struct WinCase {
  int score, time, total, stars;
};

class FlowWinStars : public ::testing::TestWithParam<WinCase> {};

// Follows the win along its timeline: no stars counted at once, the banner up after 3 seconds, the
// panel in its place after 8, then the gold stars one by one.
TEST_P(FlowWinStars, TheFinalScoreWithItsTimeBonusEarnsItsStarsOneEvery1Point7Seconds) {
  MatchScene s(matchtest::Background());
  PLayerInfo::Info->Score = GetParam().score;
  T().GameTime = GetParam().time;
  T().Win();
  EXPECT_EQ(Win()->star, 0);
  s.Frames(3 * 60 + 1);
  EXPECT_TRUE(Shown(T().WinAnimationUI));
  EXPECT_TRUE(Shown(T().StarsUIWin));
  s.Frames(5 * 60);
  ASSERT_TRUE(Shown(T().WinUI));
  EXPECT_FALSE(Shown(T().WinAnimationUI)) << "the banner's ends stick out behind the panel";
  EXPECT_FALSE(Shown(T().StarsUIWin));
  WinUI* w = Win();
  EXPECT_EQ(w->playerScore, GetParam().total);
  EXPECT_EQ(w->Score->text, std::to_string(GetParam().total));
  // The label shows the seconds left, not the points they bring: 20 seconds read "20" although
  // they add 10000.
  EXPECT_EQ(w->TimeBonus->text, std::to_string(GetParam().time));
  EXPECT_EQ(w->star, GetParam().stars);
  EXPECT_NE(scenes::DumpFlow().find("Stars " + std::to_string(GetParam().stars) + "\n"),
            std::string::npos);
  // When the panel opens only the first gold star is lit, even for a result of three; the others
  // follow at steps of 102 frames, which is 1.7 seconds.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(w->Stargold[static_cast<size_t>(i)]->activeSelf(), i == 0) << i;
  }
  s.Frames(102);
  EXPECT_EQ(w->Stargold[1]->activeSelf(), GetParam().stars >= 2);
  EXPECT_FALSE(w->Stargold[2]->activeSelf());
  s.Frames(102);
  EXPECT_EQ(w->Stargold[2]->activeSelf(), GetParam().stars >= 3);
}

// The cases sit on the borders between star counts: 59500 earns one star and 60000 two, 79500
// without its bonus would fall short of 80000, which earns three.
INSTANTIATE_TEST_SUITE_P(Flow, FlowWinStars,
                         ::testing::Values(WinCase{59500, 0, 59500, 1}, WinCase{60000, 0, 60000, 2},
                                           WinCase{80000, 0, 80000, 3},
                                           WinCase{50000, 20, 60000, 2},
                                           WinCase{79500, 1, 80000, 3}));

// Checks what a result leaves in the progress list and the stored keys. The tests build the scene
// first and call Record afterwards, so that the run ends on the record made here.
class FlowSave : public ::testing::Test {
 protected:
  // Level `level` of a fresh progress list is played with this record.
  std::shared_ptr<Player> Record(int level, int stars, int best) {
    DataLoader::SeedIfFirstRun();
    DataLoader::LoadProgress();
    // Levels count from 1 and the list from 0, so level 4 is entry 3. The pointer is shared with
    // the list and with MapPlayer: what the win writes can be read through the returned one.
    auto r = DataLoader::MyData[static_cast<size_t>(level - 1)];
    r->Locked = false;
    r->Stars = stars;
    r->HightScore = best;
    PLayerInfo::MapPlayer = r;
    return r;
  }
};

TEST_F(FlowSave, AThreeStarRecordWonAgainWithOneStarKeepsThreeAndTheSaveUnlocksTheNextLevel) {
  MatchScene s(matchtest::Background());
  auto r = Record(4, 3, 90000);
  // 1000 points and no time bonus earn one star, less than the record on both counts, so neither
  // its 3 stars nor its 90000 may drop.
  PLayerInfo::Info->Score = 1000;
  T().GameTime = 0;
  T().Win();
  s.Frames(8 * 60 + 2);
  EXPECT_EQ(Win()->star, 1) << "the stars earned are shown";
  EXPECT_EQ(r->Stars, 3);
  EXPECT_EQ(Win()->Best->text, "90000");
  EXPECT_EQ(PrefKeys::Get(PrefKeys::LEVEL_COMPLETE), 4);
  // Emptying the list forces the next load to fetch from storage; without it the checks below
  // could pass on records merely left in memory. Entry 3 is level 4, entry 4 the level it unlocks.
  DataLoader::MyData.clear();
  DataLoader::LoadProgress();
  EXPECT_EQ(DataLoader::MyData[3]->Stars, 3);
  EXPECT_EQ(DataLoader::MyData[3]->HightScore, 90000);
  EXPECT_FALSE(DataLoader::MyData[4]->Locked);
  EXPECT_FALSE(Shown(Win()->SaveNotice));
}

TEST_F(FlowSave, AWinRaisesTheBestEvenWithoutABestLabel) {
  MatchScene s(matchtest::Background());
  auto r = Record(4, 0, 100);
  // With the label gone, the record and the flow dump must still get the new best, so the update
  // may not hang on the text being drawn.
  Win()->Best.reset();
  PLayerInfo::Info->Score = 4000;
  T().GameTime = 0;
  T().Win();
  s.Frames(8 * 60 + 2);
  EXPECT_EQ(r->HightScore, 4000);
  EXPECT_NE(scenes::DumpFlow().find("Best 4000\n"), std::string::npos);
}

TEST_F(FlowSave, ALossSavesNothingAndLeavesTheBestScore) {
  MatchScene s(matchtest::Background());
  auto r = Record(4, 1, 100);
  // Far above the best of 100, so that a loss that wrongly counted as a result would show in both
  // the panel and the record.
  PLayerInfo::Info->Score = 50000;
  T().TimeUp();
  s.Frames(5 * 60 + 2);
  ASSERT_TRUE(Shown(T().LoseUI));
  EXPECT_EQ(T().LoseUI->GetComponent<LoseUI>()->Best->text, "100");
  EXPECT_EQ(r->HightScore, 100);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("LevelComplete"));
  // Runs through the full 8 seconds a win panel would need, to show that neither the panel nor a
  // save arrives late.
  T().Win();  // a later win does not replace the loss
  s.Frames(8 * 60 + 2);
  EXPECT_FALSE(Shown(T().WinUI));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("LevelComplete"));
  EXPECT_EQ(s.gc().GameState, Timer::LOST);
}

TEST_F(FlowSave, WinningLevel720SavesItAndUnlocksNothing) {
  MatchScene s(matchtest::Background(), {}, Level(720, "\n100\t270\t1\n"));
  auto r = Record(720, 0, 0);
  // No points are set here, so the best of 5000 comes from the time bonus alone: 10 seconds at 500
  // each.
  T().GameTime = 10;
  T().Win();
  s.Frames(8 * 60 + 2);
  EXPECT_EQ(PrefKeys::Get(PrefKeys::LEVEL_COMPLETE), 720);
  // Level 720 is the last, so the list must keep its size instead of growing by a record for a
  // next level.
  EXPECT_EQ(DataLoader::MyData.size(), 720u);
  EXPECT_EQ(r->HightScore, 5000);
}

// ------------------------------------------------------------------ endings

struct Ending {
  const char* name;
  void (*first)();
  void (*second)();
  int state;
};

class FlowFirstEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(FlowFirstEnding, StandsAgainstALaterOne) {
  MatchScene s(matchtest::Background());
  GetParam().first();
  s.Frames(30);
  GetParam().second();
  // Nine seconds outlast both the 5-second wait for the lose panel and the 8-second one for the
  // win panel, so a panel wrongly opened by the second ending would be up by now.
  s.Frames(9 * 60);
  EXPECT_EQ(s.gc().GameState, GetParam().state);
  EXPECT_EQ(Shown(T().WinUI), GetParam().state == Timer::WIN);
  EXPECT_EQ(Shown(T().LoseUI), GetParam().state == Timer::LOST);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowFirstEnding,
    ::testing::Values(Ending{"LostThenWin", [] { T().TimeUp(); }, [] { T().Win(); }, Timer::LOST},
                      Ending{"WinThenLost", [] { T().Win(); }, [] { T().Lost(); }, Timer::WIN},
                      Ending{"LostThenLevelUp", [] { T().Lost(); }, [] { T().ClassicLvUp(); },
                             Timer::LOST}),
    [](const auto& p) { return std::string(p.param.name); });

// The loss has already happened when the scene is ready. The time must then stay at 0 and not
// count on below it.
TEST(FlowEndings, ABossMapWithTimeZeroIsLostAtTheFirstStepAndStaysLost) {
  MatchScene s(matchtest::Background(), {}, Level(3, "\n100\t0\t1\n"));
  EXPECT_EQ(s.gc().GameState, Timer::LOST);
  s.Frames(60);
  EXPECT_EQ(s.gc().GameState, Timer::LOST);
  EXPECT_EQ(T().GameTime, 0);
}

TEST(FlowEndings, PauseDuringTheBannersOnlyClicks) {
  MatchScene s(matchtest::Background());
  T().Win();
  // 200 frames lie between the win banner at 3 seconds (180) and the panel at 8 (480), so the
  // pause falls while the banner is up.
  s.Frames(200);
  const int clicks = s.Sounds("Click");
  T().Pause();
  EXPECT_EQ(s.Sounds("Click"), clicks + 1);
  EXPECT_FALSE(Shown(T().PauseUI));
  EXPECT_EQ(s.gc().GameState, Timer::WIN);
}

// ------------------------------------------------------------------ buttons

struct RestartCase {
  int level;
  const char* tail;
  bool stored;
};

class FlowRestart : public ::testing::TestWithParam<RestartCase> {};

// The key is checked right after the click, before more frames run, because the new scene removes
// it. A hundred frames later the same level must be playing and the key gone; the 2 is the last
// number of the boss map's tail.
TEST_P(FlowRestart, RestartPlaysTheLevelAgainAndABossLevelKeepsItsBoss) {
  MatchScene s(matchtest::Background(), {}, Level(GetParam().level, GetParam().tail));
  T().Pause();
  Click(s, "RestartButton");
  // the boss is stored for the new scene, which reads the key and deletes it
  EXPECT_EQ(engine::PlayerPrefs::HasKey("BN"), GetParam().stored);
  if (GetParam().stored) {
    EXPECT_EQ(PrefKeys::Get(PrefKeys::BN), 2);
  }
  s.Frames(100);
  EXPECT_EQ(PLayerInfo::MapPlayer->Level, GetParam().level);
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("BN"));
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowRestart,
                         ::testing::Values(RestartCase{4, "", false},
                                           RestartCase{6, "\n100\t270\t2\n", true}));

class FlowNext : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FlowNext, NextPointsTheMapAtTheNextLevelAndPastTheLastAtNothing) {
  // 720 is divisible by three and gets a tail, 719 is not and gets none.
  const std::string tail = GetParam().first % 3 == 0 ? "\n100\t270\t1\n" : "";
  MatchScene s(matchtest::Background(), {}, Level(GetParam().first, tail));
  T().Win();
  s.Frames(8 * 60 + 2);
  Click(s, "NextButton");
  EXPECT_EQ(flow::StarPointMoveIndex(), GetParam().second);
}

// The index counts from 0: after level 719 it is 719, which stands for level 720; after 720 there
// is no next level and it is -1.
INSTANTIATE_TEST_SUITE_P(Flow, FlowNext,
                         ::testing::Values(std::pair{719, 719}, std::pair{720, -1}));

struct HomeCase {
  int mode;
  const char* scene;
};

class FlowHome : public ::testing::TestWithParam<HomeCase> {};

TEST_P(FlowHome, HomeLeavesForTheMapInLevelModeAndTheHomeScreenInClassicMode) {
  MatchScene::Options o;
  o.mode = GetParam().mode;
  MatchScene s(matchtest::Background(), {}, o);
  T().Pause();
  Click(s, "HomeButton");
  s.Frames(2);
  EXPECT_EQ(s.world().activeScene(), GetParam().scene);
  // This flag and the time scale are static, so they outlive the scene; a value left over from the
  // pause would carry into the next one.
  EXPECT_FALSE(GameController::action);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowHome,
                         ::testing::Values(HomeCase{PLayerInfo::MODE_LEVEL, "MapScene"},
                                           HomeCase{PLayerInfo::MODE_CLASSIC, "HomeScene"}));

// ------------------------------------------------------------------ offers

struct OfferCase {
  int offer;
  const char* main;
  const char* description;
  bool timeLine;
};

class FlowOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(FlowOffer, OpensWithItsTextsAndTheRewardIsGranted) {
  MatchScene s(matchtest::Background());
  const int before = T().GameTime;
  T().ShowWatchVideoPopup(GetParam().offer);
  ASSERT_TRUE(Shown(T().watchAdUI));
  auto* offer = T().watchAdBooster.get();
  EXPECT_EQ(offer->whichBoosterType, GetParam().offer);
  EXPECT_EQ(offer->MainText->text, GetParam().main);
  EXPECT_EQ(offer->DescriptionText->text, GetParam().description);
  EXPECT_EQ(Shown(offer->TimeText->gameObject()), GetParam().timeLine);
  EXPECT_TRUE(Shown(T().NoSelect));
  EXPECT_TRUE(flow::IsRewardAd());
  // modal: a drag on the board picks nothing
  s.Press(2, 1);
  EXPECT_FALSE(s.gc().Pointer);
  s.Release();
  // Raises the completion event directly, so this test covers the reward without playing a video;
  // FlowOfferAds goes through the watch button and the ad layer.
  AdController::onVideoCompleted.Raise(GetParam().offer);
  s.Frames(1);
  switch (GetParam().offer) {
    case 0:
      EXPECT_EQ(T().GameTime, before + 5);
      EXPECT_TRUE(Shown(T().watchAdUI)) << "stays open for another video";
      // Over a second with the popup still open: the label must show the added 5 seconds and not a
      // time that has run on.
      s.Frames(61);
      EXPECT_EQ(T().watchAdTimeText->text, Timer::FormatTime(before + 5));
      Click(s, "CloseOfferButton");
      break;
    case 1:
      EXPECT_TRUE(s.gc().isMultiColorAvailable);
      EXPECT_FALSE(Shown(T().watchAdUI));
      break;
    case 2:
      EXPECT_TRUE(s.gc().isRawAvailable);
      EXPECT_FALSE(Shown(T().watchAdUI));
      break;
  }
  // 4 is what the popup holds once no offer is open, as opposed to 0 to 2 for the offers. The time
  // offer gets there through its close button, the other two through the reward itself.
  EXPECT_EQ(offer->whichBoosterType, 4);
  EXPECT_FALSE(flow::IsRewardAd());
  EXPECT_FALSE(Shown(T().NoSelect));
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowOffer,
                         ::testing::Values(OfferCase{0, "Current time left",
                                                     "watch ad for more time?", true},
                                           OfferCase{1, "watch ad for Booster?", "", false},
                                           OfferCase{2, "watch ad for Booster?", "", false}));

// 268 + 3 * 5 = 283: no cap at 270, and the popup need not be reopened between rewards.
TEST(FlowOffer, ExtraTimeGoesPast270AndEveryVideoAddsFive) {
  MatchScene s(matchtest::Background());
  T().GameTime = 268;
  T().ShowWatchVideoPopup(0);
  for (int i = 0; i < 3; ++i) T().BoosterReward(0);
  EXPECT_EQ(T().GameTime, 283);
}

// Each refusal is tested by itself: the pause is lifted before the booster is armed, and the
// booster is put back to None before the time runs out, so an earlier reason can't cover for a
// later one.
TEST(FlowOffer, NoOfferOpensWhilePausedWithABoosterArmedOrOnceTheLevelIsOver) {
  MatchScene s(matchtest::Background());
  T().Pause();
  T().ShowWatchVideoPopup(1);
  EXPECT_FALSE(Shown(T().watchAdUI));
  T().Resume();
  s.gc().currentBooster = GameController::BoosterType::Raw;
  T().ShowWatchVideoPopup(1);
  EXPECT_FALSE(Shown(T().watchAdUI));
  s.gc().currentBooster = GameController::BoosterType::None;
  T().TimeUp();
  T().ShowWatchVideoPopup(1);
  EXPECT_FALSE(Shown(T().watchAdUI));
  T().BoosterReward(1);  // a video that ends after the loss grants nothing
  EXPECT_FALSE(s.gc().isMultiColorAvailable);
}

TEST(FlowOffer, AnOfferOpenWhenTheLevelEndsGoesWithIt) {
  MatchScene s(matchtest::Background());
  T().ShowWatchVideoPopup(0);
  T().Win();  // a boss hit landing while the offer is open
  EXPECT_FALSE(Shown(T().watchAdUI));
  EXPECT_FALSE(flow::IsRewardAd());
  EXPECT_EQ(T().watchAdBooster->whichBoosterType, 4);
  // Closing an offer normally frees the board; here the level is over, so the block stays although
  // the popup has gone.
  EXPECT_TRUE(Shown(T().NoSelect));
}

TEST(FlowOffer, AnOfferOpenAcrossAPauseKeepsTheBoardBlocked) {
  MatchScene s(matchtest::Background());
  T().ShowWatchVideoPopup(2);
  T().Pause();
  T().Resume();
  // Both the pause and the offer want the board blocked. Resume may not lift it while the offer is
  // open; only hiding the offer does.
  EXPECT_TRUE(Shown(T().NoSelect));
  T().HideWatchVid();
  EXPECT_FALSE(Shown(T().NoSelect));
}

}  // namespace

// ------------------------------------------------------------ offers and the ad layer

struct AdFlow {
  const char* provider;
  int offer;
  bool granted;
};

class FlowOfferAds : public ::testing::TestWithParam<AdFlow> {
 protected:
  // Runs before the test body builds its scene, so the ad layer meets the chosen provider from the
  // first frame. The provider is set globally, which is why TearDown takes it away again.
  void SetUp() override { ads::SetProvider(ads::MakeProvider(GetParam().provider)); }
  void TearDown() override { ads::SetProvider(nullptr); }
};

TEST_P(FlowOfferAds, TheWatchButtonPlaysTheVideoAndTheRewardArrivesThroughTheAdLayer) {
  MatchScene s(matchtest::Background());
  ASSERT_TRUE(AdController::controller);
  s.Frames(5);  // the video has loaded, or failed to
  const int before = T().GameTime;
  T().ShowWatchVideoPopup(GetParam().offer);
  Click(s, "WatchButton");
  s.Frames(10 * 60);  // the house video counts down 5 s and closes itself
  // An exact comparison works even after 10 seconds of frames, because the open popup holds the
  // clock: the time is either unchanged or exactly 5 more.
  const bool timeAdded = T().GameTime == before + 5;
  const bool multi = s.gc().isMultiColorAvailable, row = s.gc().isRawAvailable;
  switch (GetParam().offer) {
    case 0:
      EXPECT_EQ(timeAdded, GetParam().granted);
      EXPECT_TRUE(Shown(T().watchAdUI)) << "the time offer stays open";
      EXPECT_EQ(T().GameTime, GetParam().granted ? before + 5 : before) << "and holds the clock";
      break;
    case 1:
      EXPECT_EQ(multi, GetParam().granted);
      EXPECT_FALSE(row);
      // A granted booster closes the popup, while a failed video leaves it open, so the player
      // still has the offer in front of them.
      EXPECT_EQ(Shown(T().watchAdUI), !GetParam().granted);
      break;
    case 2:
      EXPECT_EQ(row, GetParam().granted);
      EXPECT_FALSE(multi);
      EXPECT_EQ(Shown(T().watchAdUI), !GetParam().granted);
      break;
  }
  // Only the time offer and the failed ones are still open here. With the popup closed either way,
  // 121 frames must be enough for the clock to lose a second.
  if (Shown(T().watchAdUI)) Click(s, "CloseOfferButton");
  const int held = T().GameTime;
  s.Frames(2 * 60 + 1);
  EXPECT_LT(T().GameTime, held) << "the countdown runs again once the popup is closed";
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowOfferAds,
                         ::testing::Values(AdFlow{"house", 0, true}, AdFlow{"house", 1, true},
                                           AdFlow{"house", 2, true}, AdFlow{"fail", 0, false},
                                           AdFlow{"fail", 1, false}, AdFlow{"fail", 2, false}),
                         [](const auto& p) {
                           // Provider and offer together make each name unique, from "house0" to
                           // "fail2", and gtest accepts only letters, digits and underscores in
                           // them.
                           return std::string(p.param.provider) + std::to_string(p.param.offer);
                         });
