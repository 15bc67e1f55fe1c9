// The level generator: the same call writes the same files, the shipped maps
// are its output, and the levels follow the curve (elements come in on their
// levels, layers deepen, most boards are mirror symmetric, every third level
// has a boss).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../TestDir.h"
#include "levelgen/LevelGen.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LevelGen, WritesTheSameFilesTwiceAndTheShippedMapsAreItsOutput) {
  const fs::path dir = testutil::FreshTestDir("pelmora-levelgen");
  std::string error;
  ASSERT_EQ(levels::WriteAll((dir / "a").string(), &error), 721) << error;
  ASSERT_EQ(levels::WriteAll((dir / "b").string(), &error), 721) << error;
  const fs::path shipped = fs::path(PELMORA_SOURCE_ASSETS) / "Maps";
  int stale = 0;
  for (const auto& e : fs::directory_iterator(dir / "a")) {
    const std::string name = e.path().filename().string();
    const std::string text = ReadAll(e.path());
    EXPECT_EQ(text, ReadAll(dir / "b" / name)) << "map " << name << " differs between two runs";
    if (text != ReadAll(shipped / name) && ++stale <= 5)
      ADD_FAILURE() << "assets/Maps/" << name
                    << " is not what the generator writes: run make levels";
  }
  fs::remove_all(dir);
}

TEST(LevelGen, ElementsComeInOnTheirLevelsAndLayersDeepen) {
  int firstLock = 0, firstIce = 0, symmetric = 0, deepLate = 0;
  for (int n = 1; n <= levels::kLevelCount; ++n) {
    const levels::LevelMap m = levels::GenerateLevel(n);
    EXPECT_EQ(m.boss, n % 3 == 0) << n;
    int deepest = 1;
    bool mirror = true;
    for (int x = 0; x < levels::kWidth; ++x)
      for (int y = 0; y < levels::kHeight; ++y) {
        const int c = m.codes[x][y];
        if (c > 0 && levels::EffectOf(c) == 4 && !firstLock) firstLock = n;
        if (c > 0 && levels::EffectOf(c) == 5 && !firstIce) firstIce = n;
        if (c > 0) deepest = std::max(deepest, levels::CellTypeOf(c));
        mirror = mirror && c == m.codes[levels::kWidth - 1 - x][y];
      }
    symmetric += mirror;
    if (n <= 2) {
      EXPECT_EQ(deepest, 2) << "level " << n << " teaches the swap with one layer";
    }
    if (n > 600) deepLate = std::max(deepLate, deepest);
  }
  EXPECT_EQ(firstLock, 10);
  EXPECT_EQ(firstIce, 20);
  EXPECT_EQ(deepLate, 9) << "late levels reach eight background layers";
  EXPECT_GT(symmetric, levels::kLevelCount * 3 / 4) << "most boards are mirror symmetric";
}

// The fill leaves the cells below a column's highest lock empty, so a lock
// high in a column would start the level with a hollow board.
TEST(LevelGen, BoardsStartNearlyFull) {
  for (int n = 1; n <= levels::kLevelCount; ++n)
    EXPECT_TRUE(levels::FewEmptyAtStart(levels::GenerateLevel(n).codes))
        << "level " << n << " starts with too many empty cells";
}

TEST(LevelGen, EmptyAtStartCountsTheCellsBelowEachColumnsHighestLock) {
  levels::Codes c{};
  for (auto& col : c) col.fill(1);
  c[1][3] = 14;  // three cells below
  c[1][1] = 14;  // a lower lock changes nothing
  c[4][5] = 24;  // five rows below, two of them holes
  c[4][0] = c[4][2] = 0;
  c[6][0] = 14;  // nothing below the bottom row
  EXPECT_EQ(levels::EmptyAtStart(c), (std::vector<int>{0, 3, 0, 0, 3, 0, 0}));
  EXPECT_FALSE(levels::FewEmptyAtStart(c)) << "a column empty three cells deep";
  c[1][3] = 1;
  c[4][5] = 2;
  c[4][3] = 24;
  EXPECT_EQ(levels::EmptyAtStart(c), (std::vector<int>{0, 1, 0, 0, 1, 0, 0}));
  EXPECT_TRUE(levels::FewEmptyAtStart(c));
}

TEST(LevelGen, LevelOneAndTwoAreOpenBoards) {
  for (int n : {1, 2}) {
    const levels::LevelMap m = levels::GenerateLevel(n);
    for (int x = 0; x < levels::kWidth; ++x)
      for (int y = 0; y < levels::kHeight; ++y) {
        EXPECT_GT(m.codes[x][y], 0) << "level " << n << " has a hole at " << x << ", " << y;
        EXPECT_EQ(levels::EffectOf(m.codes[x][y]), 0) << "level " << n;
      }
  }
}

}  // namespace
