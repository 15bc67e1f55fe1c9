#pragma once
// Classic mode's goal on the HUD: the score the current classic level needs
// (5000 × the classic level), written beside a bar that fills as the score
// counts up to it. It takes the energy bar's place, which classic mode does
// not use; in level mode it stays hidden and the energy bar shows.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

class ClassicGoal : public engine::ComponentOf<ClassicGoal> {
 public:
  engine::Ref<engine::Text> label;         // "Goal 15000"
  engine::Ref<engine::Image> fill;         // the score's share of the goal
  engine::Ref<engine::GameObject> energy;  // the energy bar it stands in for

  // The score the classic level `level` needs.
  static int Target(int level);
  // The goal's text for `level`: "Goal 15000".
  static std::string Text(int level);

  void Start() override;
  void Update() override;

 private:
  int shownTarget_ = -1;
};
