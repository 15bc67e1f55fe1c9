#pragma once
// A fresh preference store in a folder of its own and clean play information
// for every progress test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "../TestDir.h"
#include "engine/PlayerPrefs.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"
#include "progress/PlayerUtils.h"
#include "progress/ProgressSave.h"

class ProgressFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::FreshTestDir("pelmora-progress");
    engine::PlayerPrefs::Open(dir_.string());
    ResetPlayInfo();
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    ResetPlayInfo();
    std::filesystem::remove_all(dir_);
  }
  static void ResetPlayInfo() {
    DataLoader::MyData.clear();
    PLayerInfo::MapPlayer.reset();
    PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
    PLayerInfo::BACKGROUND = 0;
    PLayerInfo::ShowScoreLabels = nullptr;
  }
  // Closes the store and opens it again from its file, as a new run would.
  void Reopen() {
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(dir_.string());
  }
  // The first map scene start of a new installation.
  static void FreshInstall() {
    DataLoader::SeedIfFirstRun();
    DataLoader::LoadProgress();
  }
  // What the win panel does: the map's record is played, gets its stars and
  // best score, and the progress is saved.
  static bool Win(int level, int stars, int score) {
    PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
    PLayerInfo::MapPlayer = DataLoader::MyData[static_cast<size_t>(level - 1)];
    PLayerInfo::MapPlayer->Stars = std::max(PLayerInfo::MapPlayer->Stars, stars);
    PLayerInfo::MapPlayer->HightScore = std::max(PLayerInfo::MapPlayer->HightScore, score);
    return ProgressSave::SaveAfterWin();
  }
  // The list as the next map scene start sees it.
  static PlayerList Stored() { return PlayerUtils().Load(); }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};
