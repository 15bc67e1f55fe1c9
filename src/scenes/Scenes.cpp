#include "scenes/Scenes.h"

#include <cstdio>
#include <memory>

#include "editor/EditModel.h"
#include "editor/UserLevels.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "levelmap/LevelCheck.h"
#include "match/GameController.h"
#include "progress/DataLoader.h"
#include "progress/OwnLevel.h"
#include "progress/PLayerInfo.h"
#include "scenes/EditorScene.h"
#include "scenes/PlayScene.h"

namespace scenes {

void RegisterLoadingScene();  // src/scenes/LoadingScene.cpp
void RegisterHomeScene();     // src/scenes/HomeScene.cpp
void RegisterMapScene();      // src/scenes/MapScene.cpp, and the input-script target "level"

void RegisterAll() {
  RegisterLoadingScene();
  RegisterHomeScene();
  RegisterMapScene();
  RegisterPlayScene();  // and the input-script target "cell"
  RegisterEditorScene();
  {
    void RegisterDemoScene();
    RegisterDemoScene();
  }  // the "Demo" scene (src/scenes/DemoScene.cpp)
}

std::string FirstScene(const std::optional<std::string>& levelOption) {
  // a plain start opens the loading scene
  if (!levelOption) return "Loading";
  const std::string& level = *levelOption;
  if (level == "classic") {
    PLayerInfo::MODE = PLayerInfo::MODE_CLASSIC;
    auto p = std::make_shared<Player>();
    p->Level = 1;
    p->Name = "1";
    PLayerInfo::MapPlayer = p;
    return "PlayScene";
  }
  // only a level number names a shipped map; any other value is the path of
  // a player's own level file, read whole and checked before it is played
  bool digits = !level.empty() && level.size() <= 4;
  for (char c : level) digits = digits && c >= '0' && c <= '9';
  bool number = !level.empty() && level.find_first_not_of("0123456789") == std::string::npos;
  if (!number && !level.empty()) {
    auto refuse = [&](const std::string& why) {
      engine::Debug::Warning("--level " + level + ": a level is a number from 1 to " +
                             std::to_string(DataLoader::LEVEL_COUNT) + " or 'classic'");
      engine::Debug::Warning("--level " + level + ": nor is it a level map file: " + why);
      return std::string("Loading");
    };
    std::string why;
    auto text = editor::ReadLevelFile(level, &why);
    if (!text) return refuse(why);
    auto faults = levels::CheckMap(editor::kEditorMapName, *text);
    if (!faults.empty())
      return refuse("it is not a playable level (" +
                    levels::FaultWithoutName(editor::kEditorMapName, faults.front()) + ")");
    OwnLevel::Start(editor::LevelNameOfFile(level), *text, false);
    engine::Debug::Log("Playing the level file " + level);
    return "PlayScene";
  }
  int n = digits ? engine::text::ToInt(level).value_or(0) : 0;
  if (n < 1 || n > DataLoader::LEVEL_COUNT) {
    engine::Debug::Warning("--level " + level + ": a level is a number from 1 to " +
                           std::to_string(DataLoader::LEVEL_COUNT) + " or 'classic'");
    return "Loading";
  }
  PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
  // the stored progress first, as the map would load it, so that a win here
  // is saved into the player's own records
  DataLoader::SeedIfFirstRun();
  DataLoader::LoadProgress();
  if (static_cast<int>(DataLoader::MyData.size()) >= n &&
      DataLoader::MyData[static_cast<size_t>(n - 1)])
    PLayerInfo::MapPlayer = DataLoader::MyData[static_cast<size_t>(n - 1)];
  else
    PLayerInfo::MapPlayer = std::make_shared<Player>(DataLoader::DefaultRecord(n));
  return "PlayScene";
}

void OnRunEnd(bool dumpBoard) {
  if (dumpBoard) {
    std::fputs(DumpBoard().c_str(), stdout);
    if (auto* gc = GameController::action.get(); gc && gc->isBossLevel)
      std::printf("BossHealth %d\n", gc->healthOnText);
    std::fflush(stdout);
  }
}

}  // namespace scenes
