#pragma once
// The level generator: the 720 designed levels and the classic map, made from
// a fixed seed and a difficulty curve, so the same call always gives the same
// maps. Every map it gives passes the level checker.
#include <cstdint>
#include <string>
#include <vector>

#include "levelmap/LevelCheck.h"

namespace levels {

constexpr int kLevelCount = 720;
constexpr uint64_t kGeneratorSeed = 20261224;

// The share of plays the player-paced bot (2.0 s a move, 15 % random swaps)
// is meant to win on level n: 95% up to level 20, 85% at level 60, then
// falling smoothly to 65% at level 720.
double TargetWinRate(int n);
// The share the levels are made for: the target, less 8 points from level 55
// (coming in from 41) and 4 at level 720, where the hardness tables read
// high. The first level of a kind is made for the target itself.
double AimedWinRate(int n);
// The hardness level n is made at (0 easy .. about 1.5), chosen so that the
// player-paced bot wins AimedWinRate(n) of its plays; the first level of
// each kind is made gentler.
double Difficulty(int n);

// The map of level n (1..720).
LevelMap GenerateLevel(int n, uint64_t seed = kGeneratorSeed);
// The map of level n made at hardness h (0..1) in place of the curve's.
// `variant` picks another draw of the same plan.
LevelMap GenerateWithHardness(int n, double h, uint64_t seed = kGeneratorSeed, int variant = 0);
// The cells of each column that the fill leaves empty at the start (those
// below the column's highest lock).
std::vector<int> EmptyAtStart(const Codes& codes);
// A board that starts nearly full: no column empty more than
// kMaxEmptyInColumn cells deep, at most kMaxEmptyPercent of the cells empty.
constexpr int kMaxEmptyInColumn = 2;
constexpr int kMaxEmptyPercent = 12;
bool FewEmptyAtStart(const Codes& codes);

// One line about level n's map: "N<TAB>kind<TAB>profile layers=.. cells=..
// deepest=.. locks=.. ice=.. holes=.." (a boss level adds health, time and
// the rate they ask for; the first level of an element or kind says what it
// introduces).
std::string Describe(int n, const LevelMap& m);

// The classic map: an open board.
LevelMap ClassicMap();

// Writes "1" .. "720" and "classic" into `dir` (made if missing). Returns
// the number of files written; on a fault sets `error`.
int WriteAll(const std::string& dir, std::string* error, uint64_t seed = kGeneratorSeed);

}  // namespace levels
