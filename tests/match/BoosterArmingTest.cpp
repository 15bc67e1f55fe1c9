// Boosters on the real play scene, headless at 60 fps with scripted touches:
// arming through the buttons over the board, the instruction overlay and its
// pulsing hand, and a keyboard pick.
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

// ------------------------------------------------------ arming and the overlay

TEST(BoosterArming, ASecondBoosterPressWhileOneIsArmedDoesNothing) {
  BoosterScene s(Background());
  s.gc().isMultiColorAvailable = true;
  s.gc().isRawAvailable = true;
  s.Tap("RawBooster");
  ASSERT_EQ(s.gc().currentBooster, Booster::Raw);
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
  const float half = s.Hand()->localScale.x;
  EXPECT_GT(half, 0.4f);
  EXPECT_LT(half, 0.9f);
  s.Frames(29);  // 1 s after arming
  EXPECT_NEAR(s.Hand()->localScale.x, 0.3f, 0.02f);
  EXPECT_NEAR(s.Hand()->localScale.y, 0.3f, 0.02f);
  s.Frames(60);
  EXPECT_NEAR(s.Hand()->localScale.x, 1.0f, 0.02f) << "and back in the next second";

  s.TapCell(kX, kY);
  EXPECT_FALSE(s.OverlayShown());
  EXPECT_FALSE(engine::Tween::IsTweening(s.Hand()));
  EXPECT_EQ(s.Hand()->localScale, engine::Vec3(1, 1, 1));
  s.Frames(30);
  EXPECT_EQ(s.Hand()->localScale, engine::Vec3(1, 1, 1)) << "nothing pulses it any more";
}

// ------------------------------------------------------------ keyboard play

TEST(BoosterKeyboard, AKeyboardPickOnACellAppliesTheArmedBooster) {
  BoosterScene s(WithTapped("5"));
  s.gc().isMultiColorAvailable = true;
  s.Tap("MultiColorBooster");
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
  s.Frames(30);
  EXPECT_EQ(s.Type(kX, kY), 8);
  EXPECT_FALSE(s.gc().Pointer) << "nothing stays picked";
}
