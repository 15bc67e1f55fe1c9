// Background layers and obstacles: peeling a layer, the count of cells to
// clear, breaking the neighbours' obstacles with their effects and sounds,
// and the freed jewel's landing check.
#include "BoardFixture.h"
#include "level/EffectSpawner.h"
#include "shell/SoundController.h"

using namespace boardtest;

// Loads boards from text maps, works on single cells or on a cell's neighbours, and compares cell
// data, pictures, sounds and the jewel grid. In a map code the first digit becomes CellType, the
// layer, and a second digit, where there is one, becomes CellEffect, the obstacle. The data
// changes inside the call, but a layer's new picture and the end of a breaking effect come only as
// time is stepped. That is why the tests read the data at once and run some seconds before looking
// at the rest.
class BoardObstacle : public BoardTest {};

TEST_F(BoardObstacle, LayersPeelOneAClearAndTheLastOneCounts) {
  ASSERT_TRUE(Load(Board([](int x, int y) { return std::string(x == 2 && y == 2 ? "3" : "1"); }),
                   StillLayout()));
  // CellNotEmpty counts cells, not layers: the cell with code 3 needs two clears to come down to
  // 1, yet it adds just one here.
  ASSERT_EQ(GC().CellNotEmpty, 1);
  // the board holds the pictures its cells can come to show, no others
  const auto& grib = *GribManager::cell;
  ASSERT_EQ(grib.CellSprite.size(), 9u);
  // Peeling only goes down, so a board whose highest layer is 3 can show cell3, cell2 and cell1,
  // held at indices 2, 1 and 0.
  for (size_t i = 0; i < grib.CellSprite.size(); ++i)
    EXPECT_EQ(grib.CellSprite[i] != nullptr, i < 3) << "cell" << i + 1;
  for (size_t i = 0; i < grib.EffectSprite.size(); ++i)
    EXPECT_FALSE(grib.EffectSprite[i]) << "no obstacle " << i;
  CellObj* c = C(2, 2);
  auto* r = c->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(r->sprite->path, "art/cells/cell3.svg");

  c->CelltypeProcess();
  EXPECT_EQ(c->cell.CellType, 2);
  EXPECT_TRUE(c->GetComponent<engine::Animation>()->IsPlaying("CellChangeSprite"));
  EXPECT_EQ(r->sprite->path, "art/cells/cell3.svg") << "the clip's event shows the change";
  // Long enough for the clip to reach the event that swaps the sprite; until then CellType is
  // already 2 while the picture still shows 3.
  Seconds(0.3);
  EXPECT_EQ(r->sprite->path, "art/cells/cell2.svg");
  // The cell went from 3 to 2 and still has a layer to clear, so the count must not drop yet.
  EXPECT_EQ(GC().CellNotEmpty, 1);
  EXPECT_FALSE(GC().isShowStar);

  c->CelltypeProcess();
  EXPECT_EQ(c->cell.CellType, 1);
  EXPECT_EQ(GC().CellNotEmpty, 0);
  EXPECT_TRUE(GC().isShowStar) << "the last layer releases the star";
  Seconds(0.3);
  EXPECT_EQ(r->sprite->path, "art/cells/cell1.svg");

  // a plain cell: nothing changes, no clip
  c->CelltypeProcess();
  CellObj* plain = C(4, 4);
  plain->CelltypeProcess();
  EXPECT_EQ(c->cell.CellType, 1);
  EXPECT_EQ(plain->cell.CellType, 1);
  EXPECT_FALSE(plain->GetComponent<engine::Animation>()->isPlaying());
  EXPECT_EQ(GC().CellNotEmpty, 0);
}

TEST_F(BoardObstacle, NeighboursLoseTheirObstaclesInOrderWithEffectsAndSounds) {
  // around (3, 4), itself locked: ice left, lock right, a silent one below, ice above
  // K: a lock over a layer; S: a silent obstacle (17)
  ASSERT_TRUE(Load(CellMap(
                       {
                           "---I---",
                           "--ILK--",
                           "---S---",
                           "-------",
                           "-------",
                           "-------",
                       },
                       {{'K', "24"}, {'S', "17"}}),
                   StillLayout()));
  const auto& grib = *GribManager::cell;
  for (size_t i = 0; i < grib.EffectSprite.size(); ++i)
    EXPECT_EQ(grib.EffectSprite[i] != nullptr, i == 4 || i == 5 || i == 7) << "obstacle " << i;
  for (size_t i = 0; i < grib.CellSprite.size(); ++i)
    EXPECT_EQ(grib.CellSprite[i] != nullptr, i < 2) << "cell" << i + 1;
  auto* fx = EffectSpawner::effect.get();
  auto* sound = SoundController::Sound.get();
  ASSERT_TRUE(fx && sound);
  sound->ResetCounts();
  int before = fx->parent->childCount();

  GC().CellRemoveEffect(3, 4);
  for (auto [x, y] : {std::pair{2, 4}, {4, 4}, {3, 3}, {3, 5}}) {
    EXPECT_EQ(C(x, y)->cell.CellEffect, 0) << x << "," << y;
    EXPECT_FALSE(C(x, y)->Overlay()->activeSelf()) << x << "," << y;
  }
  EXPECT_EQ(C(4, 4)->cell.CellType, 2) << "the layer stays";
  EXPECT_EQ(C(3, 4)->cell.CellEffect, 4) << "the cell itself is not touched";
  EXPECT_EQ(sound->playCount("IceCrash"), 2);
  EXPECT_EQ(sound->playCount("LockCrash"), 1);
  // left, right, then above (the silent obstacle below has no effect)
  ASSERT_EQ(fx->parent->childCount() - before, 3);
  struct {
    int prefab, x, y;
  } expect[] = {{EffectSpawner::PREFAB_ICECRASH, 2, 4},
                {EffectSpawner::PREFAB_LOCKCRASH, 4, 4},
                {EffectSpawner::PREFAB_ICECRASH, 3, 5}};
  for (int i = 0; i < 3; ++i) {
    auto* e = fx->parent->child(before + i);
    EXPECT_EQ(e->name, fx->EffectPrefabs[static_cast<size_t>(expect[i].prefab)]->name) << i;
    engine::Vec3 at = GribManager::cell->CellWorld(expect[i].x, expect[i].y);
    EXPECT_NEAR(e->position().x, at.x, 1e-4) << i;
    EXPECT_NEAR(e->position().y, at.y, 1e-4) << i;
  }
  Seconds(0.6);
  EXPECT_EQ(fx->parent->childCount(), before) << "the breaking effects go after 0.5 s";

  // a second removal finds nothing to break
  sound->ResetCounts();
  GC().CellRemoveEffect(3, 4);
  EXPECT_EQ(sound->playCount("IceCrash") + sound->playCount("LockCrash"), 0);
}

TEST_F(BoardObstacle, FreedJewelIsClearedWhenItLinesUp) {
  // the locked jewel at (1, 0) is of colour 3, as are its two right neighbours
  std::string layout = JewelLayout({"-333-4-"});
  ASSERT_TRUE(Load(CellMap({"----I--", "~", "-L---L-"}), layout));
  ASSERT_TRUE(J(1, 0) && J(2, 0) && J(3, 0));
  C(1, 0)->RemoveEffect();
  EXPECT_EQ(C(1, 0)->cell.CellEffect, 0);
  EXPECT_FALSE(J(1, 0) || J(2, 0) || J(3, 0)) << "the freed jewel completes a line and is cleared";

  // a freed jewel without a line stays
  JewelObj* lone = J(5, 0);
  C(5, 0)->RemoveEffect();
  EXPECT_EQ(J(5, 0), lone);
  // an obstacle on a cell without a jewel only changes the cell
  JewelSpawner::spawn->JewelGribScript[4][8]->RemoveFromList(4, 8);
  C(4, 8)->RemoveEffect();
  EXPECT_EQ(C(4, 8)->cell.CellEffect, 0);
  EXPECT_FALSE(J(4, 8));
}

TEST_F(BoardObstacle, CellsWithObstaclesBottomRowFirst) {
  ASSERT_TRUE(Load(PlainMap(), StillLayout()));
  EXPECT_TRUE(GC().getListCellEffect().empty());
  // N: a silent obstacle (19); U: ice over two layers (35); row 4 has a layer each
  ASSERT_TRUE(Load(CellMap(
                       {
                           "-------",
                           "U-L----",
                           "-------",
                           "-------",
                           "2222222",
                           "-------",
                           "-------",
                           "-N---L-",
                           "-------",
                       },
                       {{'N', "19"}, {'U', "35"}}),
                   StillLayout()));
  auto list = GC().getListCellEffect();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]->cell.CellPosition, engine::Vec2(1, 1));
  EXPECT_EQ(list[1]->cell.CellPosition, engine::Vec2(5, 1));
  EXPECT_EQ(list[2]->cell.CellPosition, engine::Vec2(0, 7));
  EXPECT_EQ(list[3]->cell.CellPosition, engine::Vec2(2, 7));
}
