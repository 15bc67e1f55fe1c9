#pragma once
// The lose panel: the score and the best score; a classic run records its
// classic high score here and shows the classic level it reached in place of
// the stars. Computed once, when the panel first shows.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

class LoseUI : public engine::ComponentOf<LoseUI> {
 public:
  engine::Ref<engine::Text> Score, Best;
  engine::Ref<engine::Text> Level;            // the classic level reached
  engine::Ref<engine::GameObject> LevelRow;   // its row, shown in classic mode
  engine::Ref<engine::GameObject> StarSlots;  // the empty stars, shown in level mode
  int playerScore = 0;

  void OnEnable() override;
  int getBestScore(int score);

 private:
  bool shown_ = false;
};
