#pragma once
// One level button on the map: shows its record (locked, open or completed,
// with its stars) and opens the level's popup on a tap that did not scroll.
#include <memory>
#include <string_view>

#include "engine/Component.h"
#include "progress/Player.h"

class Map : public engine::ComponentOf<Map> {
 public:
  // The body's scale at rest and while pressed.
  static constexpr float BODY_SCALE = 0.8f, PRESSED_SCALE_Y = 0.75f;

  std::shared_ptr<Player> map;

  // Sets the body, the number and the star slots from the record.
  void SetMapInfo();
  void OnMouseDown();
  void OnMouseUp();
  bool OnMessage(std::string_view operation) override;
};
