#include "scenes/Scenes.h"

#include <cstdio>
#include <memory>

#include "app/App.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "match/GameController.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"
#include "scenes/PlayScene.h"

namespace scenes {

void RegisterAll() {
  // The loading scene: only a camera until the game's scenes land.
  engine::World::RegisterScene("Loading", [](engine::World& w) {
    auto* cam = w.CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<engine::Camera>();
  });
  RegisterPlayScene();  // and the input-script target "cell"
  {
    void RegisterDemoScene();
    RegisterDemoScene();
  }  // the "Demo" scene (src/scenes/DemoScene.cpp)
}

std::string FirstScene(const app::Options& opt) {
  // until the home and map screens exist, a plain start plays level 1
  std::string level = opt.Get("level", "1");
  if (level == "classic") {
    PLayerInfo::MODE = PLayerInfo::MODE_CLASSIC;
    auto p = std::make_shared<Player>();
    p->Level = 1;
    p->Name = "1";
    PLayerInfo::MapPlayer = p;
    return "PlayScene";
  }
  // only a level number names a map: nothing else reaches the file system
  bool digits = !level.empty() && level.size() <= 4;
  for (char c : level) digits = digits && c >= '0' && c <= '9';
  int n = digits ? std::stoi(level) : 0;
  if (n < 1 || n > DataLoader::LEVEL_COUNT) {
    engine::Debug::Log("--level " + level + ": a level is a number from 1 to " +
                       std::to_string(DataLoader::LEVEL_COUNT) + " or 'classic'");
    return "Loading";
  }
  PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
  if (static_cast<int>(DataLoader::MyData.size()) >= n &&
      DataLoader::MyData[static_cast<size_t>(n - 1)])
    PLayerInfo::MapPlayer = DataLoader::MyData[static_cast<size_t>(n - 1)];
  else
    PLayerInfo::MapPlayer = std::make_shared<Player>(DataLoader::DefaultRecord(n));
  return "PlayScene";
}

void OnRunEnd(const app::Options& opt) {
  if (opt.Has("dump-board")) {
    std::fputs(DumpBoard().c_str(), stdout);
    if (auto* gc = GameController::action.get(); gc && gc->isBossLevel)
      std::printf("BossHealth %d\n", gc->healthOnText);
    std::fflush(stdout);
  }
}

}  // namespace scenes
