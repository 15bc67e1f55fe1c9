// Boosters on the real play scene, headless at 60 fps with scripted touches:
// the multi-colour booster's tap, its refusals and a tapped jewel's power.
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

// -------------------------------------------------------- the multi-colour tap

TEST(BoosterMultiColourTap, TheJewelBecomesAMultiColourJewelInPlaceWithoutADropPass) {
  BoosterScene s(WithTapped("5"));
  s.gc().isMultiColorAvailable = true;
  s.Tap("MultiColorBooster");
  Rows expect = s.Types();
  Put(expect, kX, kY, "8:8");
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
  bool dropped = false;
  // it stays on its cell while it merges into itself, from 0.185 s to 0.385 s
  for (int f = 1; f < 22; ++f) {
    s.Frame();
    dropped = dropped || s.gc().drop->enabled();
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
  s.Frames(11);  // F+35
  EXPECT_FALSE(s.Pickable(kX, kY));
  s.Frame();  // F+36: pickable at 0.6 s
  EXPECT_TRUE(s.Pickable(kX, kY));
  EXPECT_FALSE(old) << "the old jewel is gone";
  EXPECT_EQ(s.Score(), 10) << "the old jewel is scored once";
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
  EXPECT_FALSE(log.ContainsPrefix("jewel 1 name "));
  s.Frames(60);
  EXPECT_EQ(Show(s.Types()), Show(before));
}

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
  EXPECT_EQ(fired, 23) << "frame F+24";
  EXPECT_EQ(s.Type(2, 3), -1);
  EXPECT_EQ(s.Type(4, 5), -1);
  EXPECT_EQ(s.Type(kX, kY), 8) << "placed in the same frame, after the blast";
  EXPECT_EQ(s.Power(kX, kY), GameController::MAGIC);
  // the bomb asked for a drop pass: the multi-colour jewel falls into the blast
  s.Frames(90);
  EXPECT_NE(s.Type(3, 5), -1);
  int magic = 0;
  for (int y = 0; y < kBoardHeight; ++y) magic += s.Type(kX, y) == 8;
  EXPECT_EQ(magic, 1) << Show(s.Types());
}
