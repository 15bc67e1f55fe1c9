// Every test starts from the same process-wide state, whichever tests ran
// before it in the same process: the screen size, input, the random draws,
// quitting and the address opener, the pointer state of the UI, and the
// play scene's fixture hooks and play information. Every scene of the game
// is registered, as in the game.
#include <gtest/gtest.h>

#include "board/GribManager.h"
#include "board/JewelSpawner.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/UI.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"
#include "scenes/Scenes.h"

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
    engine::UI::Reset();
    GribManager::MapTextOverride.reset();
    GribManager::FallbackScene = "Loading";
    JewelSpawner::FixedLayout.reset();
    PLayerInfo::MapPlayer.reset();
    PLayerInfo::MODE = PLayerInfo::MODE_CLASSIC;
    PLayerInfo::BACKGROUND = 0;
    DataLoader::MyData.clear();
    DataLoader::enableclick = false;
  }
};

// Registered before main runs, so it wraps every test of the binary.
const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
  return true;
}();

}  // namespace
