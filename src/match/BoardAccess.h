#pragma once
// Lookups on the settled board that the match engine makes everywhere.
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/JewelObj.h"
#include "board/JewelSpawner.h"

namespace match {

constexpr int kStar = kJewelStar;
constexpr int kMagic = kJewelMultiColour;

// The jewel resting on (x, y), none for an empty cell, a hole or off the board.
inline JewelObj* JewelAt(int x, int y) {
  return JewelSpawner::spawn ? JewelSpawner::spawn->JewelAt(x, y) : nullptr;
}

// The cell at (x, y), none for a hole or off the board.
inline CellObj* CellAt(int x, int y) {
  return GribManager::cell ? GribManager::cell->CellAt(x, y) : nullptr;
}

}  // namespace match
