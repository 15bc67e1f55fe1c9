#pragma once
// The play scene: camera, board, jewel and cell templates, the timer, and the
// hooks through which the match engine and the effects add their parts.
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class World;
class Camera;
}  // namespace engine
class GribManager;
class JewelSpawner;
class Supporter;
class SpawnController;
class Timer;

namespace scenes {

// What the play scene's builder has made, for the other builders to use.
// Cell (x, y) of the board is centred at BoardRoot + (x, y) in world units.
struct PlaySceneParts {
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::GameObject> BoardRoot;     // the board's origin: cell (0, 0)
  engine::Ref<engine::GameObject> GribParent;    // cells
  engine::Ref<engine::GameObject> BorderParent;  // frame pieces
  engine::Ref<engine::GameObject> JewelParent;   // jewels
  engine::Ref<engine::GameObject> EffectParent;  // effects drawn over the jewels, board coordinates
  engine::Ref<engine::GameObject> UIParent;  // things above the board (timer, score, characters)
  engine::Ref<GribManager> grib;
  engine::Ref<JewelSpawner> spawner;
  engine::Ref<Supporter> supporter;
  engine::Ref<SpawnController> drop;
  engine::Ref<Timer> timer;
  engine::Ref<engine::GameObject> NoSelect;  // the input blocker over the board
  engine::Ref<engine::GameObject> Nomove;    // the no-move notice
  // Drawing order of the board's layers.
  static constexpr int ORDER_CELL = 0;
  static constexpr int ORDER_OBSTACLE = 7;  // locks and ice cover their jewel
  static constexpr int ORDER_FRAME = 3;
  static constexpr int ORDER_JEWEL = 5;
  static constexpr int ORDER_EFFECT = 10;
  static constexpr int ORDER_UI = 20;
};

// Builds the play scene into the world (registered as "PlayScene").
void BuildPlayScene(engine::World& w);
// Registers "PlayScene" and the input-script target "cell".
void RegisterPlayScene();
// The match engine's part: the play controller, the selection marker, the first-level popup.
void BuildPlayMatch(engine::World& w, PlaySceneParts& parts);
// The effects' part: effect templates and layers, the red flash.
void BuildPlayEffects(engine::World& w, PlaySceneParts& parts);
// The pause panel and the result panels with the buttons that go on.
void BuildPlayResults(engine::World& w, PlaySceneParts& parts);
// Keyboard play: the board cursor (src/scenes/PlaySceneKeyboard.cpp).
void BuildPlayKeyboard(engine::World& w, PlaySceneParts& parts);
// The characters: level background, boss and hero figures, health bar, boss popup, crack.
void BuildPlayCharacters(engine::World& w, PlaySceneParts& parts);

// The booster buttons on the board's top edge and the booster instruction overlay.
void BuildPlayBoosters(engine::World& w, PlaySceneParts& parts);

// Prints the board (rows from the top, then CellNotEmpty and GameState, the
// armed booster and the boosters available, then the level flow's lines).
std::string DumpBoard();
// The level flow's lines: Score, GameTime, Best, Combo, Energy, Stars and a
// Panel line for each panel or popup shown.
std::string DumpFlow();

// The window pixel at the centre of board cell (x, y), through the camera
// (the "cell" target of input scripts); none while there is no board.
std::optional<engine::Vec2> CellToScreen(float x, float y);

// Tests: loads the play scene with the map text `mapText` (the level map
// format; empty: the map file of `level`) and, unless `jewelsText` is empty, the first fill from
// `jewelsText` (the --jewels format), in mode `mode` (PLayerInfo::MODE) on level `level`, then runs
// 100 frames (1.67 s): the board is filled, the jewels have grown in and the level has started.
// False if the map or the layout was refused.
bool LoadPlaySceneForTest(engine::World& w, const std::string& mapText,
                          const std::string& jewelsText, int mode, int level);

}  // namespace scenes
