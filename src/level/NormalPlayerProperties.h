#pragma once
// A hero figure's properties: the way it faces as drawn, the names of its
// idle animation and its match reaction, and its scale at set-up.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

class NormalPlayerProperties : public engine::ComponentOf<NormalPlayerProperties> {
 public:
  enum class FaceDirection { Forward = 0, Left = -1, Right = 1 };
  static const char* Name(FaceDirection d);

  FaceDirection direction = FaceDirection::Forward;
  std::string idle = "idle";
  std::string matchMovement = "cheer";
  engine::Vec2 scale{1, 1};  // the figure's scale, recorded at set-up

  // Shows the figure facing `dir` (-1 left, 1 right): a figure drawn facing
  // the other way is mirrored; one drawn facing forward is left as drawn.
  void ShowPlayer(int dir);
  // Multiplies the figure's horizontal scale by f.
  void Flip(int f);
  // The figure's horizontal scale (its skeleton's when it has one).
  float scaleX() const;
};
