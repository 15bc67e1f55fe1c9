/*
 * Reads a level map from text and lists, as plain sentences, what is wrong with it. CheckMap runs
 * two stages in order: Parse splits the text and fills a LevelMap, and CheckPlayable looks at the
 * board only when Parse found no fault. Both append to one list, so an empty list means the map
 * passed. The playability checks work on the shape of the cells, on locks worked out in repeated
 * passes and on trial fills with drawn jewels. Format writes a map in the layout Parse reads, and
 * FaultCell gets the cell back out of a fault's text.
 */
#include "levelmap/LevelCheck.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "levelmap/Rng.h"

namespace levels {
namespace {

using Mask = std::array<std::array<bool, kHeight>, kWidth>;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The whole trimmed piece has to be a number that fits an int: " +12 " gives 12, while "12a", ""
// and "99999999999" give none. The plus sign is taken off by hand because from_chars does not
// accept one.
std::optional<int> Number(std::string_view piece) {
  std::string_view s = Trim(piece);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Splits at each tab and line feed and keeps empty pieces: "1\t2\n" gives "1", "2" and "". The
// pieces point into text, so they must not outlive it.
std::vector<std::string_view> Pieces(const std::string& text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\t' || text[i] == '\n') {
      out.emplace_back(text.data() + start, i - start);
      start = i + 1;
    }
  return out;
}

std::string Quoted(std::string_view piece) {
  std::string s(Trim(piece));
  if (s.size() > 12) s = s.substr(0, 12) + "...";
  return s.empty() ? std::string("an empty piece") : "'" + s + "'";
}

std::string At(const std::string& name, int x, int y) {
  return name + ": cell (" + std::to_string(x) + ", " + std::to_string(y) + "): ";
}

bool IsCell(const Codes& c, int x, int y) {
  return x >= 0 && x < kWidth && y >= 0 && y < kHeight && c[x][y] > 0;
}

// Jewel colours on the board, -1 for none.
using Jewels = std::array<std::array<int, kHeight>, kWidth>;

int LineThrough(const Codes& c, const Jewels& j, int x, int y) {
  int t = j[x][y];
  auto same = [&](int px, int py) {
    return IsCell(c, px, py) && EffectOf(c[px][py]) == 0 && j[px][py] == t;
  };
  // The cell itself is counted, so two equal neighbours on the left and one on the right make 1 +
  // 2 + 1 = 4. A cell with an effect other than 0 breaks the run.
  int across = 1, upDown = 1;
  for (int i = x - 1; same(i, y); --i) ++across;
  for (int i = x + 1; same(i, y); ++i) ++across;
  for (int i = y - 1; same(x, i); --i) ++upDown;
  for (int i = y + 1; same(x, i); ++i) ++upDown;
  return std::max(across, upDown);
}

// j is a copy, so swaps are tried on it directly. Looking right and up from each cell is enough:
// that reaches each pair of neighbours once.
bool HasMove(const Codes& c, Jewels j) {
  auto free = [&](int x, int y) {
    return IsCell(c, x, y) && EffectOf(c[x][y]) == 0 && j[x][y] >= 0;
  };
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      if (!free(x, y)) continue;
      const int d[2][2] = {{1, 0}, {0, 1}};
      for (auto& o : d) {
        int px = x + o[0], py = y + o[1];
        if (!free(px, py) || j[x][y] == j[px][py]) continue;
        std::swap(j[x][y], j[px][py]);
        bool line = LineThrough(c, j, x, y) >= 3 || LineThrough(c, j, px, py) >= 3;
        // Put back before the verdict, so that the next pair is tried on the same board.
        std::swap(j[x][y], j[px][py]);
        if (line) return true;
      }
    }
  return false;
}

// Later rows overwrite earlier ones, so locks at y = 2 and y = 5 give 5. A column without locks
// gives 0, which means it fills from the bottom.
int HighestLock(const Codes& c, int x) {
  int start = 0;
  for (int y = 0; y < kHeight; ++y)
    if (IsCell(c, x, y) && EffectOf(c[x][y]) == 4) start = y;
  return start;
}

}  // namespace

bool IsBossName(const std::string& name) {
  auto n = Number(name);
  return n && name == std::string(Trim(name)) && *n % 3 == 0;
}

bool IsPlayerLevelName(const std::string& name) {
  return !Number(name) && name != "classic";
}

bool IsBossMap(const std::string& name, const std::string& text) {
  if (!IsPlayerLevelName(name)) return IsBossName(name);
  auto pieces = Pieces(text);
  // For a player's level the text decides: blank pieces at the end are dropped, and what is left
  // beyond the 63 codes makes it a boss map. A closing line feed alone therefore does not.
  size_t n = pieces.size();
  while (n > static_cast<size_t>(kCodes) && Trim(pieces[n - 1]).empty()) --n;
  return n > static_cast<size_t>(kCodes);
}

std::optional<std::array<int, 2>> FaultCell(const std::string& line) {
  // the form At() writes
  const std::string mark = ": cell (";
  size_t at = line.find(mark);
  if (at == std::string::npos) return std::nullopt;
  int x = 0, y = 0;
  char close = 0;
  // All three reads must succeed and the bracket must close: "7: cell (2, 5): ..." gives {2, 5}.
  // Positions off the board are refused, so the result can index Codes.
  if (std::sscanf(line.c_str() + at + mark.size(), "%d, %d%c", &x, &y, &close) != 3 ||
      close != ')' || x < 0 || x >= kWidth || y < 0 || y >= kHeight)
    return std::nullopt;
  return std::array<int, 2>{x, y};
}

std::string FaultWithoutName(const std::string& name, const std::string& line) {
  const std::string prefix = name + ": ";
  return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line;
}

std::optional<LevelMap> Parse(const std::string& name, const std::string& text,
                              std::vector<std::string>* faults) {
  // The list may already hold faults from the caller; only those added below decide the result.
  const size_t before = faults->size();
  auto pieces = Pieces(text);
  LevelMap m;
  m.boss = IsBossMap(name, text);
  // Returns at once, since the loop below reads kCodes pieces without checking. Faults found after
  // this are collected, so one run reports them together.
  if (pieces.size() < static_cast<size_t>(kCodes)) {
    faults->push_back(name + ": " + std::to_string(pieces.size()) +
                      " pieces, a map needs 63 cell codes");
    return std::nullopt;
  }
  for (int k = 0; k < kCodes; ++k) {
    // The text starts with the top row while y counts from the bottom: k = 0 is x 0, y kHeight -
    // 1, and k = kWidth is x 0 one row lower.
    int x = k % kWidth, y = kHeight - 1 - k / kWidth;
    auto v = Number(pieces[static_cast<size_t>(k)]);
    if (!v)
      faults->push_back(At(name, x, y) + "piece " + std::to_string(k) + " is " +
                        Quoted(pieces[static_cast<size_t>(k)]) + ", not a number");
    else if (*v < 0 || *v > 99 || *v == 10)
      faults->push_back(At(name, x, y) + "code " + std::to_string(*v) +
                        " is no cell code (0 to 99, not 10)");
    else
      m.codes[x][y] = *v;
  }
  const size_t n = pieces.size();
  if (m.boss) {
    // 63 codes and three numbers make 66 pieces. A line feed at the end would add an empty 67th,
    // so it is refused here, though an ordinary map may have one.
    if (n != static_cast<size_t>(kCodes) + 3 || Trim(pieces[n - 1]).empty()) {
      faults->push_back(name +
                        ": a boss level ends with exactly the boss health, the time and the boss "
                        "number after the 63 cell codes, with no tab or line feed after them");
    } else {
      const char* what[3] = {"boss health", "time", "boss number"};
      int* into[3] = {&m.health, &m.time, &m.bossNumber};
      for (int i = 0; i < 3; ++i) {
        auto v = Number(pieces[static_cast<size_t>(kCodes + i)]);
        if (!v)
          faults->push_back(name + ": the " + what[i] + " is " +
                            Quoted(pieces[static_cast<size_t>(kCodes + i)]) + ", not a number");
        else
          *into[i] = *v;
      }
    }
  } else {
    // one line feed after the last code is fine; anything more is not read
    bool extra = n > static_cast<size_t>(kCodes) + 1 ||
                 (n == static_cast<size_t>(kCodes) + 1 && !Trim(pieces[n - 1]).empty());
    if (extra)
      faults->push_back(name +
                        ": text after the 63 cell codes, which only a boss level (a multiple of "
                        "3) has");
  }
  if (faults->size() != before) return std::nullopt;
  return m;
}

// Looks at the shape of the board alone, not at locks or colours: a cell with one neighbour on
// each side in its row has across = 3 and passes.
bool Clearable(const Codes& c, int x, int y) {
  if (!IsCell(c, x, y)) return false;
  int across = 1, upDown = 1;
  for (int i = x - 1; IsCell(c, i, y); --i) ++across;
  for (int i = x + 1; IsCell(c, i, y); ++i) ++across;
  for (int i = y - 1; IsCell(c, x, i); --i) ++upDown;
  for (int i = y + 1; IsCell(c, x, i); ++i) ++upDown;
  return across >= 3 || upDown >= 3;
}

// Finds the cells no falling jewel reaches. Each pass works out which cells are fed, then breaks
// locks beside a fed, clearable cell, which may open more of a column. Locks are only ever taken
// away, so the loop ends once a pass breaks none.
Mask Sealed(const Codes& c) {
  Mask lock{};
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) lock[x][y] = IsCell(c, x, y) && EffectOf(c[x][y]) == 4;
  Mask fed{};
  for (bool changed = true; changed;) {
    changed = false;
    // a column is fed from its highest lock up (the lock's own cell included)
    for (int x = 0; x < kWidth; ++x) {
      int start = 0;
      for (int y = 0; y < kHeight; ++y)
        if (lock[x][y]) start = y;
      // With its highest lock at y = 4 a column is fed from 4 upwards; when that lock goes and
      // none is left, the next pass has start = 0 and feeds the whole column.
      for (int y = 0; y < kHeight; ++y) fed[x][y] = IsCell(c, x, y) && y >= start;
    }
    // a lock breaks when a jewel next to it is cleared
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y) {
        if (!lock[x][y]) continue;
        const int d[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (auto& o : d) {
          int px = x + o[0], py = y + o[1];
          if (IsCell(c, px, py) && fed[px][py] && !lock[px][py] && Clearable(c, px, py)) {
            lock[x][y] = false;
            changed = true;
            break;
          }
        }
      }
  }
  Mask sealed{};
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) sealed[x][y] = IsCell(c, x, y) && !fed[x][y];
  return sealed;
}

bool FillFindsMove(const Codes& c, int colours, uint64_t seed, int tries) {
  Rng draws(seed * 0x9E3779B97F4A7C15ull + 1);
  for (int t = 0; t < tries; ++t) {
    Jewels j;
    for (auto& col : j) col.fill(-1);
    for (int x = 0; x < kWidth; ++x)
      for (int y = HighestLock(c, x); y < kHeight; ++y) {
        if (!IsCell(c, x, y)) continue;
        int pick = 0;
        // Draws again while the pick would complete three in a line. The 101st pick stands in any
        // case, so the loop ends.
        for (int i = 0; i < 101; ++i) {
          pick = draws.Below(colours);
          // Left and down are enough, because columns are filled from left to right and each from
          // the bottom up. Cells still at -1 match no colour.
          bool across = x >= 2 && j[x - 1][y] == pick && j[x - 2][y] == pick;
          bool upDown = y >= 2 && j[x][y - 1] == pick && j[x][y - 2] == pick;
          if (!across && !upDown) break;
        }
        j[x][y] = pick;
      }
    if (HasMove(c, j)) return true;
  }
  return false;
}

void CheckPlayable(const std::string& name, const LevelMap& m, std::vector<std::string>* faults) {
  const Codes& c = m.codes;
  int cells = 0, layered = 0;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) {
      if (!IsCell(c, x, y)) continue;
      ++cells;
      const bool layers = CellTypeOf(c[x][y]) > 1;
      layered += layers;
      if (Clearable(c, x, y)) continue;
      if (layers)
        faults->push_back(At(name, x, y) +
                          "background layers that no line of three can ever clear");
      else
        faults->push_back(At(name, x, y) +
                          "no run of three cells passes it, so its jewel can never be part of a "
                          "line");
    }
  // Stops here because the search for the star's row needs at least one cell.
  if (cells == 0) {
    faults->push_back(name + ": no cell at all");
    return;
  }
  // True for levels won by bringing the star down; boss maps and "classic" are left out.
  const bool ordinary = !m.boss && (Number(name).has_value() || IsPlayerLevelName(name));
  if (ordinary && layered == 0)
    faults->push_back(name + ": no cell has background layers, so the star is never released");
  // a boss level is won on the boss's health alone: layers there would only
  // point the player at a goal that does not count
  if (m.boss && layered > 0)
    faults->push_back(name + ": " + std::to_string(layered) +
                      (layered == 1 ? " cell has" : " cells have") +
                      " background layers, which a boss level never asks to clear");

  auto sealed = Sealed(c);
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y)
      if (sealed[x][y])
        faults->push_back(At(name, x, y) + "sealed off by locks: no falling jewel reaches it");

  if (ordinary) {
    // the star starts on a cell of the highest row with cells and must come
    // down to the lowest cell of its column: every jewel below it must go
    int top = kHeight - 1;
    while (top > 0) {
      bool any = false;
      for (int x = 0; x < kWidth; ++x) any = any || IsCell(c, x, top);
      if (any) break;
      --top;
    }
    for (int x = 0; x < kWidth; ++x) {
      if (!IsCell(c, x, top)) continue;
      // a star placed on the only cell of its column never falls, so it never
      // arrives (on the top row of a taller board)
      bool below = false;
      for (int y = top - 1; y >= 0; --y) below = below || IsCell(c, x, y);
      if (top > 0 && !below)
        faults->push_back(At(name, x, top) + "the star can start here, but no cell lies below " +
                          "it in column " + std::to_string(x) + ", so the star never comes down");
      for (int y = top - 1; y >= 0; --y)
        if (IsCell(c, x, y) && !Clearable(c, x, y)) {
          faults->push_back(At(name, x, y) + "the star can start above it in column " +
                            std::to_string(x) + ", but no line clears it to let the star pass");
          break;
        }
    }
  }

  const int colours = name == "classic" ? 7 : 6;
  if (!FillFindsMove(c, colours, 1, 20))
    faults->push_back(name + ": none of 20 fills offers a move");

  if (m.boss) {
    if (m.health < kMinBossHealth || m.health > kMaxBossHealth)
      faults->push_back(name + ": boss health " + std::to_string(m.health) + " is outside " +
                        std::to_string(kMinBossHealth) + " to " + std::to_string(kMaxBossHealth));
    if (m.time < kMinBossTime || m.time > kMaxBossTime)
      faults->push_back(name + ": time " + std::to_string(m.time) + " s is outside " +
                        std::to_string(kMinBossTime) + " to " + std::to_string(kMaxBossTime));
    if (m.bossNumber < 0 || m.bossNumber >= kBossNumbers)
      faults->push_back(name + ": boss number " + std::to_string(m.bossNumber) +
                        " is outside 0 to " + std::to_string(kBossNumbers - 1));
    // Equal values pass: in 60 s the health may be as high as 60 * kMaxHitsPerSecond.
    if (m.time > 0 && m.health > kMaxHitsPerSecond * m.time)
      faults->push_back(name + ": boss health " + std::to_string(m.health) +
                        " cannot be scored in " + std::to_string(m.time) + " s");
  }
}

std::vector<std::string> CheckMap(const std::string& name, const std::string& text) {
  std::vector<std::string> faults;
  if (auto m = Parse(name, text, &faults)) CheckPlayable(name, *m, &faults);
  return faults;
}

// Writes what Parse reads, top row first. Boss numbers get no line feed after them, because Parse
// would refuse it; an ordinary map ends with one, which Parse allows.
std::string Format(const LevelMap& m) {
  std::string s;
  for (int y = kHeight - 1; y >= 0; --y)
    for (int x = 0; x < kWidth; ++x) {
      s += std::to_string(m.codes[x][y]);
      s += x < kWidth - 1 ? '\t' : '\n';
    }
  if (m.boss)
    s += std::to_string(m.health) + "\t" + std::to_string(m.time) + "\t" +
         std::to_string(m.bossNumber);
  return s;
}

}  // namespace levels
