#pragma once
// Runs the real play scene headless on a small map and a fixed jewel layout,
// frame by frame at 1/60 s, with a fixed seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <source_location>
#include <sstream>
#include <string>

#include "../TestDir.h"
#include "../support/BoardPicture.h"
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/Grid.h"
#include "board/JewelObj.h"
#include "board/JewelSpawner.h"
#include "board/SpawnController.h"
#include "board/Supporter.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "progress/PLayerInfo.h"
#include "scenes/PlayScene.h"
#include "scenes/PlaySetup.h"

namespace boardtest {

// Nine lines of seven tab-separated entries, top row (y = 8) first.
inline std::string Board(const std::function<std::string(int x, int y)>& entry) {
  std::string s;
  for (int y = 8; y >= 0; --y) {
    for (int x = 0; x < kBoardWidth; ++x) s += (x ? "\t" : "") + entry(x, y);
    s += "\n";
  }
  return s;
}
inline std::string PlainMap() {
  return Board([](int, int) { return std::string("1"); });
}
// A colour pattern that has no line and no move.
inline int Still(int x, int y) {
  return (x + 2 * y) % 6;
}
inline std::string StillLayout() {
  return Board([](int x, int y) { return std::to_string(Still(x, y)); });
}
// A board picture's rows as the text of a map or a layout: tab-separated
// entries, a line a row ("." and "#" are "-" in a layout: no jewel).
inline std::string Text(const testutil::BoardRows& rows) {
  std::string s;
  for (const std::string& row : rows) {
    std::istringstream in(row);
    std::string entry, line;
    while (in >> entry)
      line += (line.empty() ? "" : "\t") + (entry == "." || entry == "#" ? "-" : entry);
    s += line + "\n";
  }
  return s;
}
// A map drawn as a picture of cells (see testutil::Cells).
inline std::string CellMap(const testutil::BoardRows& picture, const testutil::Legend& extra = {},
                           const std::source_location& where = std::source_location::current()) {
  return Text(testutil::Cells(picture, extra, where));
}
// A layout drawn as a picture of jewels (see testutil::Jewels) on the still
// colours: `-` is Still(x, y).
inline std::string JewelLayout(
    const testutil::BoardRows& picture, const testutil::Legend& extra = {},
    const std::source_location& where = std::source_location::current()) {
  testutil::PictureKind still = testutil::JewelKind();
  still.blank = [](int x, int y) { return std::to_string(Still(x, y)); };
  return Text(testutil::PictureOrFail(still, picture, extra, where));
}
inline std::string Fixture(const std::string& name) {
  auto text = engine::platform::ReadFile(std::string(PELMORA_TEST_FIXTURES) + "/board/" + name);
  EXPECT_TRUE(text) << name;
  return text.value_or("");
}

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-board");
    engine::PlayerPrefs::Open(dir_.string());
    engine::Random::Seed(7);
    engine::Input::Reset();
    world_ = std::make_unique<engine::World>();
  }
  void TearDown() override {
    world_.reset();
    scenes::NextPlaySetup() = {};
    engine::Input::Reset();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
  }
  bool Load(const std::string& map, const std::string& jewels, int mode = 1, int level = 4) {
    return scenes::LoadPlaySceneForTest(*world_, map, jewels, mode, level);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Step(1.0f / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  static JewelObj* J(int x, int y) { return JewelSpawner::spawn->JewelAt(x, y); }
  static CellObj* C(int x, int y) { return GribManager::cell->CellAt(x, y); }
  static GameController& GC() { return *GameController::action; }
  // Requests a drop-and-refill pass, as a clear does.
  static void RequestDrop() {
    GC().drop->DELAY = GameController::DROP_DELAY;
    GC().drop->set_enabled(true);
  }
  // True when some row or column holds three equal jewels side by side.
  static bool HasLine() {
    for (int x = 0; x < kBoardWidth; ++x)
      for (int y = 0; y < kBoardHeight; ++y) {
        JewelObj* a = J(x, y);
        if (!a) continue;
        int t = a->jewel.JewelType;
        auto same = [&](int px, int py) { return J(px, py) && J(px, py)->jewel.JewelType == t; };
        if (x + 2 < 7 && same(x + 1, y) && same(x + 2, y)) return true;
        if (y + 2 < 9 && same(x, y + 1) && same(x, y + 2)) return true;
      }
    return false;
  }
  engine::World& world() { return *world_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace boardtest
