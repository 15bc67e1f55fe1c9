#pragma once
// Lookups on the settled board that the match engine makes everywhere.
#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/Grid.h"
#include "board/JewelObj.h"
#include "board/JewelSpawner.h"

namespace match {

constexpr int kStar = 99;  // JewelType of the star
constexpr int kMagic = 8;  // JewelType of the multi-colour jewel

// The jewel resting on (x, y), none for an empty cell, a hole or off the board.
inline JewelObj* JewelAt(int x, int y) {
  if (!JewelSpawner::spawn || !OnBoard(x, y)) return nullptr;
  return JewelSpawner::spawn->JewelGribScript[x][y].get();
}

// The cell at (x, y), none for a hole or off the board.
inline CellObj* CellAt(int x, int y) {
  if (!GribManager::cell || !OnBoard(x, y)) return nullptr;
  return GribManager::cell->GribCellObj[x][y].get();
}

}  // namespace match
