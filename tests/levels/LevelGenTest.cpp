// The level generator: the same call writes the same files, the shipped maps
// are its output, and the levels follow the curve (elements come in on their
// levels, layers deepen, most boards are mirror symmetric, every third level
// has a boss); late levels keep varying and ask what a person can do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "../TestDir.h"
#include "levelgen/LevelGen.h"

namespace {

namespace fs = std::filesystem;

using testutil::ReadAll;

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

namespace {
// "N<TAB>kind<TAB>profile k=v k=v ..." split into its parts.
struct Described {
  std::string kind, profile;
  std::map<std::string, double> values;
};
Described Describe(int n) {
  Described d;
  std::istringstream in(levels::Describe(n, levels::GenerateLevel(n)));
  std::string number, rest;
  std::getline(in, number, '\t');
  std::getline(in, d.kind, '\t');
  in >> d.profile;
  while (in >> rest)
    if (auto eq = rest.find('='); eq != std::string::npos)
      d.values[rest.substr(0, eq)] = std::atof(rest.c_str() + eq + 1);
  return d;
}
}  // namespace

TEST(LevelGen, LateLevelsVaryAndAskWhatAPersonCanDo) {
  std::set<std::string> lateKinds, profiles;
  double lateLayers = 0;
  int lateOrdinary = 0;
  Described last = Describe(1);
  for (int n = 2; n <= levels::kLevelCount; ++n) {
    const Described d = Describe(n);
    EXPECT_FALSE(d.kind == last.kind && d.profile == last.profile)
        << "levels " << n - 1 << " and " << n << " are both " << d.kind << " " << d.profile;
    if (n > 35 && n % 3) lateKinds.insert(d.kind), profiles.insert(d.profile);
    if (n % 3 == 0) {
      EXPECT_EQ(d.values.at("layers"), 0) << "boss level " << n << " has layers";
      const double rate = d.values.at("health") / d.values.at("time");
      if (n > 360) {
        EXPECT_GE(rate, 1.4) << "boss level " << n;
        EXPECT_LE(rate, 2.0) << "boss level " << n << ": more than a person scores";
      }
    } else if (n > 660) {
      lateLayers += d.values.at("layers");
      ++lateOrdinary;
    }
    last = d;
  }
  EXPECT_GE(lateKinds.size(), 15u) << "every board style with every obstacle style";
  EXPECT_EQ(profiles, (std::set<std::string>{"shallow", "medium", "deep"}));
  EXPECT_LT(lateLayers / lateOrdinary, 150) << "late levels carry about half the old 270 layers";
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
