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

// --- the kinds of level ---
// A kind is a board style (open, channels, islands) and an obstacle style
// (none, lock cages, an ice field, a star drop, locks and ice); the layer
// profile says how the layers are spread: many shallow cells, a middle way,
// or few deep ones. Levels take the kinds in turn, the single styles first and,
// after level 35, their combinations.

enum class Board { Open, Channels, Islands };
enum class Obstacles { None, Cages, Ice, StarDrop, Mixed };
enum class Profile { Shallow, Medium, Deep };

struct Kind {
  Board board;
  Obstacles obstacles;
};

const char* BoardName(Board b) {
  switch (b) {
    case Board::Channels:
      return "channels";
    case Board::Islands:
      return "islands";
    default:
      return "open";
  }
}
const char* ObstacleName(Obstacles o) {
  switch (o) {
    case Obstacles::Cages:
      return "lock-cage";
    case Obstacles::Ice:
      return "ice-field";
    case Obstacles::StarDrop:
      return "star-drop";
    case Obstacles::Mixed:
      return "locks-and-ice";
    default:
      return "";
  }
}
const char* ProfileName(Profile p) {
  switch (p) {
    case Profile::Shallow:
      return "shallow";
    case Profile::Deep:
      return "deep";
    default:
      return "medium";
  }
}

// The kinds in the order levels 1-35 meet them: each new style arrives on its
// own, after its element has been shown on a calm level (locks on 10, ice on 20,
// both on 35).
const std::vector<Kind>& EarlyKinds(int n) {
  static const std::vector<Kind> first = {{Board::Open, Obstacles::None},
                                          {Board::Channels, Obstacles::None},
                                          {Board::Islands, Obstacles::None}};
  static const std::vector<Kind> locks = {{Board::Open, Obstacles::None},
                                          {Board::Open, Obstacles::Cages},
                                          {Board::Channels, Obstacles::None},
                                          {Board::Open, Obstacles::StarDrop},
                                          {Board::Islands, Obstacles::None}};
  static const std::vector<Kind> ice = {
      {Board::Open, Obstacles::Ice},      {Board::Open, Obstacles::Cages},
      {Board::Channels, Obstacles::None}, {Board::Open, Obstacles::StarDrop},
      {Board::Islands, Obstacles::None},  {Board::Open, Obstacles::None}};
  return n < 10 ? first : n < 20 ? locks : ice;
}

// After level 35: every board style with every obstacle style, in an order
// that changes both from one level to the next.
const std::vector<Kind>& LateKinds() {
  static const std::vector<Kind> kinds = [] {
    std::vector<Kind> k;
    const Obstacles obstacles[] = {Obstacles::Ice, Obstacles::Cages, Obstacles::StarDrop,
                                   Obstacles::Mixed, Obstacles::None};
    const Board boards[] = {Board::Open, Board::Channels, Board::Islands};
    // walk the 15 pairs so that neighbours differ in both styles
    for (int i = 0; i < 15; ++i) k.push_back({boards[(i + 2 * (i / 5)) % 3], obstacles[i % 5]});
    return k;
  }();
  return kinds;
}

// The ordinary levels are numbered apart: the k-th ordinary level (from 0).
int OrdinaryIndex(int n) {
  return n - 1 - (n - 1) / 3;
}

Kind KindOf(int n) {
  // the levels that show an element off
  if (n == 10) return {Board::Open, Obstacles::Cages};
  if (n == 20) return {Board::Open, Obstacles::Ice};
  if (n == 35) return {Board::Open, Obstacles::Mixed};
  if (n <= 2) return {Board::Open, Obstacles::None};
  const int k = OrdinaryIndex(n);
  if (n < 36) {
    const auto& kinds = EarlyKinds(n);
    return kinds[static_cast<size_t>(k) % kinds.size()];
  }
  const auto& kinds = LateKinds();
  return kinds[static_cast<size_t>(k) % kinds.size()];
}

// Boss levels take the board styles in turn, and obstacles from level 10.
Kind BossKindOf(int n) {
  const int k = n / 3;
  const Board boards[] = {Board::Open, Board::Islands, Board::Channels};
  const Obstacles obstacles[] = {Obstacles::None, Obstacles::Cages, Obstacles::None,
                                 Obstacles::Ice};
  Obstacles o = n < 10 ? Obstacles::None : obstacles[k % 4];
  if (o == Obstacles::Ice && n < 20) o = Obstacles::None;
  return {boards[k % 3], o};
}

Profile ProfileOf(int n) {
  const int k = OrdinaryIndex(n);
  if (n < 12) return k % 2 ? Profile::Medium : Profile::Shallow;
  // deep cells come in after the first locks; the profile turns with the
  // level and again every 15 levels, so each kind meets each profile
  const Profile turn[] = {Profile::Shallow, Profile::Medium, Profile::Deep};
  return turn[(k + k / 15) % 3];
}

// Is (n) the first level of its kind (or of a deep profile)? It is made gentle.
bool FirstOfItsKind(int n, std::string* what) {
  if (n % 3 == 0) return false;
  const Kind k = KindOf(n);
  for (int m = 1; m < n; ++m) {
    if (m % 3 == 0) continue;
    Kind o = KindOf(m);
    if (o.board == k.board && o.obstacles == k.obstacles) return false;
  }
  *what =
      std::string(k.obstacles == Obstacles::None ? BoardName(k.board) : ObstacleName(k.obstacles)) +
      (k.obstacles != Obstacles::None && k.board != Board::Open
           ? std::string("/") + BoardName(k.board)
           : "");
  return true;
}

// What a level is made of, from its hardness h (0 easy .. about 1.2).
struct Plan {
  Kind kind;
  Profile profile;
  int work;         // background layers to clear in all
  int depth;        // the deepest layer count wanted (1..8)
  int holes;        // cells cut at the rim beside the board style's own
  int locks, ices;  // obstacle pairs wanted
  bool symmetric;
  double bossWeight = 1.0;  // the outline's weight on a boss's rate
};

// How much harder a style plays than an open board with no obstacles, as a
// share of the layers it carries for the same hardness.
double Weight(const Kind& k, Profile profile) {
  double w = 1.0;
  switch (k.obstacles) {
    case Obstacles::Cages:
      w = 0.88;
      break;
    case Obstacles::Ice:
      w = 0.9;
      break;
    case Obstacles::StarDrop:
      w = 0.6;
      break;
    case Obstacles::Mixed:
      w = 1.0;
      break;
    default:
      break;
  }
  // an open board, where the jewels fall freely, takes more layers than a
  // cut one (whose outline weighs its layers, OutlineWeight); few deep cells
  // are harder than many shallow ones
  if (k.board == Board::Open) w *= 1.3;
  w *= profile == Profile::Deep ? 0.85 : profile == Profile::Shallow ? 1.1 : 1.0;
  return w;
}

Plan MakePlan(int n, double h, Rng& rng) {
  Plan p{};
  p.kind = n % 3 == 0 ? BossKindOf(n) : KindOf(n);
  p.profile = ProfileOf(n);
  const double work = (8.0 + 130.0 * h) * Weight(p.kind, p.profile) * (0.92 + 0.16 * rng.Unit());
  p.work = std::max(4, static_cast<int>(std::lround(work)));
  switch (p.profile) {
    case Profile::Shallow:
      p.depth = std::clamp(1 + static_cast<int>(h * 1.6), 1, 2);
      break;
    case Profile::Medium:
      p.depth = std::clamp(2 + static_cast<int>(h * 2.6), 2, 4);
      break;
    case Profile::Deep:
      p.depth = std::clamp(4 + static_cast<int>(h * 4.2), 4, 8);
      break;
  }
  p.depth = std::min(p.depth, std::max(1, p.work / 4));
  // past about h 1.2 a level carries no more layers (MaxWork), so the
  // hardest levels take more rim cuts and obstacles instead
  p.holes = std::clamp(static_cast<int>(std::lround(6.0 * h)) + rng.Between(-1, 1), 0, 10);
  const int obstacles = std::clamp(static_cast<int>(std::lround(1.5 + 5.0 * h)), 1, 9);
  switch (p.kind.obstacles) {
    case Obstacles::Cages:
      p.locks = obstacles;
      break;
    case Obstacles::Ice:
      p.ices = obstacles + 1;
      break;
    case Obstacles::StarDrop:
      p.locks = 2 + obstacles / 2;
      break;
    case Obstacles::Mixed:
      p.locks = (obstacles + 1) / 2, p.ices = (obstacles + 1) / 2;
      break;
    default:
      break;
  }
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

// The hole patterns of each board style (indices into HolePatterns). The
// framed board (8) is left out: its inner block, ringed by holes, is lost at
// any hardness. A boss is fought on the outlines that keep the jewels coming:
// not on a board split in two from top to bottom.
const std::vector<int>& HolesOf(Board b, bool boss) {
  static const std::vector<int> open = {0, 1, 2, 12, 14};
  static const std::vector<int> channels = {3, 5, 7, 9, 13};
  static const std::vector<int> islands = {4, 6, 10, 15};
  static const std::vector<int> bossChannels = {3, 5, 7, 9};
  if (b == Board::Channels) return boss ? bossChannels : channels;
  return b == Board::Islands ? islands : open;
}

// How much of an open board's layers an outline carries for the same
// hardness (the share of plays won falls with the outline's cuts: an
// hourglass plays nearly like an open board, two boards of three columns
// far harder). For a boss it weighs the rate of jewels asked for.
struct Outline {
  double layers, boss;
};
Outline OutlineWeight(int pattern) {
  switch (pattern) {
    case 3:  // slot
      return {0.82, 0.9};
    case 5:  // split with bridges
      return {0.55, 0.78};
    case 7:  // hourglass
      return {1.2, 1.1};
    case 9:  // pillars
      return {0.72, 0.85};
    case 13:  // two boards of three columns
      return {0.5, 0.8};
    case 4:  // cross
      return {0.75, 0.85};
    case 6:  // two islands joined by a path
      return {0.92, 0.9};
    case 10:  // windows
      return {0.5, 0.78};
    case 15:  // three blocks joined by the middle column
      return {0.95, 0.95};
    default:  // the open boards
      return {1.0, 1.2};
  }
}

// The most background layers a level carries: past that the clock runs out
// on the best of plays, whatever the board. The last levels take fewer (they
// carry about half the old 270 layers) and their rim cuts and obstacles
// instead.
int MaxWork(int n) {
  return 190 - 20 * std::clamp(n - 600, 0, 120) / 120;
}

// The most holes a board may have in all, rim cuts included: a board cut
// into islands or channels takes few more, since past a few cuts its parts
// are too small to refill, and one split in two takes none.
int MaxHoles(Board b, int pattern, int patternHoles) {
  if (pattern == 13) return patternHoles;
  switch (b) {
    case Board::Islands:
      return std::max(patternHoles, 16);
    case Board::Channels:
      return std::max(patternHoles, 12);
    default:
      return kCodes;
  }
}

LevelMap Candidate(int n, double h, Rng& rng, Plan* planOut) {
  LevelMap m;
  m.boss = n % 3 == 0;
  Plan p = MakePlan(n, h, rng);
  if (planOut) *planOut = p;
  if (Showcase(n, m)) return m;
  const auto& holes = HolePatterns();
  const auto& layers = LayerPatterns();
  const auto& styleHoles = HolesOf(p.kind.board, m.boss);
  const int outline =
      styleHoles[static_cast<size_t>(rng.Below(static_cast<int>(styleHoles.size())))];
  Mask hole = holes[static_cast<size_t>(outline)]();
  const Outline weight = OutlineWeight(outline);
  // at most MaxWork layers
  p.work = std::clamp(static_cast<int>(std::lround(p.work * weight.layers)), 4, MaxWork(n));
  p.depth = std::min(p.depth, std::max(1, p.work / 4));
  p.bossWeight = weight.boss;
  if (planOut) *planOut = p;
  // the rim cut in mirrored pairs, so the outline stays one shape. A board
  // already cut into islands or channels takes few more: past a few cuts its
  // parts are too small to refill and the level is lost whatever its layers
  // (the first level of a kind takes none)
  std::string intro;
  int rim = FirstOfItsKind(n, &intro) ? 0 : p.holes;
  if (m.boss) {
    // a boss on a cut board already gets its jewels slowly: half the cuts. One
    // on an open board asks at most 2 jewels a second (BossValues); the
    // hardness past that is taken as rim cuts, which slow the jewels too
    const double asked = (0.7 + 1.1 * h) * weight.boss;
    rim = p.kind.board == Board::Open
              ? rim + static_cast<int>(std::lround(10.0 * std::max(0.0, asked - 2.0)))
              : rim / 2;
  }
  // (a boss on an open board at most 15 holes in all: past that its jewels
  // come too slowly for the rate it asks)
  const int most = m.boss && p.kind.board == Board::Open
                       ? std::max(HoleCount(hole), 15)
                       : MaxHoles(p.kind.board, outline, HoleCount(hole));
  const int wanted = std::min(HoleCount(hole) + rim, most);
  for (int guard = 0; HoleCount(hole) + 1 < wanted && guard < 60; ++guard) {
    int x = rng.Between(0, 2), y = rng.Between(0, 8);
    bool edge = x == 0 || hole[x - 1][y] || (y > 0 && hole[x][y - 1]) || (y < 8 && hole[x][y + 1]);
    if (!edge || hole[x][y]) continue;
    Mask before = hole;
    Mirror(hole, x, y);
    if (!AllClearable(hole)) hole = before;  // every cell keeps a line through it
  }
  if (!p.symmetric) {
    // a touch of asymmetry: one side loses a cell on its rim
    Mask before = hole;
    hole[rng.Chance(0.5) ? 0 : kWidth - 1][rng.Between(1, 7)] = true;
    if (!AllClearable(hole)) hole = before;
  }
  int cells = kCodes - HoleCount(hole);
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) m.codes[x][y] = hole[x][y] ? 0 : 1;

  // layers (none on a boss level: its boss's health is the goal). The profile
  // gives the depth; the cells are as many as the work wants at that depth.
  if (!m.boss) {
    const int depth = p.depth;
    const int layerCells = std::clamp((p.work + depth - 1) / depth, 3, cells);
    Mask layer = layers[static_cast<size_t>(rng.Below(static_cast<int>(layers.size())))]();
    for (int guard = 0; guard < 8; ++guard) {
      int have = 0;
      for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) have += layer[x][y] && !hole[x][y];
      if (have >= layerCells) break;
      Mask more = layers[static_cast<size_t>(rng.Below(static_cast<int>(layers.size())))]();
      for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) layer[x][y] = layer[x][y] || more[x][y];
    }
    // too few cells in the shapes: mirrored pairs anywhere join them
    {
      int have = 0;
      for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) have += layer[x][y] && !hole[x][y];
      for (int guard = 0; have < layerCells && guard < 200; ++guard) {
        int x = rng.Between(0, 3), y = rng.Between(0, kHeight - 1);
        if (hole[x][y] || layer[x][y]) continue;
        Mirror(layer, x, y);
        have += x == 3 ? 1 : 2;
      }
    }
    // the patterns give whole shapes: deal the work out over them, deepest
    // in the middle, until it is spent (a board too small for the work at
    // its profile's depth goes a layer or two deeper)
    std::vector<std::pair<int, int>> spots;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y)
        if (layer[x][y] && !hole[x][y]) spots.emplace_back(x, y);
    std::stable_sort(spots.begin(), spots.end(), [](auto a, auto b) {
      auto edge = [](std::pair<int, int> c) {
        return std::min({c.first, kWidth - 1 - c.first, c.second, kHeight - 1 - c.second});
      };
      return edge(a) > edge(b);
    });
    Codes depthOf{};
    int left = p.work;
    const int deepest = std::min(8, depth + 2);
    for (int round = 0; left > 0 && round < deepest; ++round)
      for (auto [x, y] : spots) {
        if (left <= 0) break;
        // mirror pairs get the same depth
        const int mx = kWidth - 1 - x;
        if (x > mx) continue;
        const int cost = x == mx ? 1 : 2;
        if (depthOf[x][y] > round) continue;
        depthOf[x][y] += 1;
        depthOf[mx][y] = depthOf[x][y];
        left -= cost;
      }
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y)
        if (depthOf[x][y] > 0) m.codes[x][y] = depthOf[x][y] + 1;
  }

  // obstacles in mirrored pairs, tried in a shuffled order
  std::vector<std::pair<int, int>> spots;
  for (int x = 0; x <= 3; ++x)
    for (int y = 0; y < kHeight; ++y) spots.emplace_back(x, y);
  auto place = [&](int count, int effect, auto fits) {
    for (size_t i = spots.size(); i > 1; --i)
      std::swap(spots[i - 1], spots[static_cast<size_t>(rng.Below(static_cast<int>(i)))]);
    int placed = 0;
    for (auto [x, y] : spots) {
      if (placed >= count) break;
      if (m.codes[x][y] == 0 || EffectOf(m.codes[x][y]) != 0 || !fits(x, y)) continue;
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
  auto layered = [&](int x, int y) { return CellTypeOf(m.codes[x][y]) > 1; };
  auto anywhere = [](int, int) { return true; };
  const int room = cells / 6;  // at most a third of the board under obstacles
  switch (p.kind.obstacles) {
    case Obstacles::Cages:
      // locks on and just above the layers of the lower rows: the layers
      // are caged until a clear beside them breaks the lock
      place(std::min(p.locks, room), 4, [&](int x, int y) {
        return y <= 3 && (layered(x, y) || (y > 0 && layered(x, y - 1)) || m.boss);
      });
      place(std::min(p.locks, room), 4, [&](int, int y) { return y <= 2; });
      break;
    case Obstacles::Ice:
      place(std::min(p.ices, room), 5,
            [&](int x, int y) { return y > 0 && (layered(x, y) || m.boss || p.ices > 4); });
      break;
    case Obstacles::StarDrop:
      // locks along the bottom: the star must break its way down
      place(std::min(p.locks, room), 4, [](int, int y) { return y <= 1; });
      break;
    case Obstacles::Mixed:
      place(std::min(p.locks, room / 2), 4, [](int, int y) { return y <= 2; });
      place(std::min(p.ices, room / 2), 5, [](int, int y) { return y > 0; });
      break;
    default:
      (void)anywhere;
      break;
  }
  return m;
}

// A boss level's values: the boss's health over its time is the rate of
// scored jewels the player has to keep up, 1.5 to 2 a second on late levels.
// Per-boss health, written from measured plays: a boss that played far from
// its neighbours has its health scaled (in percent), never past 2 jewels a
// second, nor under 1.4 after level 360.
struct BossHealth {
  int level, percent;
};
#include "BossHealth.inc"

int BossHealthPercent(int n) {
  for (const BossHealth& b : kBossHealth)
    if (b.level == n) return b.percent;
  return 100;
}

void BossValues(int n, double h, double weight, Rng& rng, LevelMap& m) {
  m.time = n <= 30 ? 150 : 120 + 15 * rng.Below(3);
  // a boss on an open board is fought with more matches a second than one
  // on a cut board, where the jewels come slower
  double rate = std::min(2.0, (0.7 + 1.1 * h) * weight + 0.1 * rng.Unit());
  if (const int percent = BossHealthPercent(n); percent != 100)
    rate = std::clamp(rate * percent / 100.0, n > 360 ? 1.4 : 0.0, 2.0);
  m.health = std::clamp(static_cast<int>(std::lround(rate * m.time / 5.0)) * 5, kMinBossHealth,
                        kMaxBossHealth);
  m.bossNumber = (n / 3) % 3;
}

}  // namespace

double TargetWinRate(int n) {
  if (n <= 20) return 0.95;
  if (n <= 60) return 0.95 - 0.10 * (n - 20) / 40.0;
  return 0.85 - 0.20 * std::pow((std::min(n, 720) - 60) / 660.0, 0.8);
}

// The measured tables below read high past level 40: levels made for the
// target played about 8 to 12 points easier, so from there the levels are
// made for a little less than the target: 8 points from level 55, 4 at 720
// (the last levels may carry no more layers than they do, about half the old
// 270).
double AimedWinRate(int n) {
  const double in = std::clamp((n - 40) / 15.0, 0.0, 1.0);
  // levels 50-65 read higher still
  const double early = std::clamp(std::min((n - 40) / 8.0, (95 - n) / 30.0), 0.0, 1.0);
  const double out = std::clamp((n - 600) / 120.0, 0.0, 1.0);
  return TargetWinRate(n) - 0.08 * in - 0.06 * early + 0.04 * out;
}

namespace {

// The player-paced bot's win rate at a hardness, measured with levels made
// at that hardness and played on tuning seeds (open boards, cut boards and
// boss levels apart), rate falling with h. An open board plays easy until
// its layers outlast the clock, then falls fast.
struct Point {
  double h, rate;
};
constexpr Point kOpen[] = {{0.0, 1.00}, {0.6, 1.00}, {0.8, 0.95}, {0.9, 0.91},
                           {1.0, 0.84}, {1.1, 0.74}, {1.3, 0.50}};
constexpr Point kCut[] = {{0.0, 1.00}, {0.3, 0.99}, {0.6, 0.93}, {0.8, 0.87},
                          {1.0, 0.80}, {1.3, 0.68}, {1.6, 0.56}};
constexpr Point kBoss[] = {{0.0, 1.00}, {0.6, 0.98}, {0.7, 0.93}, {0.8, 0.86},
                           {0.9, 0.83}, {1.2, 0.70}, {1.5, 0.58}};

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
  // the first level of a kind is made for the target itself, and gentler
  std::string what;
  const bool first = n > 2 && FirstOfItsKind(n, &what);
  const double rate = first ? TargetWinRate(n) : AimedWinRate(n);
  double h = n % 3 == 0                       ? HardnessFor(kBoss, rate)
             : KindOf(n).board == Board::Open ? HardnessFor(kOpen, rate)
                                              : HardnessFor(kCut, rate);
  // the first levels start easier still, and grow (faster after level 30)
  h = std::min(h, n <= 30 ? 0.5 * n / 30.0 : 0.5 + 0.025 * (n - 30));
  if (first) h *= 0.6;
  return h;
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

double HardnessOf(int n) {
  const Tune* t = TuningOf(n);
  return std::max(0.0, Difficulty(n) + (t ? t->nudge / 100.0 : 0.0));
}

}  // namespace

LevelMap GenerateLevel(int n, uint64_t seed) {
  const Tune* t = TuningOf(n);
  return GenerateWithHardness(n, HardnessOf(n), seed, t ? t->variant : 0);
}

LevelMap GenerateWithHardness(int n, double h, uint64_t seed, int variant) {
  Rng rng(seed * 1000003ull + static_cast<uint64_t>(n) +
          static_cast<uint64_t>(variant) * 0x9E3779B97F4A7C15ull);
  for (int attempt = 0;; ++attempt) {
    Plan plan{};
    LevelMap m = Candidate(n, h, rng, &plan);
    if (m.boss) BossValues(n, h, plan.bossWeight, rng, m);
    std::vector<std::string> faults;
    CheckPlayable(std::to_string(n), m, &faults);
    if (faults.empty() || attempt >= 500) return m;
  }
}

std::string Describe(int n, const LevelMap& m) {
  const bool boss = n % 3 == 0;
  const Kind k = boss ? BossKindOf(n) : KindOf(n);
  std::string kind = boss ? std::string("boss/") + BoardName(k.board)
                     : k.obstacles == Obstacles::None
                         ? std::string(BoardName(k.board))
                         : std::string(ObstacleName(k.obstacles)) + "/" + BoardName(k.board);
  if (boss && k.obstacles != Obstacles::None) kind += std::string("+") + ObstacleName(k.obstacles);
  int layers = 0, layerCells = 0, deepest = 0, locks = 0, ice = 0, holes = 0;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      const int c = m.codes[x][y];
      if (c == 0) {
        ++holes;
        continue;
      }
      const int l = CellTypeOf(c) - 1;
      layers += l;
      layerCells += l > 0;
      deepest = std::max(deepest, l);
      locks += EffectOf(c) == 4;
      ice += EffectOf(c) == 5;
    }
  std::string profile = boss ? "none" : ProfileName(ProfileOf(n));
  // the levels that show an element off, by what they show
  const char* showcase = n == 1    ? "showcase-block"
                         : n == 2  ? "showcase-band"
                         : n == 10 ? "showcase-locks"
                         : n == 20 ? "showcase-ice"
                         : n == 35 ? "showcase-both"
                                   : nullptr;
  if (showcase) profile = showcase;
  std::string out = std::to_string(n) + "\t" + kind + "\t" + profile +
                    " layers=" + std::to_string(layers) + " cells=" + std::to_string(layerCells) +
                    " deepest=" + std::to_string(deepest) + " locks=" + std::to_string(locks) +
                    " ice=" + std::to_string(ice) + " holes=" + std::to_string(holes);
  if (m.boss)
    out += " health=" + std::to_string(m.health) + " time=" + std::to_string(m.time) +
           " rate=" + std::to_string(m.health * 100 / std::max(1, m.time) / 100) + "." +
           std::to_string(m.health * 100 / std::max(1, m.time) % 100 / 10);
  const char* intro = n == 1    ? "the swap and layers"
                      : n == 3  ? "the boss"
                      : n == 10 ? "locks"
                      : n == 20 ? "ice"
                      : n == 35 ? "locks and ice together"
                                : nullptr;
  std::string what;
  if (intro)
    out += std::string(" introduces ") + intro;
  else if (FirstOfItsKind(n, &what))
    out += " introduces " + what;
  out += " hardness=" + std::to_string(static_cast<int>(std::lround(HardnessOf(n) * 100)));
  return out;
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
