#pragma once
// The lose panel: the score and the best score; a classic run records its
// classic high score here. Computed once, when the panel first shows.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/UI.h"

class LoseUI : public engine::ComponentOf<LoseUI> {
 public:
  engine::Ref<engine::Text> Score, Best;
  int playerScore = 0;

  void OnEnable() override;
  int getBestScore(int score);

 private:
  bool shown_ = false;
};
