#pragma once
// The win panel: the final score with its time bonus, one to three stars, the
// best score and the progress save. Computed once, when the panel first shows.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/UI.h"

class WinUI : public engine::ComponentOf<WinUI> {
 public:
  static constexpr int TIME_BONUS = 500;  // points a second left
  static constexpr int THREE_STARS = 80000;
  static constexpr int TWO_STARS = 60000;
  static constexpr float STAR_DELAY = 1.7f;

  std::vector<engine::Ref<engine::GameObject>> Stargold;  // the star pictures, hidden until earned
  engine::Ref<engine::Text> Score, TimeBonus, Best;
  // The notice shown while the progress could not be written (its own
  // component follows the save).
  engine::Ref<engine::GameObject> SaveNotice;
  int playerScore = 0;
  int star = 0;

  void OnEnable() override;

  static int getGameScore(int score, int time);
  int getBestScore(int score);
  int getGameStar(int score);
  engine::Sequence StarAnimation(int count);
  void SaveData();

 private:
  bool shown_ = false;
};
