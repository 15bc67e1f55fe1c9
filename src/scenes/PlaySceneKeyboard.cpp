// Keyboard play in the play scene: the board cursor.
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "match/BoardKeyboard.h"
#include "scenes/PlayScene.h"

namespace scenes {

// Builds a hidden cursor at (3, 4) under GribParent, one sorting step above ORDER_EFFECT, and
// hands it to BoardKeyboard. That component sits on an object of its own, so switching the cursor
// off leaves the component's object active.
void BuildPlayKeyboard(engine::World& w, PlaySceneParts& parts) {
  auto* keys = w.CreateObject("BoardKeyboard")->AddComponent<BoardKeyboard>();
  auto* cursor = w.CreateObject("KeyCursor", parts.GribParent.get());
  cursor->localPosition = {3, 4, -0.5f};
  auto* sr = cursor->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Sprite::Get("art/ui/key_cursor.svg", 1.08f, 1.08f);
  sr->sortingOrder = PlaySceneParts::ORDER_EFFECT + 1;
  engine::Tween::ScaleLoop(cursor, {1.07f, 1.07f, 1}, 0.45f);
  cursor->SetActive(false);
  keys->cursor = cursor;
}

}  // namespace scenes
