// The play controller's cell-obstacle operations: a clear breaks the
// obstacles of its four neighbours; the list of cells that carry one.
#include "board/GribManager.h"
#include "match/GameController.h"

void GameController::CellRemoveEffect(int x, int y) {
  auto* grib = GribManager::cell.get();
  if (!grib) return;
  // left, right, below, above; the cell itself is not touched
  const int d[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (auto& o : d)
    if (CellObj* c = grib->CellAt(x + o[0], y + o[1])) c->RemoveEffect();
}

std::vector<engine::Ref<CellObj>> GameController::getListCellEffect() {
  std::vector<engine::Ref<CellObj>> out;
  auto* grib = GribManager::cell.get();
  if (!grib) return out;
  for (int y = 0; y < kBoardHeight; ++y)
    for (int x = 0; x < kBoardWidth; ++x)
      if (CellObj* c = grib->CellAt(x, y); c && c->cell.CellEffect > 0) out.push_back(c);
  return out;
}
