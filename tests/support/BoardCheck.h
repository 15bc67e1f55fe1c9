#pragma once
// The board arrays must always show the settled board: a jewel object with its
// jewel, in a cell that exists, at its own position. Random play and the fuzz
// targets check this every frame.
#include <string>

#include "board/GribManager.h"
#include "board/Grid.h"
#include "board/JewelObj.h"
#include "board/JewelSpawner.h"

namespace testutil {

// What is wrong with the board now, or "" when nothing is.
inline std::string BoardFault() {
  if (!JewelSpawner::spawn || !GribManager::cell) return "";
  for (int x = 0; x < kBoardWidth; ++x)
    for (int y = 0; y < kBoardHeight; ++y) {
      JewelObj* j = JewelSpawner::spawn->JewelGribScript[x][y].get();
      engine::GameObject* o = JewelSpawner::spawn->JewelGrib[x][y].get();
      std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
      if (!j) {
        if (o) return "an object without its jewel" + at;
        continue;
      }
      if (!GribManager::cell->GribCellObj[x][y]) return "a jewel in a hole" + at;
      if (o != j->gameObject()) return "the two board arrays disagree" + at;
      if (j->jewel.JewelPosition != engine::Vec2(static_cast<float>(x), static_cast<float>(y)))
        return "a jewel holds another position" + at;
    }
  return "";
}

}  // namespace testutil
