// The level flow through the real play scene, frame by frame at 60 fps: the
// win panel's stars and the save of a won or lost level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowFixture.h"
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

using namespace flowtest;

// ------------------------------------------------------------------ win panel

struct WinCase {
  // The total is the score plus 500 points for each second left: 50000 with 20 seconds gives
  // 60000, and 79500 with 1 second gives 80000.
  int score, time, total, stars;
};

class FlowWinStars : public ::testing::TestWithParam<WinCase> {};

TEST_P(FlowWinStars, TheFinalScoreWithItsTimeBonusEarnsItsStarsOneEvery1Point7Seconds) {
  MatchScene s(matchtest::Background());
  PLayerInfo::Info->Score = GetParam().score;
  T().GameTime = GetParam().time;
  T().Win();
  // The star count is still zero right after Win(); it is worked out later in the win sequence, so
  // it can't be read here.
  EXPECT_EQ(Win()->star, 0);
  s.Frames(3 * 60 + 1);
  EXPECT_TRUE(Shown(T().WinAnimationUI));
  EXPECT_TRUE(Shown(T().StarsUIWin));
  // These five seconds follow the three of the banner, so the panel is checked about eight seconds
  // after Win().
  s.Frames(5 * 60);
  ASSERT_TRUE(Shown(T().WinUI));
  EXPECT_FALSE(Shown(T().WinAnimationUI)) << "the banner's ends stick out behind the panel";
  EXPECT_FALSE(Shown(T().StarsUIWin));
  WinUI* w = Win();
  EXPECT_EQ(w->playerScore, GetParam().total);
  EXPECT_EQ(w->Score->text, std::to_string(GetParam().total));
  EXPECT_EQ(w->TimeBonus->text, std::to_string(GetParam().time));
  EXPECT_EQ(w->star, GetParam().stars);
  EXPECT_NE(scenes::DumpFlow().find("Stars " + std::to_string(GetParam().stars) + "\n"),
            std::string::npos);
  // At this moment just the first gold star is on, even for a three star total, because the others
  // are revealed one by one.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(w->Stargold[static_cast<size_t>(i)]->activeSelf(), i == 0) << i;
  }
  // 102 frames at 60 fps are 1.7 seconds, the gap between two stars. The third must still be off
  // here, whatever was earned.
  s.Frames(102);
  EXPECT_EQ(w->Stargold[1]->activeSelf(), GetParam().stars >= 2);
  EXPECT_FALSE(w->Stargold[2]->activeSelf());
  s.Frames(102);
  EXPECT_EQ(w->Stargold[2]->activeSelf(), GetParam().stars >= 3);
}

// The scores sit on both sides of the limits: 59500 earns one star and 60000 two, while 80000
// earns three. The last two rows reach their limit only through the time bonus.
INSTANTIATE_TEST_SUITE_P(Flow, FlowWinStars,
                         ::testing::Values(WinCase{59500, 0, 59500, 1}, WinCase{60000, 0, 60000, 2},
                                           WinCase{80000, 0, 80000, 3},
                                           WinCase{50000, 20, 60000, 2},
                                           WinCase{79500, 1, 80000, 3}));

class FlowSave : public ::testing::Test {
 protected:
  // Level `level` of a fresh progress list is played with this record.
  std::shared_ptr<Player> Record(int level, int stars, int best) {
    DataLoader::SeedIfFirstRun();
    DataLoader::LoadProgress();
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
  PLayerInfo::Info->Score = 1000;
  // With no time left there is no bonus, so the total stays at 1000, far below the record.
  T().GameTime = 0;
  T().Win();
  s.Frames(8 * 60 + 2);
  EXPECT_EQ(Win()->star, 1) << "the stars earned are shown";
  EXPECT_EQ(r->Stars, 3);
  EXPECT_EQ(Win()->Best->text, "90000");
  EXPECT_EQ(PrefKeys::Get(PrefKeys::LEVEL_COMPLETE), 4);
  // Dropping the list and loading it again proves that the values were stored, not just changed in
  // memory. Index 3 is level 4 and index 4 is level 5, the one unlocked.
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
  // Without its label the panel has nowhere to write the best score, yet the record must still
  // rise from 100 to 4000.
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
  // Far above the best of 100, so a loss that saved the score would show up in the record.
  PLayerInfo::Info->Score = 50000;
  T().TimeUp();
  s.Frames(5 * 60 + 2);
  ASSERT_TRUE(Shown(T().LoseUI));
  EXPECT_EQ(T().LoseUI->GetComponent<LoseUI>()->Best->text, "100");
  EXPECT_EQ(r->HightScore, 100);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("LevelComplete"));
  T().Win();  // a later win does not replace the loss
  // Waits as long as a real win panel takes, so that a late one would be caught too.
  s.Frames(8 * 60 + 2);
  EXPECT_FALSE(Shown(T().WinUI));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("LevelComplete"));
  EXPECT_EQ(s.gc().GameState, Timer::LOST);
}

TEST_F(FlowSave, WinningLevel720SavesItAndUnlocksNothing) {
  // 720 is a multiple of 3, so its map carries boss values after the cells: health 100, time 270
  // and boss number 1.
  MatchScene s(matchtest::Background(), {}, Level(720, "\n100\t270\t1\n"));
  auto r = Record(720, 0, 0);
  T().GameTime = 10;
  T().Win();
  s.Frames(8 * 60 + 2);
  EXPECT_EQ(PrefKeys::Get(PrefKeys::LEVEL_COMPLETE), 720);
  // The list still ends at level 720: the save must not add or reach for a record after the last
  // one. The best of 5000 is the bonus alone, 10 seconds at 500 points.
  EXPECT_EQ(DataLoader::MyData.size(), 720u);
  EXPECT_EQ(r->HightScore, 5000);
}

}  // namespace
