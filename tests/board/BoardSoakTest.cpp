// Random clears on boards with holes, locks and ice, seed by seed: once the
// falls and cascades have settled, the board arrays and the scene agree.
#include "BoardFixture.h"
#include "match/StarMove.h"

using namespace boardtest;

class BoardSoak : public BoardTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(BoardSoak, ClearsFallsAndRefillsSettleIntoAConsistentBoard) {
  engine::Random::Seed(GetParam());
  std::string map = Board([](int x, int y) {
    int r = engine::Random::Range(0, 20);
    if (r == 0 && !(y == 8)) return std::string("0");
    if (r == 1) return std::string("24");
    if (r == 2) return std::string("25");
    if (r == 3) return std::string("3");
    return std::string("1");
  });
  ASSERT_TRUE(Load(map, "", 1, 4));
  // steps s seconds; the star's instruction, should the star come, is closed as a player would
  auto run = [&](double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
      if (StarMove::InstructionOpen()) StarMove::CloseInstructionPopup();
      Frames(1);
    }
  };
  for (int round = 0; round < 12; ++round) {
    // clear a few jewels off cells without an obstacle, as a line would
    for (int k = 0; k < 4; ++k) {
      int x = engine::Random::Range(0, 7), y = engine::Random::Range(0, 9);
      JewelObj* j = J(x, y);
      if (!j || C(x, y)->cell.CellEffect != kCellEffectNone || j->jewel.JewelType == kJewelStar)
        continue;
      j->Destroy();
    }
    GC().dropjewel();
    run(0.15 + 0.1 * engine::Random::Range(0, 6));  // passes overlap falls
  }
  run(6);  // cascades, the no-move check and a reshuffle settle
  auto* grib = GribManager::cell.get();
  for (int x = 0; x < kBoardWidth; ++x) {
    int highestLock = -1;
    for (int y = 0; y < kBoardHeight; ++y)
      if (C(x, y) && C(x, y)->cell.CellEffect == kCellEffectLock) highestLock = y;
    for (int y = 0; y < kBoardHeight; ++y) {
      JewelObj* j = J(x, y);
      SCOPED_TRACE(::testing::Message() << "seed " << GetParam() << " (" << x << ", " << y << ")\n"
                                        << scenes::DumpBoard());
      if (grib->Map[x][y] == 0) {
        EXPECT_FALSE(j) << "a hole holds no jewel";
        continue;
      }
      if (!j) {
        // a lock lets nothing fall into it or past it: a lock that never had a
        // jewel (below a higher lock) stays empty, like the cells under it
        EXPECT_LE(y, highestLock) << "empty only at or below a lock";
        continue;
      }
      EXPECT_EQ(JewelSpawner::spawn->JewelGrib[x][y].get(), j->gameObject());
      EXPECT_EQ(j->jewel.JewelPosition, engine::Vec2(x, y));
      EXPECT_EQ(j->gameObject()->localPosition, engine::Vec3(x, y, 0)) << "at rest on its cell";
      EXPECT_FALSE(j->isMove);
      EXPECT_TRUE(j->Collider()->enabled());
      EXPECT_FALSE(j->isLeaving);
    }
  }
  // nothing but the board's jewels is left under the jewel parent
  int objects = 0;
  auto* parent = JewelSpawner::spawn->JewelParent.get();
  for (int i = 0; i < parent->childCount(); ++i)
    objects += parent->child(i)->GetComponent<JewelObj>() != nullptr;
  int entered = 0;
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) entered += J(x, y) != nullptr;
  EXPECT_EQ(objects, entered);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BoardSoak, ::testing::Range<uint64_t>(1, 17));
