// The play information's scene component and the map loader's shell.
#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "engine/World.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"

namespace {

// Runs the play scene's information component and the map loader in a bare world and checks what
// they put into static members that other code reads. Both publish a pointer to themselves while
// being added, and the first frame then fills the play info's own score and level text.
// Destruction takes effect on a later step, so the pointers are read again only after one.
constexpr float kStep = 1.0f / 60;

using ProgressPlayInfo = ProgressFixture;

TEST_F(ProgressPlayInfo, PlaySceneStartTakesTheChosenRecord) {
  FreshInstall();
  auto record = DataLoader::MyData[29];  // level 30, background 3
  record->HightScore = 64000;
  PLayerInfo::MapPlayer = record;
  struct Shown {
    int level = -1, best = -1, score = -1;
  } shown;
  PLayerInfo::ShowScoreLabels = [&](int level, int best, int score) {
    shown = {level, best, score};
  };

  engine::World w;
  auto* obj = w.CreateObject("PLayerInfo");
  auto* info = obj->AddComponent<PLayerInfo>();
  info->Score = 1234;  // left over from a template
  // Pointer and background are set before any frame has run; the first frame zeroes the score and
  // calls the label hook.
  EXPECT_EQ(PLayerInfo::Info.get(), info);
  EXPECT_EQ(PLayerInfo::BACKGROUND, 3);

  w.Step(kStep);
  EXPECT_EQ(info->Score, 0);
  EXPECT_EQ(info->textlv, "30");
  EXPECT_EQ(shown.level, 30);
  EXPECT_EQ(shown.best, 64000);
  EXPECT_EQ(shown.score, 0);

  engine::Destroy(obj);
  w.Step(kStep);
  EXPECT_FALSE(PLayerInfo::Info);
  EXPECT_EQ(PLayerInfo::MapPlayer, record);  // the record outlives the scene
}

TEST_F(ProgressPlayInfo, ClassicRunRecordStartsOnTheFirstBackground) {
  PLayerInfo::MODE = PLayerInfo::MODE_CLASSIC;
  // A value other than 0 shows that the background is really replaced and not merely left at its
  // default.
  PLayerInfo::BACKGROUND = 2;  // from an earlier level
  auto run = std::make_shared<Player>();
  run->Level = 12;
  PLayerInfo::MapPlayer = run;

  engine::World w;
  auto* info = w.CreateObject("PLayerInfo")->AddComponent<PLayerInfo>();
  w.Step(kStep);
  EXPECT_EQ(PLayerInfo::BACKGROUND, 0);
  EXPECT_EQ(info->textlv, "12");
}

TEST_F(ProgressPlayInfo, MapLoaderPublishesItselfWhileItsSceneLives) {
  engine::World w;
  auto* obj = w.CreateObject("DataLoader");
  auto* loader = obj->AddComponent<DataLoader>();
  EXPECT_EQ(DataLoader::Data.get(), loader);
  engine::Destroy(obj);
  w.Step(kStep);
  EXPECT_FALSE(DataLoader::Data);
}

}  // namespace
