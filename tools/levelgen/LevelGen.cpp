#include "LevelGen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "levelmap/Rng.h"

namespace levels {
namespace {

using Mask = std::array<std::array<bool, kHeight>, kWidth>;

Mask Empty() {
  return Mask{};
}

// Sets (x, y) and its mirror image (6 - x, y).
void Mirror(Mask& m, int x, int y) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  m[x][y] = true;
  m[kWidth - 1 - x][y] = true;
}

// --- the hole patterns: cells that are missing, all mirror symmetric ---

using Pattern = std::function<Mask()>;

const std::vector<Pattern>& HolePatterns() {
  static const std::vector<Pattern> patterns = {
      // 0 open board
      [] { return Empty(); },
      // 1 cut corners
      [] {
        Mask m = Empty();
        Mirror(m, 0, 8);
        Mirror(m, 0, 0);
        return m;
      },
      // 2 diamond: the four corners cut in steps
      [] {
        Mask m = Empty();
        for (int y : {0, 8}) Mirror(m, 0, y), Mirror(m, 1, y);
        Mirror(m, 0, 1);
        Mirror(m, 0, 7);
        return m;
      },
      // 3 a slot in the middle
      [] {
        Mask m = Empty();
        for (int y = 3; y <= 5; ++y) Mirror(m, 3, y);
        return m;
      },
      // 4 a cross-shaped hole
      [] {
        Mask m = Empty();
        Mirror(m, 3, 3);
        Mirror(m, 3, 5);
        Mirror(m, 2, 4);
        return m;
      },
      // 5 split board: two halves with a bridge at the top and the bottom
      [] {
        Mask m = Empty();
        for (int y = 2; y <= 6; ++y) Mirror(m, 3, y);
        return m;
      },
      // 6 two islands joined by a path
      [] {
        Mask m = Empty();
        for (int y = 3; y <= 5; ++y) Mirror(m, 0, y), Mirror(m, 1, y);
        return m;
      },
      // 7 hourglass
      [] {
        Mask m = Empty();
        for (int y = 3; y <= 5; ++y) Mirror(m, 0, y);
        Mirror(m, 1, 4);
        return m;
      },
      // 8 framed: an inner block inside a ring of holes
      [] {
        Mask m = Empty();
        for (int y = 2; y <= 6; ++y) Mirror(m, 1, y);
        for (int x = 2; x <= 4; ++x) m[x][2] = m[x][6] = true;
        return m;
      },
      // 9 pillars
      [] {
        Mask m = Empty();
        for (int y = 3; y <= 5; ++y) Mirror(m, 1, y);
        return m;
      },
      // 10 windows
      [] {
        Mask m = Empty();
        Mirror(m, 1, 2);
        Mirror(m, 1, 6);
        Mirror(m, 3, 4);
        return m;
      },
      // 11 arch: a gap at the bottom middle
      [] {
        Mask m = Empty();
        Mirror(m, 3, 0);
        Mirror(m, 3, 1);
        Mirror(m, 2, 0);
        return m;
      },
      // 12 notched edges
      [] {
        Mask m = Empty();
        for (int y : {1, 4, 7}) Mirror(m, 0, y);
        return m;
      },
      // 13 fully split board: two boards of three columns
      [] {
        Mask m = Empty();
        for (int y = 0; y < kHeight; ++y) Mirror(m, 3, y);
        return m;
      },
      // 14 castle: battlements on the top row
      [] {
        Mask m = Empty();
        Mirror(m, 1, 8);
        Mirror(m, 3, 8);
        Mirror(m, 0, 0);
        return m;
      },
      // 15 islands: three blocks joined by the middle column
      [] {
        Mask m = Empty();
        for (int x : {0, 1, 2}) Mirror(m, x, 4);
        Mirror(m, 3, 4);
        m[3][4] = false;
        return m;
      },
  };
  return patterns;
}

// --- the layer patterns: cells that get background layers ---

const std::vector<Pattern>& LayerPatterns() {
  static const std::vector<Pattern> patterns = {
      // 0 centre block
      [] {
        Mask m = Empty();
        for (int x = 2; x <= 3; ++x)
          for (int y = 3; y <= 5; ++y) Mirror(m, x, y);
        return m;
      },
      // 1 bottom rows
      [] {
        Mask m = Empty();
        for (int x = 0; x <= 3; ++x) Mirror(m, x, 0), Mirror(m, x, 1);
        return m;
      },
      // 2 a band across the middle
      [] {
        Mask m = Empty();
        for (int x = 0; x <= 3; ++x) Mirror(m, x, 4);
        return m;
      },
      // 3 the rim
      [] {
        Mask m = Empty();
        for (int y = 0; y < kHeight; ++y) Mirror(m, 0, y);
        for (int x = 0; x <= 3; ++x) Mirror(m, x, 0), Mirror(m, x, 8);
        return m;
      },
      // 4 an X
      [] {
        Mask m = Empty();
        for (int i = 0; i <= 3; ++i) Mirror(m, i, 1 + i), Mirror(m, i, 7 - i);
        return m;
      },
      // 5 three columns
      [] {
        Mask m = Empty();
        for (int y = 1; y <= 7; ++y) Mirror(m, 1, y), Mirror(m, 3, y);
        return m;
      },
      // 6 a chequer
      [] {
        Mask m = Empty();
        for (int x = 0; x <= 3; ++x)
          for (int y = 0; y < kHeight; ++y)
            if ((x + y) % 2 == 0) Mirror(m, x, y);
        return m;
      },
      // 7 a plus
      [] {
        Mask m = Empty();
        for (int y = 1; y <= 7; ++y) Mirror(m, 3, y);
        for (int x = 0; x <= 3; ++x) Mirror(m, x, 4);
        return m;
      },
      // 8 a heart-like V
      [] {
        Mask m = Empty();
        for (int i = 0; i <= 3; ++i) Mirror(m, i, 7 - i), Mirror(m, i, 6 - i);
        return m;
      },
      // 9 two bars
      [] {
        Mask m = Empty();
        for (int x = 0; x <= 3; ++x) Mirror(m, x, 2), Mirror(m, x, 6);
        return m;
      },
      // 10 the lower half
      [] {
        Mask m = Empty();
        for (int x = 0; x <= 3; ++x)
          for (int y = 0; y <= 3; ++y) Mirror(m, x, y);
        return m;
      },
      // 11 the whole board
      [] {
        Mask m = Empty();
        for (int x = 0; x <= 3; ++x)
          for (int y = 0; y < kHeight; ++y) Mirror(m, x, y);
        return m;
      },
  };
  return patterns;
}

int HoleCount(const Mask& m) {
  int n = 0;
  for (auto& col : m)
    for (bool b : col) n += b;
  return n;
}

bool AllClearable(const Mask& hole) {
  Codes c{};
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) c[x][y] = hole[x][y] ? 0 : 1;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y)
      if (c[x][y] && !Clearable(c, x, y)) return false;
  return true;
}

bool AnySealed(const Codes& c) {
  for (auto& col : Sealed(c))
    for (bool b : col)
      if (b) return true;
  return false;
}

}  // namespace

std::vector<int> EmptyAtStart(const Codes& c) {
  std::vector<int> out(kWidth, 0);
  for (int x = 0; x < kWidth; ++x) {
    int highest = -1;
    for (int y = 0; y < kHeight; ++y)
      if (c[x][y] > 0 && EffectOf(c[x][y]) == 4) highest = y;
    for (int y = 0; y < highest; ++y) out[static_cast<size_t>(x)] += c[x][y] > 0;
  }
  return out;
}

bool FewEmptyAtStart(const Codes& c) {
  int cells = 0, empty = 0;
  for (auto& col : c)
    for (int code : col) cells += code > 0;
  for (int e : EmptyAtStart(c)) {
    if (e > kMaxEmptyInColumn) return false;
    empty += e;
  }
  return empty * 100 <= kMaxEmptyPercent * cells;
}

namespace {

// What a level is made of, from its hardness h (0 easy .. 1 hard).
struct Plan {
  int holes;        // cells to leave out of the board
  int layerCells;   // cells with background layers wanted
  int depth;        // deepest background layer count (1..8)
  int work;         // background layers to clear in all
  int locks, ices;  // obstacle pairs wanted
  bool symmetric;
};

Plan MakePlan(int n, double h, Rng& rng) {
  Plan p{};
  p.holes = static_cast<int>(std::lround(30.0 * std::pow(h, 1.1))) + rng.Between(-2, 2);
  p.holes = std::clamp(p.holes, 0, 32);
  p.layerCells =
      std::clamp(6 + static_cast<int>(std::lround(60.0 * h)) + rng.Between(-2, 2), 4, 63);
  p.depth = std::clamp(1 + static_cast<int>(std::floor(7.0 * h + rng.Unit() * 0.8)), 1, 8);
  p.work = p.layerCells * p.depth;
  p.locks =
      n < 10 ? 0
             : std::clamp(static_cast<int>(std::lround(1 + 10.0 * h)) + rng.Between(-1, 1), 0, 11);
  p.ices =
      n < 20 ? 0
             : std::clamp(static_cast<int>(std::lround(1 + 10.0 * h)) + rng.Between(-1, 1), 0, 11);
  // locks and ice come one at a time first, then together
  if (n >= 20 && n < 35 && n % 2 == 0) p.locks = 0;
  if (n >= 20 && n < 35 && n % 2 == 1) p.ices = 0;
  p.symmetric = n < 30 || !rng.Chance(0.15);
  return p;
}

// Showcase levels: the first level of an element shows it off on a calm board.
bool Showcase(int n, LevelMap& m) {
  auto fill = [&](int code) {
    for (auto& col : m.codes) col.fill(code);
  };
  switch (n) {
    case 1:  // the swap on an open board: a few cells to clear in the middle
      fill(1);
      for (int x = 2; x <= 4; ++x)
        for (int y = 4; y <= 6; ++y) m.codes[x][y] = 2;
      return true;
    case 2:  // again open: a band of cells to clear across the board
      fill(1);
      for (int x = 0; x < kWidth; ++x) m.codes[x][3] = 2;
      m.codes[3][4] = m.codes[3][2] = 2;
      return true;
    case 10:  // the first locks: a row of locks under cells to clear
      fill(1);
      for (int x = 1; x <= 5; ++x) m.codes[x][3] = 2;
      for (int x = 1; x <= 5; x += 2) m.codes[x][1] = 14;
      m.codes[0][0] = m.codes[6][0] = 0;
      return true;
    case 20:  // the first ice: an iced frame around cells to clear
      fill(1);
      for (int x = 2; x <= 4; ++x)
        for (int y = 3; y <= 5; ++y) m.codes[x][y] = (x == 3 && y == 4) ? 3 : 25;
      return true;
    case 35:  // locks and ice together
      fill(1);
      for (int x = 0; x < kWidth; ++x) m.codes[x][6] = x % 2 ? 15 : 1;
      for (int x = 1; x <= 5; x += 2) m.codes[x][2] = 24;
      for (int x = 2; x <= 4; ++x) m.codes[x][4] = 3;
      m.codes[0][8] = m.codes[6][8] = 0;
      return true;
    default:
      return false;
  }
}

LevelMap Candidate(int n, double h, Rng& rng) {
  LevelMap m;
  m.boss = n % 3 == 0;
  if (Showcase(n, m)) return m;
  Plan p = MakePlan(n, h, rng);
  const auto& holes = HolePatterns();
  const auto& layers = LayerPatterns();
  // the board: a pattern with no more holes than wanted, then the rim cut
  // in mirrored pairs down to the size wanted
  std::vector<int> fits;
  for (size_t i = 0; i < holes.size(); ++i)
    if (HoleCount(holes[i]()) <= std::max(p.holes, 0)) fits.push_back(static_cast<int>(i));
  Mask hole = holes[static_cast<size_t>(
      fits[static_cast<size_t>(rng.Below(static_cast<int>(fits.size())))])]();
  for (int guard = 0; HoleCount(hole) + 1 < p.holes && guard < 60; ++guard) {
    int x = rng.Between(0, 2), y = rng.Between(0, 8);
    // next to the rim or to a hole already cut, so the outline stays one shape
    bool edge = x == 0 || hole[x - 1][y] || (y > 0 && hole[x][y - 1]) || (y < 8 && hole[x][y + 1]);
    if (!edge || hole[x][y]) continue;
    Mask before = hole;
    Mirror(hole, x, y);
    if (!AllClearable(hole)) hole = before;  // every cell keeps a line through it
  }
  if (!p.symmetric) {
    // a touch of asymmetry: one side loses a cell on its rim
    int x = rng.Chance(0.5) ? 0 : kWidth - 1;
    hole[x][rng.Between(1, 7)] = true;
  }
  int cells = kCodes - HoleCount(hole);
  // layer cells: patterns joined until there are enough
  Mask layer = layers[static_cast<size_t>(rng.Below(static_cast<int>(layers.size())))]();
  for (int guard = 0; guard < 8; ++guard) {
    int have = 0;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) have += layer[x][y] && !hole[x][y];
    if (have >= std::min(p.layerCells, cells)) break;
    Mask more = layers[static_cast<size_t>(rng.Below(static_cast<int>(layers.size())))]();
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) layer[x][y] = layer[x][y] || more[x][y];
  }
  // depth: deepest in the middle, one less on the rim; as deep as it takes
  // to give the layers the plan wants, however many cells the patterns gave
  auto layersAt = [&](int x, int y, int depth) {
    int edge = std::min({x, kWidth - 1 - x, y, kHeight - 1 - y});
    return std::clamp(depth - (edge == 0 && depth > 1 ? 1 : 0), 1, 8);
  };
  auto workAt = [&](int depth) {
    int w = 0;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y)
        if (!hole[x][y] && layer[x][y]) w += layersAt(x, y, depth);
    return w;
  };
  int depth = 1;
  for (int d = 2; d <= 8; ++d)
    if (std::abs(workAt(d) - p.work) < std::abs(workAt(depth) - p.work)) depth = d;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      if (hole[x][y])
        m.codes[x][y] = 0;
      else  // a boss level is won on the boss's health: no layers there
        m.codes[x][y] = layer[x][y] && !m.boss ? layersAt(x, y, depth) + 1 : 1;
    }
  // obstacles in mirrored pairs on cells, tried in a shuffled order
  std::vector<std::pair<int, int>> spots;
  for (int x = 0; x <= 3; ++x)
    for (int y = 0; y < kHeight; ++y) spots.emplace_back(x, y);
  auto place = [&](int count, int effect) {
    for (size_t i = spots.size(); i > 1; --i)
      std::swap(spots[i - 1], spots[static_cast<size_t>(rng.Below(static_cast<int>(i)))]);
    int placed = 0;
    for (auto [x, y] : spots) {
      if (placed >= count) break;
      // ice stays off the bottom row
      if (effect == 5 && y == 0) continue;
      if (m.codes[x][y] == 0 || EffectOf(m.codes[x][y]) != 0) continue;
      Codes before = m.codes;
      for (int cx : {x, kWidth - 1 - x}) {
        int t = CellTypeOf(m.codes[cx][y]);
        if (m.codes[cx][y] > 0) m.codes[cx][y] = t * 10 + effect;
      }
      // a lock never shuts a part of the board away, and the board starts
      // nearly full: the fill leaves the cells below a column's highest lock
      // empty, so locks sit low in their columns or over holes
      if (effect == 4 && (AnySealed(m.codes) || !FewEmptyAtStart(m.codes))) {
        m.codes = before;
        continue;
      }
      ++placed;
    }
  };
  // at most a third of the board under obstacles, so the board keeps its moves
  const int room = cells / 6;
  place(std::min(p.locks, room), 4);
  place(std::min(p.ices, room), 5);
  return m;
}

// A boss level's values: the boss's health over its time is the rate of
// scored jewels the player has to keep up.
void BossValues(int n, double h, Rng& rng, LevelMap& m) {
  m.time = n <= 30 ? 150 : 120;
  double rate = 0.5 + 5.0 * h + 0.2 * rng.Unit();
  m.health = std::clamp(static_cast<int>(std::lround(rate * m.time / 5.0)) * 5, kMinBossHealth,
                        kMaxBossHealth);
  m.bossNumber = (n / 3) % 3;
}

}  // namespace

double TargetWinRate(int n) {
  if (n <= 20) return 0.95;
  return 0.95 - 0.4 * std::pow(std::min(n - 20, 700) / 700.0, 0.9);
}

double AimedWinRate(int n) {
  if (n <= 20) return 0.95;
  return 0.95 - 0.25 * std::pow(std::min(n - 20, 700) / 700.0, 0.9);
}

namespace {

// The greedy bot's win rate at a hardness, measured with every level from 21
// to 720 made at that hardness and played on two tuning seeds (ordinary and
// boss levels apart), rate falling with h.
struct Point {
  double h, rate;
};
constexpr Point kOrdinary[] = {{0.4, 1.00}, {0.5, 0.99}, {0.6, 0.90}, {0.7, 0.73},
                               {0.8, 0.59}, {0.9, 0.54}, {1.0, 0.46}, {1.1, 0.43}};
constexpr Point kBoss[] = {{0.4, 0.99}, {0.5, 0.91}, {0.6, 0.75}, {0.7, 0.52},
                           {0.8, 0.31}, {0.9, 0.13}, {1.0, 0.04}};

template <size_t N>
double HardnessFor(const Point (&table)[N], double rate) {
  if (rate >= table[0].rate) return table[0].h;
  for (size_t i = 1; i < N; ++i)
    if (rate >= table[i].rate) {
      const Point& a = table[i - 1];
      const Point& b = table[i];
      return a.h + (b.h - a.h) * (a.rate - rate) / (a.rate - b.rate);
    }
  return table[N - 1].h;
}

}  // namespace

double Difficulty(int n) {
  const double rate = AimedWinRate(n);
  double h = n % 3 == 0 ? HardnessFor(kBoss, rate) : HardnessFor(kOrdinary, rate);
  // the first levels start easier still than the bot needs, and grow
  return std::min(h, 0.6 * n / 60.0);
}

namespace {

// Per-level tuning, written by tools/levelreport/tune_levels.py: a level that
// played far from the curve is made again from another draw, its hardness
// nudged (in hundredths) towards the curve.
struct Tune {
  int level, variant, nudge;
};
#include "Tuning.inc"

const Tune* TuningOf(int n) {
  for (const Tune& t : kTuning)
    if (t.level == n) return &t;
  return nullptr;
}

}  // namespace

LevelMap GenerateLevel(int n, uint64_t seed) {
  const Tune* t = TuningOf(n);
  const double h = std::max(0.0, Difficulty(n) + (t ? t->nudge / 100.0 : 0.0));
  return GenerateWithHardness(n, h, seed, t ? t->variant : 0);
}

LevelMap GenerateWithHardness(int n, double h, uint64_t seed, int variant) {
  Rng rng(seed * 1000003ull + static_cast<uint64_t>(n) +
          static_cast<uint64_t>(variant) * 0x9E3779B97F4A7C15ull);
  for (int attempt = 0;; ++attempt) {
    LevelMap m = Candidate(n, h, rng);
    if (m.boss) BossValues(n, h, rng, m);
    std::vector<std::string> faults;
    CheckPlayable(std::to_string(n), m, &faults);
    if (faults.empty() || attempt >= 500) return m;
  }
}

LevelMap ClassicMap() {
  LevelMap m;
  for (auto& col : m.codes) col.fill(1);
  return m;
}

int WriteAll(const std::string& dir, std::string* error, uint64_t seed) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int written = 0;
  auto write = [&](const std::string& name, const LevelMap& m) {
    std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary | std::ios::trunc);
    out << Format(m);
    if (!out) {
      *error = "cannot write " + (std::filesystem::path(dir) / name).string();
      return false;
    }
    ++written;
    return true;
  };
  for (int n = 1; n <= kLevelCount; ++n)
    if (!write(std::to_string(n), GenerateLevel(n, seed))) return written;
  write("classic", ClassicMap());
  return written;
}

}  // namespace levels
