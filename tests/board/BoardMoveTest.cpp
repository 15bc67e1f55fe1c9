// The move finder, the idle hint and its timing, and the no-move check with
// the level-mode reshuffle and the classic-mode loss.
#include "BoardFixture.h"

using namespace boardtest;

namespace {

// Three of colour 1: two in the bottom row and one diagonally above the end.
std::string DiagonalMove() {
  // The last string is row 0, so the 1s sit at (0, 0), (1, 0) and (2, 1). Swapping (2, 1) with (2,
  // 0) below it fills columns 0 to 2 of the bottom row.
  return JewelLayout({
      "--1----",
      "11-----",
  });
}

}  // namespace

class BoardMove : public BoardTest {};

TEST_F(BoardMove, SearchOrderAndObstacleRules) {
  // 8: a multi-colour jewel without its power
  const testutil::Legend eight{{'8', "8"}};
  // Neither board has a special cell or a ready move, so each row of the table differs from them
  // only in what it sets up.
  const std::string plain = CellMap({}), still = JewelLayout({});
  // mover and partner are compared only when found is true; the empty pairs in the other rows are
  // placeholders.
  struct Case {
    const char* what;
    std::string map, jewels;
    bool found;
    engine::Vec2 mover, partner;
  } cases[] = {
      {"no move at all", plain, still, false, {}, {}},
      {"two in a row and a third diagonally", plain, DiagonalMove(), true, {2, 1}, {2, 0}},
      {"the mover is locked", CellMap({"--L----", "-------"}), DiagonalMove(), false, {}, {}},
      {"the mover is iced", CellMap({"--I----", "-------"}), DiagonalMove(), false, {}, {}},
      {"the line would pass a lock", CellMap({"L------"}), DiagonalMove(), false, {}, {}},
      {"a multi-colour jewel is always a move",
       plain,
       JewelLayout({"-------", "-------", "----8--", "~"}, eight),
       true,
       {3, 6},
       {4, 6}},
      {"a multi-colour jewel boxed in by obstacles",
       CellMap({"L------", "-I-----"}),
       JewelLayout({"8------"}, eight),
       false,
       {},
       {}},
      {"a lone move at the top right",
       plain,
       JewelLayout({"----22-", "------2", "~"}),
       true,
       {6, 7},
       {6, 8}},
      {"the leftmost column wins",
       plain,
       JewelLayout({"----22-", "------2", "~", "--1----", "11-----"}),
       true,
       {2, 1},
       {2, 0}},
  };
  for (auto& c : cases) {
    // Every case loads a fresh board, so obstacles or a pair found in one row cannot carry over to
    // the next.
    ASSERT_TRUE(Load(c.map, c.jewels)) << c.what;
    auto* sp = Supporter::sp.get();
    // The return value runs against the name: true means a move was found. The isNomove flag holds
    // the opposite, and the search must leave both in step.
    EXPECT_EQ(sp->isNoMoreMove(), c.found) << c.what;
    EXPECT_EQ(sp->isNomove, !c.found) << c.what;
    if (c.found) {
      // Index 0 is the jewel that moves and index 1 the one it swaps with. The order matters: for
      // the diagonal board it is (2, 1), then (2, 0).
      EXPECT_EQ(sp->AvaiableMove[0], c.mover) << c.what;
      EXPECT_EQ(sp->AvaiableMove[1], c.partner) << c.what;
      EXPECT_EQ(sp->AvaiableObj[0].get(), J(c.mover.x, c.mover.y)) << c.what;
      EXPECT_EQ(sp->AvaiableObj[1].get(), J(c.partner.x, c.partner.y)) << c.what;
    } else {
      // A failed search must leave both handles empty, or a hint could animate a pair that is no
      // move.
      EXPECT_FALSE(sp->AvaiableObj[0] || sp->AvaiableObj[1]) << c.what;
    }
  }
}

TEST_F(BoardMove, HintAfterThreeSecondsThenEveryTwoAndAHalfAndNotWhilePaused) {
  ASSERT_TRUE(Load(PlainMap(), "", 1, 4));
  auto* sp = Supporter::sp.get();
  std::vector<int64_t> fired;
  float last = sp->SP_DELAY;
  // SP_DELAY counts down, so a rise between two frames means the hint fired and the delay was set
  // anew. Stepping one frame at a time gives the exact frame of each firing.
  auto run = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Frames(1);
      if (sp->SP_DELAY > last) fired.push_back(world().frameCount);
      last = sp->SP_DELAY;
    }
  };
  run(260);  // to frame 360
  // At 60 frames a second the hints fall near frames 181 and 332; the third would come near 483,
  // well after frame 360.
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_NEAR(fired[0], 181, 1) << "3.0 s after the scene started";
  EXPECT_NEAR(fired[1] - fired[0], 151, 1) << "then every 2.5 s (and the frame that fires it)";
  ASSERT_TRUE(sp->AvaiableObj[0] && sp->AvaiableObj[1]);
  EXPECT_TRUE(sp->AvaiableObj[0]->PictureAnimation()->IsPlaying("Suggesttion"));
  EXPECT_TRUE(sp->AvaiableObj[1]->PictureAnimation()->IsPlaying("Suggesttion"));

  // a touch stops the hint and puts the pictures back
  sp->StopSuggestionAnim();
  for (auto& j : sp->AvaiableObj) {
    EXPECT_FALSE(j->PictureAnimation()->IsPlaying("Suggesttion"));
    EXPECT_EQ(j->gameObject()->child(0)->localPosition, engine::Vec3(0, 0, 0));
    EXPECT_EQ(j->gameObject()->child(0)->localEulerAngles, engine::Vec3(0, 0, 0));
  }

  run(40);  // frame 400: about 1.35 s left
  float left = sp->SP_DELAY;
  Timer::timer->Pause();
  // 300 frames are 5 s, far more than the time left, so a timer that ignored the pause would
  // certainly fire here.
  run(300);
  EXPECT_EQ(sp->SP_DELAY, left) << "paused: the hint timer stands still";
  EXPECT_EQ(fired.size(), 2u);
  Timer::timer->Resume();
  int64_t resumed = world().frameCount;
  // 120 frames cover the remaining 81 or so but not another 151 after them, so exactly one more
  // hint fits.
  run(120);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_NEAR(fired[2] - resumed, left * 60, 2) << "it goes on with the time it had left";

  // a removal restarts the 2.5 s
  run(60);
  sp->RefreshTime();
  // The refresh itself raises SP_DELAY. Without taking the new value here, run would record that
  // rise as a firing.
  last = sp->SP_DELAY;
  // About 99 frames have passed since the third hint, so without the refresh the next would come
  // some 52 frames from now instead of 151.
  int64_t refreshed = world().frameCount;
  run(200);
  ASSERT_EQ(fired.size(), 4u) << ::testing::PrintToString(fired) << " refreshed " << refreshed;
  EXPECT_NEAR(fired[3] - refreshed, 151, 1);
}

TEST_F(BoardMove, NoMoveInLevelModeReshufflesKeepingStarAndObstacles) {
  // U: ice over a layer
  std::string map =
      CellMap({"-------", "-------", "-----U-", "~", "-L-----", "-------"}, {{'U', "25"}});
  std::string layout = JewelLayout({"---*---", "~"});
  ASSERT_TRUE(Load(map, layout, 1, 4));
  ASSERT_TRUE(Supporter::sp->isNomove);
  JewelObj* star = J(3, 8);
  // These handles turn false once their jewel is destroyed, which is how the replacement is
  // detected below. The star survives, so a plain pointer is enough for it.
  engine::Ref<JewelObj> locked = J(1, 1), iced = J(5, 6), plain = J(0, 0);
  auto* timer = Timer::timer.get();
  ASSERT_FALSE(timer->NoSelect->activeSelf());

  GC().drop->StartCoroutine(GC().drop->checkNomoremove());
  Seconds(0.5);
  Frames(1);
  EXPECT_TRUE(timer->NoSelect->activeSelf());
  EXPECT_TRUE(timer->Nomove->activeSelf());
  EXPECT_TRUE(plain->PictureAnimation()->IsPlaying("Disable"));
  EXPECT_FALSE(star->PictureAnimation()->IsPlaying("Disable"));
  // About 1.2 s into the check the old jewels are gone and the new ones are growing in, while the
  // notice is still up.
  Seconds(0.7);
  Frames(1);
  EXPECT_FALSE(locked || iced || plain) << "every jewel but the star is replaced";
  EXPECT_EQ(J(3, 8), star);
  EXPECT_EQ(star->jewel.JewelPosition, engine::Vec2(3, 8));
  EXPECT_EQ(C(1, 1)->cell.CellEffect, 4);
  // Code 25 splits into layer type 2 and effect 5, and the reshuffle must preserve both halves
  // even though the jewel on the cell is new.
  EXPECT_EQ(C(5, 6)->cell.CellEffect, 5);
  EXPECT_EQ(C(5, 6)->cell.CellType, 2);
  EXPECT_TRUE(J(1, 1) && J(5, 6) && J(0, 0));
  // A usable new fill needs both: no line already standing, and at least one move to make.
  EXPECT_FALSE(HasLine());
  EXPECT_FALSE(Supporter::sp->isNomove);
  EXPECT_TRUE(J(0, 0)->PictureAnimation()->IsPlaying("Enable"));
  EXPECT_TRUE(timer->Nomove->activeSelf());
  Seconds(0.75);
  EXPECT_FALSE(timer->Nomove->activeSelf());
  EXPECT_FALSE(timer->NoSelect->activeSelf());
  EXPECT_EQ(GC().GameState, Timer::PLAYING);
}

TEST_F(BoardMove, NoMoveInClassicModeLosesTheGame) {
  ASSERT_TRUE(Load(PlainMap(), StillLayout(), 0, 4));
  // The capture starts before the coroutine so that the loss message cannot slip by.
  engine::LogCapture log;
  GC().drop->StartCoroutine(GC().drop->checkNomoremove());
  Seconds(0.5);
  Frames(1);
  EXPECT_EQ(GC().GameState, Timer::LOST);
  EXPECT_TRUE(log.Contains("LOSE"));
  EXPECT_TRUE(Timer::timer->NoSelect->activeSelf());
  EXPECT_FALSE(Timer::timer->Nomove->activeSelf());
  Seconds(1);
  // Either sign of dimming will do: the clip is still current, or the picture has already shrunk
  // below 0.9.
  EXPECT_TRUE(J(0, 0)->PictureAnimation()->current() == "Disable" ||
              J(0, 0)->gameObject()->child(0)->localScale.x < 0.9f)
      << "the lose sequence dims every jewel";
}

TEST_F(BoardMove, BoardWithAMovePassesTheCheck) {
  ASSERT_TRUE(Load(PlainMap(), "", 1, 4));
  GC().drop->StartCoroutine(GC().drop->checkNomoremove());
  // One second is well past the 0.5 s at which a board without a move shows its blocker.
  Seconds(1);
  EXPECT_FALSE(Timer::timer->NoSelect->activeSelf());
  EXPECT_FALSE(Timer::timer->Nomove->activeSelf());
  EXPECT_EQ(GC().GameState, Timer::PLAYING);
}

TEST_F(BoardMove, EndedLevelKeepsItsEndingThroughTheNoMoveCheck) {
  // a board without a move after the level has ended: no reshuffle, no (second)
  // loss, and the ending's input blocker stays; an ending before the new fill
  // stops the reshuffle, one after it keeps its blocker
  struct Case {
    const char* what;
    int mode;
    // The delays straddle the stages of the check: 0.2 is before the notice, 0.8 and 1.0 lie
    // between the notice and the new fill, and 1.5 is after the fill but before the notice goes.
    double endAfter;  // seconds after the check starts
    bool won;         // else the time runs out
    bool reshuffled;
  } cases[] = {
      {"level mode, won before the check", 1, 0.2, true, false},
      {"classic mode, won before the check", 0, 0.2, true, false},
      {"level mode, won while the jewels dim", 1, 0.8, true, false},
      {"level mode, time up while the jewels dim", 1, 1.0, false, false},
      {"level mode, won while the new jewels grow", 1, 1.5, true, true},
  };
  for (auto& c : cases) {
    ASSERT_TRUE(Load(PlainMap(), StillLayout(), c.mode, 4)) << c.what;
    engine::Ref<JewelObj> plain = J(0, 0);
    auto* timer = Timer::timer.get();
    GC().drop->StartCoroutine(GC().drop->checkNomoremove());
    Seconds(c.endAfter);
    // Opened just before the ending, so the count covers the ending and whatever the check does
    // afterwards. Time running out must log one loss, not two.
    engine::LogCapture log;
    if (c.won)
      timer->Win();
    else
      timer->TimeUp();
    ASSERT_TRUE(timer->NoSelect->activeSelf()) << c.what;
    // Three seconds outlast the whole reshuffle, so any step that still wanted to run has had its
    // chance.
    Seconds(3);
    EXPECT_EQ(GC().GameState, c.won ? Timer::WIN : Timer::LOST) << c.what;
    EXPECT_EQ(log.Count("LOSE"), c.won ? 0 : 1) << c.what;
    EXPECT_TRUE(timer->NoSelect->activeSelf()) << c.what << ": touches stay off the board";
    EXPECT_FALSE(timer->Nomove->activeSelf()) << c.what;
    // An empty handle means the jewel at (0, 0) was replaced, which may happen only when the
    // ending came after the new fill.
    EXPECT_EQ(!plain, c.reshuffled) << c.what;
  }
}

TEST_F(BoardMove, PauseDuringAReshuffleKeepsTheBoardBlocked) {
  ASSERT_TRUE(Load(PlainMap(), StillLayout(), 1, 4));
  auto* timer = Timer::timer.get();
  GC().drop->StartCoroutine(GC().drop->checkNomoremove());
  Seconds(0.8);  // the notice is up, the jewels dim
  ASSERT_TRUE(timer->Nomove->activeSelf());
  timer->Pause();
  Seconds(1);
  timer->Resume();
  EXPECT_TRUE(timer->NoSelect->activeSelf()) << "no touch reaches jewels about to be replaced";
  // Only 1.2 s of the check have been played. Had it run on through the pause it would stand at
  // 2.2 s, with the blocker already gone.
  Seconds(0.4);
  EXPECT_TRUE(timer->NoSelect->activeSelf());
  Seconds(1.2);
  EXPECT_FALSE(timer->Nomove->activeSelf());
  EXPECT_FALSE(timer->NoSelect->activeSelf()) << "the reshuffle gives the board back";
  // an ordinary pause hides the blocker again on resume
  timer->Pause();
  Frames(2);
  timer->Resume();
  EXPECT_FALSE(timer->NoSelect->activeSelf());
}
