// Boosters on the real play scene, headless at 60 fps with scripted touches:
// the free first boosters of level 1, granted once.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "BoosterFixture.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "level/Timer.h"
#include "level/WatchAdBooster.h"
#include "match/BoosterInstruction.h"
#include "progress/PrefKeys.h"
#include "shell/AdController.h"

using namespace boostertest;

// --------------------------------------------------------- the free grant

struct GrantCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and a valid test
  // name.
  const char* name;
  // gtest finds this through the argument's type and prints the name instead of the struct's raw
  // bytes.
  friend void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.name; }
  int level;
  int multiPref, rawPref;  // what the store holds when the popup closes
  bool multi, raw;         // what is granted
};

class BoosterGrant : public ::testing::TestWithParam<GrantCase> {};

TEST_P(BoosterGrant, ClosingTheFirstLevelPopupGrantsTheBoostersNeverArmed) {
  const GrantCase& c = GetParam();
  BoosterScene s(Background(), {}, Level(c.level));
  // The stored values have to be in place before ClosePopup, because the grant is decided then: on
  // level 1 a 0 grants that booster and a 1 withholds it.
  PrefKeys::Set(PrefKeys::MULTI_BOOSTER, c.multiPref);
  PrefKeys::Set(PrefKeys::RAW_BOOSTER, c.rawPref);
  EXPECT_FALSE(s.gc().isMultiColorAvailable) << "nothing before the popup closes";
  s.ClosePopup();
  EXPECT_EQ(s.gc().isMultiColorAvailable, c.multi);
  EXPECT_EQ(s.gc().isRawAvailable, c.raw);
  EXPECT_EQ(s.ArrowShown("MultiColorBooster"), c.multi);
  EXPECT_EQ(s.ArrowShown("RawBooster"), c.raw);
  EXPECT_FALSE(s.ArrowShown("ExtraTimeBooster"));
  // to_string turns the bools into 1 or 0, multi-colour first: Level1MultiArmedOnce looks for
  // "Available 0 1".
  EXPECT_NE(s.Dump().find("Booster None\nAvailable " + std::to_string(c.multi) + " " +
                          std::to_string(c.raw) + "\n"),
            std::string::npos)
      << s.Dump();
}

// Level2GrantsNothing stores the same zeros as Level1Fresh, so the level number alone accounts for
// the missing grant.
INSTANTIATE_TEST_SUITE_P(Boosters, BoosterGrant,
                         ::testing::Values(GrantCase{"Level1Fresh", 1, 0, 0, true, true},
                                           GrantCase{"Level1MultiArmedOnce", 1, 1, 0, false, true},
                                           GrantCase{"Level1BothArmedOnce", 1, 1, 1, false, false},
                                           GrantCase{"Level2GrantsNothing", 2, 0, 0, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Arming alone, with no cell tapped, sets MULTI_BOOSTER to 1. That stored value outlives the scene
// reload while the armed booster does not, so the second popup finds 1 for multi-colour and 0 for
// row and grants just the row booster.
TEST(BoosterGrantOnce, ReplayingLevel1AfterArmingTheMultiColourBoosterGrantsOnlyTheRowBooster) {
  BoosterScene s(Background(), {}, Level(1));
  s.ClosePopup();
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
  // 100 frames are about 1.7 s at 60 fps; the popup must be showing by then, as ClosePopup asserts
  // it.
  s.Frames(100);
  EXPECT_EQ(s.gc().currentBooster, Booster::None);
  s.ClosePopup();
  EXPECT_FALSE(s.gc().isMultiColorAvailable);
  EXPECT_TRUE(s.gc().isRawAvailable);
  EXPECT_FALSE(s.ArrowShown("MultiColorBooster"));
  EXPECT_TRUE(s.ArrowShown("RawBooster"));
}
