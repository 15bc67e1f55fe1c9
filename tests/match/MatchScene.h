#pragma once
// A play scene on a small fixture board, driven frame by frame at 60 fps with
// scripted touches, for the match engine's scenario tests.
//
// A fixture is nine rows, top row (y = 8) first, of seven blank-separated
// entries each (drawn as a picture with testutil::Jewels and testutil::Cells):
//   T or T:P   a jewel of type T (0-6, 8 multi-colour, 99 star), power P
//   .          a cell without a jewel
//   #          no cell (a hole)
// Cell codes (background layers, obstacles) may be given as a second picture
// of nine rows of seven codes; by default every cell is plain (code 1).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../TestDir.h"
#include "../support/BoardPicture.h"
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/Grid.h"
#include "board/JewelObj.h"
#include "board/JewelSpawner.h"
#include "board/SpawnController.h"
#include "board/Supporter.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "level/EffectSpawner.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "progress/PLayerInfo.h"
#include "progress/Player.h"
#include "scenes/PlayScene.h"
#include "scenes/PlaySetup.h"
#include "shell/SoundController.h"

namespace matchtest {

using Rows = std::vector<std::string>;

inline std::vector<std::string> Split(const std::string& row) {
  std::istringstream in(row);
  std::vector<std::string> out;
  std::string s;
  while (in >> s) out.push_back(s);
  return out;
}

// A board of colours 3, 4 and 5 without any line: the background that the
// scenarios draw their jewels into. Row strings, top row first.
inline Rows Background() {
  return testutil::Jewels({});
}

// Puts `token` at (x, y) of a fixture picture.
inline void Put(Rows& rows, int x, int y, const std::string& token) {
  auto cells = Split(rows[static_cast<size_t>(8 - y)]);
  cells[static_cast<size_t>(x)] = token;
  std::string r;
  for (size_t i = 0; i < cells.size(); ++i) r += (i ? " " : "") + cells[i];
  rows[static_cast<size_t>(8 - y)] = r;
}

// Row 0 reads 0 0 . with a 0 above the gap: dragging (2,1) down onto (2,0)
// makes a line of three.
inline Rows LineOfThree() {
  return testutil::Jewels({
      "--0----",
      "00-----",
  });
}

struct SceneOptions {
  int mode = PLayerInfo::MODE_LEVEL;
  int level = 4;  // not 1 or 2 (no first-level popup), not a multiple of 3 (no boss)
  uint64_t seed = 7;
  int settle = 100;         // frames stepped before the scenario begins
  bool randomFill = false;  // fill the board at random (the jewel picture gives only the holes)
  std::string mapTail;      // written after the 63 codes (a boss level's health, time, boss number)
};

class MatchScene {
 public:
  static constexpr float kStep = 1.0f / 60;
  using Options = SceneOptions;

  MatchScene(const Rows& jewels, const Rows& cells = {}, Options opt = Options()) {
    dir_ = testutil::FreshTestDir("pelmora-match");
    std::filesystem::create_directories(dir_ / "assets" / "Maps");
    engine::PlayerPrefs::Open((dir_ / "prefs").string());
    oldAssets_ = engine::Resources::assetsDirectory();

    // the map: the given codes, or 1 for a cell and 0 for a hole
    std::string mapName =
        opt.mode == PLayerInfo::MODE_LEVEL ? std::to_string(opt.level) : "classic";
    std::ofstream map(dir_ / "assets" / "Maps" / (mapName + ".txt"));
    std::string layout;
    for (int r = 0; r < kBoardHeight; ++r) {
      auto js = Split(jewels[static_cast<size_t>(r)]);
      auto cs = cells.empty() ? std::vector<std::string>() : Split(cells[static_cast<size_t>(r)]);
      for (int x = 0; x < kBoardWidth; ++x) {
        const std::string& j = js[static_cast<size_t>(x)];
        std::string code = cells.empty() ? (j == "#" ? "0" : "1") : cs[static_cast<size_t>(x)];
        map << code << (x < 6 ? "\t" : "\n");
        layout += (j == "#" || j == ".") ? "-" : j;
        layout += x < 6 ? "\t" : "\n";
      }
    }
    map << opt.mapTail;
    map.close();
    engine::Resources::SetAssetsDirectory((dir_ / "assets").string());

    std::string fault;
    auto& setup = scenes::NextPlaySetup();
    setup.layout.reset();
    if (!opt.randomFill) {
      setup.layout = JewelSpawner::ParseLayout(layout, &fault);
      EXPECT_TRUE(setup.layout.has_value()) << fault;
    }

    PLayerInfo::MODE = static_cast<uint8_t>(opt.mode);
    auto p = std::make_shared<Player>();
    p->Level = opt.level;  // in classic mode the classic level
    p->Name = mapName;
    PLayerInfo::MapPlayer = p;

    engine::Random::Seed(opt.seed);
    engine::Input::Reset();
    oldW_ = engine::Screen::width();
    oldH_ = engine::Screen::height();
    engine::Screen::SetSize(540, 960);
    if (!engine::World::HasScene("PlayScene"))
      engine::World::RegisterScene("PlayScene", scenes::BuildPlayScene);
    world_ = std::make_unique<engine::World>();
    // the lasting sound player, as the loading scene leaves it
    engine::GameObject* sound = world_->CreateObject("Sound");
    sound->AddComponent<SoundController>();
    engine::DontDestroyOnLoad(sound);
    world_->LoadSceneNow("PlayScene");
    // the play information's component, which the score lives in
    if (!PLayerInfo::Info) world_->CreateObject("PlayerInfo")->AddComponent<PLayerInfo>();
    // the board is built and filled, and the level has started
    Frames(opt.settle);
  }

  ~MatchScene() {
    world_.reset();
    scenes::NextPlaySetup().layout.reset();
    PLayerInfo::MapPlayer.reset();
    PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
    engine::Input::Reset();
    engine::Resources::SetAssetsDirectory(oldAssets_);
    engine::Screen::SetSize(oldW_, oldH_);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
  }

  engine::World& world() { return *world_; }
  GameController& gc() { return *GameController::action; }
  int64_t frame() const { return frames_; }

  // --- time ---
  void Frame() {
    engine::Input::BeginFrame();
    world_->Step(kStep);
    ++frames_;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Steps until `cond` holds (at most `limit` frames); returns the frames stepped, or -1.
  template <class F>
  int FramesUntil(F cond, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (cond()) return i;
      Frame();
    }
    return cond() ? limit : -1;
  }

  // --- input ---
  engine::Vec2 Pixel(int x, int y) const {
    engine::Vec3 w = GribManager::cell->GribCell[x][y]->position();
    return engine::Camera::main()->WorldToScreenPoint(w);
  }
  void Press(int x, int y) {
    engine::Input::BeginFrame();
    auto p = Pixel(x, y);
    engine::Input::PointerDown(p.x, p.y);
    world_->Step(kStep);
    ++frames_;
  }
  void Hold(int x, int y) {
    engine::Input::BeginFrame();
    auto p = Pixel(x, y);
    engine::Input::PointerMove(p.x, p.y);
    world_->Step(kStep);
    ++frames_;
  }
  void Release() {
    engine::Input::BeginFrame();
    engine::Input::PointerUp(engine::Input::mouseX(), engine::Input::mouseY());
    world_->Step(kStep);
    ++frames_;
  }
  // A drag from (ax, ay) onto (bx, by): the pair is tried in the held frame.
  void Drag(int ax, int ay, int bx, int by) {
    Press(ax, ay);
    Hold(bx, by);
    Release();
  }

  // --- the board ---
  JewelObj* At(int x, int y) const { return JewelSpawner::spawn->JewelGribScript[x][y].get(); }
  CellObj* Cell(int x, int y) const { return GribManager::cell->GribCellObj[x][y].get(); }
  int Type(int x, int y) const {
    JewelObj* j = At(x, y);
    return j ? j->jewel.JewelType : -1;
  }
  int Power(int x, int y) const {
    JewelObj* j = At(x, y);
    return j ? j->jewel.JewelPower : -1;
  }
  // The board as a picture of jewel types ("." empty, "#" hole), top row first.
  Rows Types() const {
    Rows rows;
    for (int y = 8; y >= 0; --y) {
      std::string r;
      for (int x = 0; x < kBoardWidth; ++x) {
        if (x) r += ' ';
        if (!Cell(x, y)) {
          r += '#';
          continue;
        }
        JewelObj* j = At(x, y);
        if (!j) {
          r += '.';
          continue;
        }
        r += std::to_string(j->jewel.JewelType);
        if (j->jewel.JewelPower) r += ":" + std::to_string(j->jewel.JewelPower);
      }
      rows.push_back(r);
    }
    return rows;
  }
  // Every jewel component alive in the scene, whether on the board or leaving.
  int LiveJewels() const {
    int n = 0;
    world_->ForEach<JewelObj>([&](JewelObj& j) {
      if (j.gameObject()->inScene() && !j.IsDestroyed()) ++n;
    });
    return n;
  }
  bool Pickable(int x, int y) const {
    JewelObj* j = At(x, y);
    return j && j->Collider() && j->Collider()->enabled();
  }
  int Score() const { return PLayerInfo::Info ? PLayerInfo::Info->Score : -1; }
  int Combo() const { return EffectSpawner::effect->ComboCount; }
  int Sounds(std::string_view name) const {
    return SoundController::Sound ? SoundController::Sound->playCount(name) : 0;
  }

 private:
  std::filesystem::path dir_;
  std::string oldAssets_;
  int oldW_ = 0, oldH_ = 0;
  std::unique_ptr<engine::World> world_;
  int64_t frames_ = 0;
};

inline std::string Show(const Rows& rows) {
  std::string s = "\n";
  for (auto& r : rows) s += r + "\n";
  return s;
}

}  // namespace matchtest
