// The level flow through the real play scene, frame by frame at 60 fps: the
// classic mode, its goal, its level-up and its lose panel.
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

// ------------------------------------------------------------------ classic

TEST(FlowClassic, LevelThreeStopsAt15000AndTheNextJewelLevelsUp) {
  MatchScene::Options o;
  o.mode = PLayerInfo::MODE_CLASSIC;
  o.level = 3;
  MatchScene s(TwoLinesFarApart(), {}, o);
  auto* goal = s.world().FindObject("ClassicGoal");
  ASSERT_TRUE(goal) << "the goal shows in classic mode";
  EXPECT_EQ(goal->GetComponent<ClassicGoal>()->label->text, "Goal 15000");
  PLayerInfo::Info->Score = 14980;  // 30 points come, 20 are missing
  s.Drag(2, 1, 2, 0);
  std::vector<std::string> labels;
  for (int i = 0; i < 40; ++i) {
    s.Frame();
    if (labels.empty() || labels.back() != EffectSpawner::effect->Score->text)
      labels.push_back(EffectSpawner::effect->Score->text);
  }
  EXPECT_EQ(s.Score(), 15000) << "however many points wait";
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "14990", "15000"}))
      << "the label follows the count";
  EXPECT_EQ(T().ScoreStack, 10) << "the rest waits";
  EXPECT_EQ(s.gc().GameState, Timer::PLAYING);
  s.Drag(6, 7, 6, 8);
  s.Frames(20);
  EXPECT_EQ(s.gc().GameState, Timer::WIN);
  EXPECT_EQ(s.Score(), 15000) << "the jewel that levels up is not counted";
  EXPECT_FLOAT_EQ(goal->GetComponent<ClassicGoal>()->fill->fillAmount, 1);
  EXPECT_TRUE(Shown(T().LevelUpUI)) << "the level-up's banner";
  s.Frames(62);
  ASSERT_TRUE(PLayerInfo::MapPlayer);
  EXPECT_EQ(PLayerInfo::MapPlayer->Level, 4);
  EXPECT_EQ(PLayerInfo::MODE, PLayerInfo::MODE_CLASSIC);
}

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
  PrefKeys::Set(PrefKeys::CLASSIC_HISCORE, GetParam().stored);
  PLayerInfo::MapPlayer->HightScore = 0;  // a record made for the run
  PLayerInfo::Info->Score = GetParam().score;
  T().Lost();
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

}  // namespace
