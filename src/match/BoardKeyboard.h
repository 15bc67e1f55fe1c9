#pragma once
// Keyboard play on the board: the arrow keys move a cursor over the cells,
// Space or Enter picks the jewel under it (again: lets it go), and an arrow
// with a jewel picked swaps it with its neighbour that way, through the same
// checks a finger's drag goes through. The cursor shows from the first key.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class BoardKeyboard : public engine::ComponentOf<BoardKeyboard> {
 public:
  int x = 3, y = 4;  // the cell under the cursor
  bool shown = false;
  engine::Ref<engine::GameObject> cursor;  // the cursor's picture, under the cell parent
  engine::Ref<engine::GameObject> picked;  // the jewel the keyboard picked

  void Update() override;

 private:
  void Pick();
  void Step(int dx, int dy);
  void PlaceCursor();
  engine::GameObject* JewelAt(int cx, int cy) const;
};
