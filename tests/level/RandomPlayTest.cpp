// Random play over the whole window: taps anywhere (on the board, on the
// panels and their buttons, beside the board), drags, the back key, levels
// that run out of time and restart. Whatever the order, the game keeps
// running and the board arrays stay true to the scene.
#include <gtest/gtest.h>

#include <string>

#include "../match/MatchScene.h"
#include "../support/BoardCheck.h"
#include "engine/Random.h"
#include "engine/UI.h"

namespace {

using matchtest::MatchScene;

class RandomPlay : public ::testing::TestWithParam<int> {};

TEST_P(RandomPlay, TheGameKeepsRunningAndTheBoardStaysTrue) {
  MatchScene::Options opt;
  opt.randomFill = true;
  opt.seed = static_cast<uint64_t>(GetParam());
  opt.level = GetParam() % 2 ? 4 : 5;
  MatchScene s(matchtest::Background(), {}, opt);
  Timer::timer->GameTime =
      8;  // short levels, so panels come and go (the pause button gets its taps too)
  int ends = 0, restarts = 0, left = 0, shortenAt = -1, offerOpen = 0;
  engine::Ref<GameController> controller(GameController::action.get());
  for (int f = 0; f < 6000; ++f) {
    engine::Input::BeginFrame();
    float roll = engine::Random::value();
    float x = engine::Random::Range(0.0f, 540.0f), y = engine::Random::Range(0.0f, 960.0f);
    if (roll < 0.004f) {
      engine::Input::KeyDown(engine::Key::Escape);
      engine::Input::KeyUp(engine::Key::Escape);
    } else if (roll < 0.06f) {
      engine::Input::PointerDown(x, y);
    } else if (roll < 0.10f && engine::Input::GetMouseButton()) {
      engine::Input::PointerMove(engine::Input::mouseX() + engine::Random::Range(-70.0f, 70.0f),
                                 engine::Input::mouseY() + engine::Random::Range(-70.0f, 70.0f));
    } else if (roll < 0.16f && engine::Input::GetMouseButton()) {
      engine::Input::PointerUp(engine::Input::mouseX(), engine::Input::mouseY());
    }
    s.world().Step(MatchScene::kStep);
    ASSERT_EQ(testutil::BoardFault(), "") << "frame " << f;
    // a reward offer opened by a stray tap on a booster button holds the
    // countdown: the player closes it after a few seconds
    engine::GameObject* offer = Timer::timer ? Timer::timer->watchAdUI.get() : nullptr;
    offerOpen = offer && offer->activeInHierarchy() ? offerOpen + 1 : 0;
    if (offerOpen > 180)
      if (auto* close = s.world().FindObject("CloseOfferButton"))
        close->GetComponent<engine::Button>()->Click();
    if (GameController::action && GameController::action->GameState >= Timer::WIN) ++ends;
    if (!GameController::action) ++left;          // frames on the home or map screen
    if (!controller && GameController::action) {  // the level was played again
      ++restarts;
      controller = GameController::action.get();
      shortenAt = f + 100;  // once its map has set the level time
    }
    if (f == shortenAt && Timer::timer) Timer::timer->GameTime = 8;
  }
  // levels did end, or a panel's button left for the home or map screen …
  EXPECT_GT(ends + left, 0);
  // … and a level was started again, from a panel or from those screens
  EXPECT_GT(restarts + left, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::Values(1, 2, 3, 4));

}  // namespace
