#pragma once
// The record of one board cell: its background layers and its obstacle.
#include "board/BoardCodes.h"
#include "engine/Math.h"

struct Cell {
  // Background layer: 1 is a plain cell; above 1 the cell still has layers to
  // clear. The base picture is GribManager::CellSprite[CellType - 1].
  int CellType = 1;
  engine::Vec2 CellPosition{0, 0};
  // Obstacle: kCellEffectNone, kCellEffectLock, kCellEffectIce, any other
  // value a silent obstacle.
  int CellEffect = 0;
};
