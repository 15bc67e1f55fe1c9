#pragma once
// The component of a cell scene object: a sprite renderer with the base
// picture, an animation with the clip "CellChangeSprite", and one child that
// shows the obstacle picture.
#include <string_view>

#include "board/Cell.h"
#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Sprite.h"

class CellObj : public engine::ComponentOf<CellObj> {
 public:
  int CellCode = 0;  // the raw code from the level map
  Cell cell;

  // Base picture = CellSprite[type], then the obstacle picture.
  void SetSprite(int type);
  void setChilEffectSprite(int celleffect);
  // Refreshes both pictures from the record (the event of "CellChangeSprite").
  void SetSpriteEvent();
  // Peels one background layer.
  void CelltypeProcess();
  void runAnim();
  // Takes the obstacle off.
  void RemoveEffect();

  engine::GameObject* Overlay() const;  // the obstacle child
  bool OnMessage(std::string_view operation) override;
};
