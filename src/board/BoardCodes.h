#pragma once
// The numbers the board records and the play state use, named once for every
// game folder: cell obstacles, jewel kinds, the game mode, the play states,
// the level clock and the classic target. The values are stored in level maps
// and saves and printed by --dump-board, so they never change.
#include <cstdint>

#include "board/Grid.h"

// Cell::CellEffect: 0 no obstacle, 4 a lock (holds its jewel), 5 ice (covers
// it); any other value is a silent obstacle.
inline constexpr int kCellEffectNone = 0;
inline constexpr int kCellEffectLock = 4;
inline constexpr int kCellEffectIce = 5;

// Jewel::JewelType beyond the colours 0-6.
inline constexpr int kJewelMultiColour = 8;
inline constexpr int kJewelStar = 99;
// The highest colour: 0-5 in level mode, 0-6 in classic.
inline constexpr int kLastColour = 6;

// PLayerInfo::MODE.
inline constexpr uint8_t kModeClassic = 0;
inline constexpr uint8_t kModeLevel = 1;

// GameController::GameState (Timer::PLAYING ...).
inline constexpr int kStatePlaying = 0;
inline constexpr int kStatePause = 1;
inline constexpr int kStateWin = 2;
inline constexpr int kStateLost = 3;

// Seconds on the level clock at the start, and the most it ever shows.
inline constexpr int kLevelTime = 270;
// Points a classic level asks for per level reached.
inline constexpr int kClassicBaseScore = 5000;
