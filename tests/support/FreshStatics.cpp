// Every test starts from the same process-wide state, whichever tests ran
// before it in the same process: the screen size, input, the random draws,
// quitting and the address opener, the pointer state of the UI, the play
// scene's setup (its fixtures, the --jewels file), the play information, the
// ad provider and the reward subscriptions.
// Every scene of the game is registered, as in the game.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/UI.h"
#include "level/FlowLinks.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"
#include "scenes/PlaySetup.h"
#include "scenes/Scenes.h"
#include "shell/AdController.h"
#include "shell/AdSdk.h"

namespace {

class FreshStatics : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    // the game always has all its scenes; a test never meets a missing one
    scenes::RegisterAll();
    engine::Screen::SetSize(540, 900);
    engine::Input::Reset();
    engine::Random::Seed(1);
    engine::Application::ClearQuit();
    engine::Application::SetUrlOpener(nullptr);
    scenes::NextPlaySetup() = {};
    PLayerInfo::MapPlayer.reset();
    PLayerInfo::MODE = PLayerInfo::MODE_CLASSIC;
    PLayerInfo::BACKGROUND = 0;
    DataLoader::MyData.clear();
    DataLoader::enableclick = false;
    // no ads unless the test picks a provider; no reward subscriber is left over
    flow::ForgetRewardLinks();
    AdController::onVideoCompleted.Clear();
    ads::SetProvider(nullptr);
  }
};

// Registered before main runs, so it wraps every test of the binary.
const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
  return true;
}();

}  // namespace
