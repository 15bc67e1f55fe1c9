// The match effects: where each effect is placed, how it is turned and moved,
// when it goes; the red flash; the sound and music players.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../TestDir.h"
#include "board/GribManager.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "level/EffectSpawner.h"
#include "level/Glass.h"
#include "level/Timer.h"
#include "match/GameController.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"
#include "scenes/PlayScene.h"
#include "scenes/PlaySetup.h"
#include "scenes/Scenes.h"
#include "shell/MusicController.h"
#include "shell/SoundController.h"

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

namespace {

// The fixed step of these tests: frame counts below divide by 60 to give seconds.
constexpr float kStep = 1.0f / 60;

// A scene with only a camera, the parts above the board and the effects' part.
void BuildEffectsScene(engine::World& w) {
  // Builds the smallest scene in which the effects can run. The camera's position, size and aspect
  // are fixed because the place of the star counter is worked out from them, and the first test
  // checks it against these numbers.
  GameObject* camObj = w.CreateObject("Main Camera");
  camObj->localPosition = {0.5f, 1, -10};
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographicSize = 5;
  cam->SetAspect(0.5f);
  scenes::PlaySceneParts parts;
  parts.camera = cam;
  parts.UIParent = w.CreateObject("UI");
  scenes::BuildPlayEffects(w, parts);
}

// Loads the small effects scene into a world of its own for each test. The log is declared before
// the world, so it already captures while the scene is built and outlives the world when both are
// destroyed.
class EffectsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
    engine::World::RegisterScene("EffectsScene", BuildEffectsScene);
    world.LoadSceneNow("EffectsScene");
    // The parts finish their set-up in the first step, so `fx` and the layers are read only
    // afterwards.
    world.Step(kStep);  // Start
    fx = EffectSpawner::effect.get();
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(SoundController::Sound);
    // Sounds played during the set-up are dropped from the counts.
    SoundController::Sound->ResetCounts();
  }
  // Some tests switch to classic mode, and the mode is global, so it is put back for the next one.
  void TearDown() override { PLayerInfo::MODE = PLayerInfo::MODE_LEVEL; }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }
  // Frames stepped until obj is gone (at most `limit`).
  int FramesAlive(const Ref<GameObject>& obj, int limit = 600) {
    // Counts steps until the reference turns empty, which it does when its object is destroyed. An
    // effect that stays returns `limit`, so a leak shows up as a wrong number and not as an
    // endless loop.
    int n = 0;
    while (obj && n < limit) {
      world.Step(kStep);
      ++n;
    }
    return n;
  }
  int Sounds(std::string_view name) { return SoundController::Sound->playCount(name); }

  engine::LogCapture log;
  engine::World world;
  EffectSpawner* fx = nullptr;
};

// A jewel like the board's: a root with its picture as first child.
GameObject* MakeJewel(engine::World& w, Vec3 at) {
  // The order matters: marks are attached to the first child, so the picture must be created
  // before any other child.
  GameObject* j = w.CreateObject("Jewel");
  j->localPosition = at;
  w.CreateObject("Render", j)->AddComponent<engine::SpriteRenderer>();
  return j;
}

TEST_F(EffectsFixture, LayersTemplatesAndTheStarCounterAreSetUpWhenTheSceneStarts) {
  // With the layers at the origin and at scale 1, a local position inside them equals the world
  // position. The tests below rely on that when they compare the two.
  for (GameObject* layer : {fx->parent.get(), fx->StarParents.get(), fx->JewelCrashParent.get()}) {
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(layer->lossyScale(), (Vec3{1, 1, 1}));
  }
  ASSERT_EQ(fx->EffectPrefabs.size(), 13u);
  for (size_t i = 0; i < fx->EffectPrefabs.size(); ++i)
    EXPECT_TRUE(fx->EffectPrefabs[i]) << "template " << i;
  for (auto& column : fx->JewelCrashArray)
    for (auto& piece : column) EXPECT_FALSE(piece);
  // Camera at (0.5, 1), half height 5, half width 2.5: the viewport point
  // (0.92, 0.84) is (2.6, 4.4); the star counter is its mirror image.
  EXPECT_TRUE(log.Contains("ScreenToViewportPoint pos (2.60, 4.40, -10.00)"));
  // The point is 0.5 + 0.42 * 5 = 2.6 across and 1 + 0.34 * 10 = 4.4 up, measured from the
  // camera's centre. Mirroring turns only x around, and the counter lies at depth 0, not at the
  // camera's -10.
  ASSERT_TRUE(fx->starsDestPos);
  EXPECT_NEAR(fx->starsDestPos->position().x, -2.6f, 1e-4);
  EXPECT_NEAR(fx->starsDestPos->position().y, 4.4f, 1e-4);
  EXPECT_NEAR(fx->starsDestPos->position().z, 0, 1e-6);
}

// Every timed effect: its layer, its place and turn, and the frame it goes on.
struct TimedCase {
  const char* name;
  std::function<GameObject*(EffectSpawner&)> make;
  int layer;  // 0 parent, 1 StarParents
  // The expected local position. Its depth is the effect's own and mostly differs from the depth
  // passed in.
  Vec3 at;
  // Degrees around z, with 0 along the x axis and positive turns anticlockwise.
  float angle;
  // At 60 frames a second, 30 frames are half a second and 24 are 0.4 seconds.
  int frames;  // frames it lives after the call
  // Null where the case checks no sound.
  const char* sound;
};

TEST_F(EffectsFixture, TimedEffectsArePlacedTurnedAndDestroyedOnTime) {
  const TimedCase cases[] = {
      {"boom",
       [](EffectSpawner& e) {
         // boom hands nothing back, so the new effect is taken as the last child of its layer.
         e.boom({2, 3, 0});
         return e.parent->child(e.parent->childCount() - 1);
       },
       0,
       {2, 3, 0},
       0,
       30,
       "Boom"},
      {"row arrow",
       [](EffectSpawner& e) {
         return e.FireArrow({1, 4, 0}, false);
       },
       0,
       {1, 4, -2.2f},
       0,
       24,
       nullptr},
      {"column arrow",
       [](EffectSpawner& e) {
         return e.FireArrow({1, 4, 0}, true);
       },
       0,
       {1, 4, -2.2f},
       90,
       24,
       nullptr},
      {"bolt",
       [](EffectSpawner& e) {
         // The bolt is turned along its path: from (0, 0) to (1, 1) is 45 degrees.
         return e.MGE({0, 0, 0}, {1, 1, 0});
       },
       0,
       {0, 0, -0.22f},
       45,
       24,
       "Gun"},
      {"bolt down-left",
       [](EffectSpawner& e) {
         // The path is (-2, -2), so both signs must reach the angle: it is -135 degrees, not the
         // 45 a plain quotient would give.
         return e.MGE({3, 3, 0}, {1, 1, 0});
       },
       0,
       {3, 3, -0.22f},
       -135,
       24,
       "Gun"},
      {"score",
       [](EffectSpawner& e) {
         // The 7 passed as depth must not survive: the score sits at -3, whatever depth the jewel
         // had.
         return e.ScoreEff(40, {2, 5, 7});
       },
       0,
       {2, 5, -3},
       0,
       30,
       nullptr},
      {"mini star",
       [](EffectSpawner& e) {
         // Lives one frame longer than its 60-frame flight, so it is seen on the counter before it
         // goes.
         return e.MiniStar({3, 2, 0});
       },
       1,
       {3, 2, -3.2f},
       0,
       61,
       nullptr},
      {"star celebration",
       [](EffectSpawner& e) {
         return e.StarWinEffect({3, 0, 5});
       },
       0,
       {3, 0, -3},
       0,
       60,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SoundController::Sound->ResetCounts();
    // Held by reference, so the test can see the moment the effect is destroyed.
    Ref<GameObject> e = c.make(*fx);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->parent(), c.layer == 0 ? fx->parent.get() : fx->StarParents.get());
    EXPECT_NEAR(e->localPosition.x, c.at.x, 1e-5);
    EXPECT_NEAR(e->localPosition.y, c.at.y, 1e-5);
    EXPECT_NEAR(e->localPosition.z, c.at.z, 1e-5);
    EXPECT_NEAR(e->localEulerAngles.z, c.angle, 1e-3);
    if (c.sound) {
      EXPECT_EQ(Sounds(c.sound), 1);
    }
    EXPECT_EQ(FramesAlive(e), c.frames);
  }
}

TEST_F(EffectsFixture, BoltsFlyToTheirTargetAndTheLightningLiesDeeper) {
  Ref<GameObject> bolt = fx->MGE({0, 0, 0}, {2, 1, 0});
  // The flight takes 24 frames, so after 12 the bolt is at (1, 0.5) on its way to (2, 1).
  Steps(12);  // half way
  EXPECT_NEAR(bolt->localPosition.x, 1, 0.05f);
  EXPECT_NEAR(bolt->localPosition.y, 0.5f, 0.05f);
  EXPECT_NEAR(bolt->localPosition.z, -0.22f, 1e-5);
  // 57.29578 turns radians into degrees; for the path (2, 1) the angle is about 26.6.
  EXPECT_NEAR(bolt->localEulerAngles.z, std::atan2(1.0f, 2.0f) * 57.29578f, 1e-3);

  // The lightning strike: from the energy bar to the cell, at depth -0.62.
  ASSERT_TRUE(fx->Energy);
  // The strike starts at the energy bar, so the expected angle and path are computed from the
  // bar's place and not from fixed numbers.
  const Vec3 from = fx->Energy->position();
  Ref<GameObject> thunder = fx->Thunder({-1, -2, 0});
  EXPECT_NEAR(thunder->localPosition.z, -0.62f, 1e-5);
  EXPECT_NEAR(thunder->localEulerAngles.z, std::atan2(-2 - from.y, -1 - from.x) * 57.29578f, 1e-3);
  Steps(1);
  // The move drives x and y from the energy bar, so only the depth lasts.
  EXPECT_NEAR(thunder->localPosition.x, from.x + (-1 - from.x) / 24, 0.02f);
  EXPECT_NEAR(thunder->localPosition.z, -0.62f, 1e-5);
  // With the step above this makes 23 frames. The strike has covered 23/24 of the way and must
  // still exist; the next frame removes it.
  Steps(22);  // 23 of the 24 frames of its flight
  ASSERT_TRUE(thunder);
  EXPECT_NEAR(thunder->localPosition.x, from.x + (-1 - from.x) * 23 / 24, 1e-3);
  EXPECT_NEAR(thunder->localPosition.y, from.y + (-2 - from.y) * 23 / 24, 1e-3);
  EXPECT_EQ(FramesAlive(thunder), 1);
  // The bolt and the lightning share this sound, one play for each.
  EXPECT_EQ(Sounds("Gun"), 2);
}

TEST_F(EffectsFixture, MiniStarsLandOnTheStarCounterAndFlyInFront) {
  Ref<GameObject> star = fx->MiniStar({3, -2, 0});
  const Vec3 dest = fx->starsDestPos->position();
  // Half of the 60-frame flight, so x lies midway between 3 and the counter at -2.6, which is 0.2.
  Steps(30);
  EXPECT_NEAR(star->localPosition.x, (3 + dest.x) / 2, 0.05f);
  EXPECT_NEAR(star->localPosition.z, -3.2f, 1e-5);
  // Frame 60: the star has arrived but has not been removed yet, so its final place can be read.
  Steps(30);
  ASSERT_TRUE(star);
  EXPECT_NEAR(star->localPosition.x, dest.x, 1e-3);
  EXPECT_NEAR(star->localPosition.y, dest.y, 1e-3);
  auto* sr = star->GetComponentInChildren<engine::SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  // Flying stars are drawn by sorting order, so depth alone would not put them in front.
  EXPECT_EQ(sr->sortingOrder, fx->flyingOrder);
}

TEST_F(EffectsFixture, TheStarCelebrationGrowsToThreeTimesAndFadesAtTheLayerOrigin) {
  Ref<GameObject> star = fx->StarWinEffect({2, -4, 0});
  // Half way through the 60 frames: the scale has gone from 1 to 2 and the position from (2, -4)
  // to (1, -2), half the way to the origin.
  Steps(30);
  EXPECT_NEAR(star->localScale.x, 2, 0.05f);
  EXPECT_NEAR(star->localPosition.x, 1, 0.05f);
  EXPECT_NEAR(star->localPosition.y, -2, 0.1f);
  // Stops at frame 59, the last one before the effect goes. An even growth gives 1 + 2 * 59 / 60,
  // about 2.97, which the tolerance of 0.06 allows.
  Steps(29);
  ASSERT_TRUE(star);
  EXPECT_NEAR(star->localScale.x, 3, 0.06f);
  EXPECT_NEAR(star->localScale.y, 3, 0.06f);
  EXPECT_NEAR(star->localPosition.z, -3, 1e-5);
  auto* sr = star->child(0)->GetComponent<engine::SpriteRenderer>();
  EXPECT_LT(sr->color.a, 0.05f);
}

TEST_F(EffectsFixture, MarksSitOnTheJewelPictureAndAColumnMarkIsTurned) {
  Ref<GameObject> jewel = MakeJewel(world, {1, 1, 0});
  GameObject* picture = jewel->child(0);
  // The number selects the direction: 2 gives the row mark, which is not turned, and 3 the column
  // mark, turned by 90 degrees.
  Ref<GameObject> row = fx->ThunderRow(jewel.get(), 2);
  Ref<GameObject> column = fx->ThunderRow(jewel.get(), 3);
  Ref<GameObject> clock = fx->Clock(jewel.get());
  Ref<GameObject> glow = fx->Enchant(picture);
  for (auto* mark : {row.get(), column.get(), clock.get(), glow.get()}) {
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->parent(), picture);
  }
  EXPECT_EQ(row->localEulerAngles, (Vec3{0, 0, 0}));
  EXPECT_EQ(column->localEulerAngles, (Vec3{0, 0, 90}));
  // Five seconds, far longer than the timed effects above live, so a mark with a lifetime of its
  // own would be gone by now.
  Steps(300);  // marks live as long as their jewel
  EXPECT_TRUE(row && column && clock && glow);
  // Only the jewel is destroyed. The marks hang under its picture and must go with it in the next
  // step.
  engine::Destroy(jewel.get());
  Steps(1);
  EXPECT_FALSE(row || column || clock || glow);
  // No jewel, or one without a picture: no mark.
  EXPECT_EQ(fx->ThunderRow(nullptr, 2), nullptr);
  // The object has no child, so there is no picture to attach the clock to.
  EXPECT_EQ(fx->Clock(world.CreateObject("bare")), nullptr);
}

TEST_F(EffectsFixture, CrashPiecesStayInTheirLayerAndReplayWhenSwitchedOffAndOn) {
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y)
      fx->JewelCrashArray[x][y] = fx->JewelCash({x - 3.0f, y - 4.0f, 1});
  // Two seconds, enough for the bursts to fade. Unlike the timed effects the pieces must still
  // exist, because the board uses them again.
  Steps(120);
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      GameObject* piece = fx->JewelCrashArray[x][y].get();
      ASSERT_NE(piece, nullptr);
      EXPECT_EQ(piece->parent(), fx->JewelCrashParent.get());
      EXPECT_EQ(piece->localPosition, (Vec3{x - 3.0f, y - 4.0f, -0.2f}));
    }
  // Its burst has played and faded; hiding and showing it plays it again.
  GameObject* piece = fx->JewelCrashArray[2][3].get();
  auto* sr = piece->GetComponentInChildren<engine::SpriteRenderer>();
  EXPECT_LT(sr->color.a, 0.01f);
  piece->SetActive(false);
  piece->SetActive(true);
  // Checked before any step: switching the piece on must restore full opacity at once, not a frame
  // later.
  EXPECT_NEAR(sr->color.a, 1, 1e-5);
  Steps(60);
  EXPECT_LT(sr->color.a, 0.01f);
}

TEST_F(EffectsFixture, TheRedFlashPlaysOnceAndSwitchesItselfOff) {
  Ref<engine::Animation> anim = fx->redglass;
  ASSERT_TRUE(anim);
  auto* flash = anim->gameObject();
  auto* g = flash->GetComponent<glass>();
  ASSERT_NE(g, nullptr);
  // The component that ends the flash must point at the same animation the effects part starts.
  EXPECT_EQ(g->amin.get(), anim.get());
  auto* sr = flash->GetComponent<engine::SpriteRenderer>();
  EXPECT_FALSE(anim->enabled());
  EXPECT_NEAR(sr->color.a, 0, 1e-6);

  // The second round shows that the flash can be started again after it has switched itself off.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    fx->glass();
    EXPECT_TRUE(anim->enabled());
    Steps(5);
    EXPECT_GT(sr->color.a, 0.3f);  // red
    // Counting begins at 5 for the steps already made. The bound of 120 ends the loop if the flash
    // never stops.
    int frames = 5;
    while (anim->enabled() && frames < 120) {
      world.Step(kStep);
      ++frames;
    }
    // 0.4 seconds at 60 frames a second.
    EXPECT_EQ(frames, 24);  // its clip is 0.4 s long
    EXPECT_FALSE(anim->enabled());
    EXPECT_NEAR(sr->color.a, 0, 1e-4);
  }
}

TEST_F(EffectsFixture, NoRedFlashInClassicMode) {
  // Changed after the scene was built, so the mode has to be looked at when the flash is asked
  // for.
  PLayerInfo::MODE = PLayerInfo::MODE_CLASSIC;
  fx->glass();
  Steps(5);
  EXPECT_FALSE(fx->redglass->enabled());
  EXPECT_NEAR(fx->redglass->gameObject()->GetComponent<engine::SpriteRenderer>()->color.a, 0, 1e-6);
}

TEST_F(EffectsFixture, AScoredJewelShowsItsPointsAndSendsAMiniStarInLevelMode) {
  const struct {
    uint8_t mode;
    int stars;
  } cases[] = {{PLayerInfo::MODE_LEVEL, 1}, {PLayerInfo::MODE_CLASSIC, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    PLayerInfo::MODE = c.mode;
    const int before = fx->StarParents->childCount();
    // A combo of 2 is worth 30 points. The boss test below starts from 0 and gets 10, so the combo
    // raises the value of a jewel.
    fx->ComboCount = 2;
    fx->ScoreInc({1, 2, 0});
    // The points are the newest child of the effects layer.
    GameObject* popup = fx->parent->child(fx->parent->childCount() - 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->child(0)->GetComponent<engine::TextMesh>()->text, "30");
    EXPECT_EQ(popup->localPosition.x, 1);
    EXPECT_EQ(popup->localPosition.y, 2);
    EXPECT_EQ(fx->StarParents->childCount() - before, c.stars);
    // Outlasts both the points (30 frames) and the star (61), so nothing from this case is left
    // when the next one counts.
    Steps(70);
  }
}

TEST_F(EffectsFixture, TheComboLapsesTwoSecondsAfterTheLastDestroyedJewel) {
  // The test starts the coroutine that watches the combo itself.
  fx->StartCoroutine(fx->ComboTick());
  fx->ComboCount = 3;
  fx->ContinueCombo();
  // The limit is 120 frames. At 110 the combo is alive and is renewed; 110 more make 220 from the
  // start, yet it holds, since time counts from the renewal. The last 15 bring it to 125 and it
  // lapses.
  Steps(110);
  EXPECT_EQ(fx->ComboCount, 3);
  fx->ContinueCombo();  // renewed
  Steps(110);
  EXPECT_EQ(fx->ComboCount, 3);
  Steps(15);
  EXPECT_EQ(fx->ComboCount, 0);
}

TEST_F(EffectsFixture, OneJewelsEnergyIsDrawnIntoTheBarOverTenFramesAndAFullBarEmpties) {
  fx->BonusEffect();  // the first step runs at once
  EXPECT_TRUE(fx->isEnergyInc);
  int frames = 0;
  // The bar is busy until the jewel's share has been drawn in; the bound of 100 ends the wait if
  // it never finishes.
  while (fx->isEnergyInc && frames < 100) {
    world.Step(kStep);
    ++frames;
  }
  EXPECT_EQ(frames, 10);
  // The bar holds 21 jewels, so one fills 1/21 of it.
  EXPECT_NEAR(fx->EnergyFill, 1.0f / 21, 1e-5);
  EXPECT_EQ(fx->EnergyStack, 0);
  // 20 more jewels in one go: the bar fills and starts again from empty.
  for (int i = 0; i < 20; ++i) fx->BonusEffect();
  // Twenty jewels at ten frames each need 200 frames; 250 leaves some room.
  Steps(250);
  EXPECT_FALSE(fx->isEnergyInc);
  EXPECT_NEAR(fx->EnergyFill, 0, 1e-3);
  // The counter simply runs on here. In a boss level the 21st jewel sets it back to 0, as the last
  // play scene test shows.
  EXPECT_EQ(fx->ThunderCount, 21);  // no lightning outside a boss level
}

TEST_F(EffectsFixture, SoundAndMusicPlayersLastAcrossScenesAndExistOnce) {
  SoundController* sound = SoundController::Sound.get();
  MusicController* music = MusicController::Music.get();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(sound->gameObject()->name, "Sound");
  EXPECT_EQ(music->gameObject()->name, "Music");
  // Loading the scene again builds a second pair of players. The newcomers must give way, so the
  // statics still point at the first pair.
  world.LoadSceneNow("EffectsScene");  // brings its own copies
  world.Step(kStep);
  EXPECT_EQ(SoundController::Sound.get(), sound);
  EXPECT_EQ(MusicController::Music.get(), music);
  int players = 0;
  // A destroyed copy may still be visited, so it is left out of the count.
  world.ForEach<SoundController>([&](SoundController& s) { players += s.IsDestroyed() ? 0 : 1; });
  EXPECT_EQ(players, 1);

  // Muting silences every effect; unmuting takes effect at once.
  sound->ResetCounts();
  sound->SoundOFF();
  sound->LockCrash();
  // playCount counts every request, even a muted one, while heardCount counts only those that
  // sounded. The pair tells a muted sound from one that was never asked for.
  EXPECT_EQ(sound->playCount("LockCrash"), 1);
  EXPECT_EQ(sound->heardCount("LockCrash"), 0);
  sound->SoundON();
  sound->LockCrash();
  sound->IceCrash();
  EXPECT_EQ(sound->heardCount("LockCrash"), 1);
  EXPECT_EQ(sound->heardCount("IceCrash"), 1);
  EXPECT_EQ(sound->playCount("NoSuchSound"), 0);

  // The menu music runs on from one menu screen to the next.
  log.Clear();
  const int starts = music->startCount;
  music->PlayHomeMusic();
  music->PlayHomeMusic();
  // The first call changes the clip and starts it. The second finds the menu music current and
  // leaves it running, so there is one start and not two.
  EXPECT_EQ(music->startCount, starts + 1);
  EXPECT_TRUE(log.Contains("current clip is not main menu music"));
  EXPECT_TRUE(log.Contains("current clip is main menu music"));
  music->BG_play(true);
  EXPECT_EQ(music->currentClip, MusicController::BOSS);
  music->BG_play(false);
  EXPECT_EQ(music->currentClip, MusicController::LEVEL);
}

TEST_F(EffectsFixture, IceAndLockBreakAtTheirCellsWorldPositionAndGoAfterHalfASecond) {
  GameObject* board = world.CreateObject("Board");
  // The board is moved away from the origin so that cell and world coordinates differ: (-3, -5.5)
  // plus the cell's (2, 3) gives (-1, -2.5), the place checked below.
  board->localPosition = {-3, -5.5f, 0};
  auto* grib = world.CreateObject("GribManager")->AddComponent<GribManager>();
  ASSERT_EQ(GribManager::cell.get(), grib);
  GameObject* cell = world.CreateObject("Cell", board);
  cell->localPosition = {2, 3, 0};
  // Only this cell is filled, so every other place in the grid is a hole.
  grib->GribCell[2][3] = cell;

  const struct {
    const char* name;
    bool ice;
    int prefab;
  } cases[] = {{"ice", true, EffectSpawner::PREFAB_ICECRASH},
               {"lock", false, EffectSpawner::PREFAB_LOCKCRASH}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto crash = [&](float x, float y) { return c.ice ? fx->IceCrash(x, y) : fx->LockCrash(x, y); };
    Ref<GameObject> e = crash(2.7f, 3.2f);  // truncated to the cell (2, 3)
    ASSERT_TRUE(e);
    EXPECT_EQ(e->parent(), fx->parent.get());
    EXPECT_EQ(e->name, fx->EffectPrefabs[static_cast<size_t>(c.prefab)]->name);
    EXPECT_NEAR(e->position().x, -1, 1e-5);
    EXPECT_NEAR(e->position().y, -2.5f, 1e-5);
    EXPECT_EQ(FramesAlive(e), 30);
    // A hole or a place off the board breaks nothing.
    EXPECT_EQ(crash(4, 4), nullptr);
    // x 7 is one past the last column, and the next call goes below the first. Both must be caught
    // before the grid is indexed.
    EXPECT_EQ(crash(7, 0), nullptr);
    EXPECT_EQ(crash(-1, 2), nullptr);
  }
}

// The real play scene: the board build gives every cell its crash piece, and
// the level music (or the boss music) starts.
TEST(EffectsPlayScene, TheBoardBuildFillsTheCrashPiecesAndTheLevelMusicStarts) {
  const auto dir = testutil::FreshTestDir("pelmora-effects");
  engine::PlayerPrefs::Open(dir.string());
  scenes::RegisterAll();
  const struct {
    int level;
    int music;
  } cases[] = {{1, MusicController::LEVEL}, {3, MusicController::BOSS}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
    // The record decides which level the play scene loads: 1 is an ordinary level and 3 a boss
    // level.
    PLayerInfo::MapPlayer = std::make_shared<Player>(DataLoader::DefaultRecord(c.level));
    engine::World world;
    world.LoadSceneNow("PlayScene");
    // A second and a half, so the board is built before its pieces are read.
    for (int i = 0; i < 90; ++i) world.Step(kStep);
    EffectSpawner* fx = EffectSpawner::effect.get();
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(GribManager::cell);
    for (int x = 0; x < kBoardWidth; ++x)
      for (int y = 0; y < kBoardHeight; ++y) {
        if (GribManager::cell->Map[x][y] <= 0) continue;  // a hole
        SCOPED_TRACE(testing::Message() << x << "," << y);
        GameObject* piece = fx->JewelCrashArray[x][y].get();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->parent(), fx->JewelCrashParent.get());
        EXPECT_NEAR(piece->localPosition.z, -0.2f, 1e-6);
        // The pieces live in their own layer and not under the cells, so the two are compared by
        // world position.
        const Vec3 at = GribManager::cell->GribCell[x][y]->position();
        EXPECT_NEAR(piece->position().x, at.x, 1e-5);
        EXPECT_NEAR(piece->position().y, at.y, 1e-5);
      }
    ASSERT_TRUE(MusicController::Music);
    EXPECT_EQ(MusicController::Music->currentClip, c.music);
    // Each case has its own world and therefore its own player, which must have started its clip
    // exactly once.
    EXPECT_EQ(MusicController::Music->startCount, 1);
  }
  PLayerInfo::MapPlayer.reset();
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}

// A boss level's scored jewels: hits fly to the boss instead of mini stars,
// points after the time ran out only show, and the 21st jewel's lightning
// strikes an obstacle and empties the energy bar.
TEST(EffectsPlayScene, BossLevelJewelsSendHitsAndEvery21stFiresTheLightning) {
  const auto dir = testutil::FreshTestDir("pelmora-effects-boss");
  engine::PlayerPrefs::Open(dir.string());
  scenes::RegisterAll();
  PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
  PLayerInfo::MapPlayer = std::make_shared<Player>(DataLoader::DefaultRecord(3));
  // a boss map with ice and locks for the lightning to break, whatever the
  // shipped level 3 holds
  scenes::NextPlaySetup().mapText =
      "1\t1\t1\t1\t1\t1\t1\n1\t1\t1\t1\t1\t1\t1\n1\t1\t1\t1\t1\t1\t1\n"
      "1\t1\t1\t0\t1\t1\t1\n1\t1\t0\t0\t0\t1\t1\n1\t1\t1\t0\t1\t1\t1\n"
      "1\t15\t1\t1\t1\t15\t1\n1\t1\t1\t1\t1\t1\t1\n1\t14\t1\t1\t1\t14\t1\n100\t240\t1";
  {
    // The inner block destroys the world before the store is closed and its folder removed.
    engine::World world;
    world.LoadSceneNow("PlayScene");
    for (int i = 0; i < 120; ++i) world.Step(kStep);
    EffectSpawner* fx = EffectSpawner::effect.get();
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(GameController::action && GameController::action->isBossLevel);
    ASSERT_TRUE(PLayerInfo::Info && SoundController::Sound);
    // Counts the direct children with a given name. In a boss level the hits on their way to the
    // boss are the objects named Enchant in the effects layer.
    auto countNamed = [](GameObject* layer, std::string_view name) {
      int n = 0;
      for (int i = 0; i < layer->childCount(); ++i) n += layer->child(i)->name == name ? 1 : 0;
      return n;
    };
    const int score0 = PLayerInfo::Info->Score;
    const int hits0 = countNamed(fx->parent.get(), "Enchant");
    const int stars0 = fx->StarParents->childCount();
    // With no combo a jewel is worth exactly 10 points, which keeps the sums below simple.
    fx->ComboCount = 0;
    fx->ScoreInc({0, 0, 0});
    EXPECT_EQ(PLayerInfo::Info->Score, score0 + 10);
    EXPECT_EQ(countNamed(fx->parent.get(), "Enchant"), hits0 + 1);
    EXPECT_EQ(fx->StarParents->childCount(), stars0);

    GameController::action->SetGameState(Timer::LOST);
    fx->ScoreInc({0, 0, 0});
    EXPECT_EQ(PLayerInfo::Info->Score, score0 + 10);  // shown, not counted
    EXPECT_EQ(fx->ScoreText, std::to_string(score0 + 10));
    // Play is resumed so that the jewels that follow count again.
    GameController::action->SetGameState(Timer::PLAYING);

    // Set by hand because the jewels scored above may have moved the counter. From 19 the next
    // jewel makes 20 and stays quiet, and the one after fires and resets the counter, the stack
    // and the bar.
    fx->ThunderCount = 19;
    SoundController::Sound->ResetCounts();
    fx->ScoreInc({0, 0, 0});
    EXPECT_EQ(fx->ThunderCount, 20);
    EXPECT_EQ(SoundController::Sound->playCount("Gun"), 0);
    fx->ScoreInc({0, 0, 0});  // the 21st
    EXPECT_EQ(fx->ThunderCount, 0);
    EXPECT_EQ(fx->EnergyStack, 0);
    EXPECT_EQ(fx->EnergyFill, 0);
    EXPECT_EQ(SoundController::Sound->playCount("Gun"), 1);
    // The lightning may strike ice or a lock, so the two sounds are added: exactly one obstacle
    // breaks.
    EXPECT_EQ(SoundController::Sound->playCount("IceCrash") +
                  SoundController::Sound->playCount("LockCrash"),
              1);
  }
  PLayerInfo::MapPlayer.reset();
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}

// The stored switches hold from the first screen on (1 is off).
TEST(EffectsPlayers, StoredSwitchesMuteThePlayersWhenTheyAreCreated) {
  const auto dir = testutil::FreshTestDir("pelmora-effects-switch");
  engine::PlayerPrefs::Open(dir.string());
  const struct { int sound, music; } cases[] = {{1, 0}, {0, 1}, {0, 0}};
  engine::World::RegisterScene("EffectsScene", BuildEffectsScene);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sound << "," << c.music);
    // Written before the world is made, because the players read their switches when they are
    // created.
    engine::PlayerPrefs::SetInt("SOUND", c.sound);
    engine::PlayerPrefs::SetInt("MUSIC", c.music);
    // A new world for each pair of switches, so the players are created afresh and read the values
    // just stored.
    engine::World world;
    world.LoadSceneNow("EffectsScene");
    world.Step(kStep);
    ASSERT_TRUE(SoundController::Sound && MusicController::Music);
    EXPECT_EQ(SoundController::Sound->muted(), c.sound == 1);
    EXPECT_EQ(MusicController::Music->muted(), c.music == 1);
    SoundController::Sound->ResetCounts();
    SoundController::Sound->Click();
    // A muted click is still requested but not heard, so the expected count is 0 for a stored 1
    // and 1 otherwise.
    EXPECT_EQ(SoundController::Sound->heardCount("Click"), c.sound == 1 ? 0 : 1);
  }
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}

}  // namespace
