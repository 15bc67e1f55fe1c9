#pragma once
// The record of one jewel: its colour, the board position it belongs to and
// its power.
#include "board/BoardCodes.h"
#include "engine/Math.h"

struct Jewel {
  // Colour 0-5 in level mode, 0-6 otherwise; kJewelMultiColour; kJewelStar.
  int JewelType = 0;
  // The board position the jewel belongs to (integral values); a falling
  // jewel already holds the position it falls to.
  engine::Vec2 JewelPosition{0, 0};
  // GameController::Power value, 0 for none.
  int JewelPower = 0;
};
