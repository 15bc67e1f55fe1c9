#pragma once
// The level map checker: the grammar of a map file and the rules that make a
// level playable. Pure code (no engine, no window), shared by the game's
// level editor, the levelcheck tool, the level generator and the tests.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace levels {

constexpr int kWidth = 7;
constexpr int kHeight = 9;
constexpr int kCodes = kWidth * kHeight;

// Cell codes indexed [x][y], y = 0 the bottom row.
using Codes = std::array<std::array<int, kHeight>, kWidth>;

// Sane ranges of a boss level's values.
constexpr int kMinBossHealth = 10;
constexpr int kMaxBossHealth = 1000;
constexpr int kMinBossTime = 30;
constexpr int kMaxBossTime = 600;
constexpr int kBossNumbers = 10;  // boss numbers 0..9
// No player scores more than this many jewels per second of a boss level.
constexpr double kMaxHitsPerSecond = 8.0;

struct LevelMap {
  Codes codes{};
  bool boss = false;
  int health = 0, time = 0, bossNumber = 0;
};

// Background layers of a code: 1 plain, above 1 layers left to clear.
inline int CellTypeOf(int code) {
  return code < 11 ? code % 10 : code / 10;
}
// Obstacle of a code: 0 none, 4 lock, 5 ice, others silent.
inline int EffectOf(int code) {
  return code < 11 ? 0 : code % 10;
}

// Whether the map name is a boss level's (a level number divisible by 3).
bool IsBossName(const std::string& name);

// A map name that is neither a level number nor "classic" is a player's own
// level (made in the editor): played as an ordinary level with six colours,
// or as a boss level when its text carries values after the 63 codes.
bool IsPlayerLevelName(const std::string& name);
// Whether the map is a boss level: by the level number, or for a player's own
// level by its text.
bool IsBossMap(const std::string& name, const std::string& text);

// The cell a fault line names ("NAME: cell (3, 4): ..."), if it names one.
std::optional<std::array<int, 2>> FaultCell(const std::string& line);
// A fault line without the map's name in front ("cell (3, 4): ...").
std::string FaultWithoutName(const std::string& name, const std::string& line);

// Reads a map text strictly. Faults are appended to `faults`, one line each,
// naming the map and, where there is one, the cell. None on a grammar fault.
std::optional<LevelMap> Parse(const std::string& name, const std::string& text,
                              std::vector<std::string>* faults);

// The playability rules of a parsed map; appends one line per fault. Every
// cell has a run of three cells through it (so its jewel can be part of a
// line), and a boss level has no background layers (the boss's health is its
// only goal).
void CheckPlayable(const std::string& name, const LevelMap& map, std::vector<std::string>* faults);

// Both: every fault of a map text.
std::vector<std::string> CheckMap(const std::string& name, const std::string& text);

// The map text the game reads: nine lines of seven tab-separated codes, top
// row first; a boss level adds health, time and boss number on a tenth line
// with no line feed after it.
std::string Format(const LevelMap& map);

// --- the board rules, also used by the generator ---

// A cell that some line of three can pass through: it lies in a run of at
// least three neighbouring cells across or up and down.
bool Clearable(const Codes& codes, int x, int y);
// The cells that falling jewels never reach: below a lock that no clear can
// ever break. Marked true.
std::array<std::array<bool, kHeight>, kWidth> Sealed(const Codes& codes);
// Fills the board like the game does (no line of three, nothing below a
// column's highest lock), up to `tries` times; true once a fill offers a move.
bool FillFindsMove(const Codes& codes, int colours, uint64_t seed, int tries);

}  // namespace levels
