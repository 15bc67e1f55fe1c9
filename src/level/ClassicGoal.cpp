/*
 * Compares the player's score with a goal that grows with the level, polling PLayerInfo each frame
 * for the text and the bar, after Start has chosen between this object and the energy bar.
 */
#include "level/ClassicGoal.h"

#include <algorithm>

#include "board/BoardCodes.h"
#include "progress/PLayerInfo.h"

int ClassicGoal::Target(int level) {
  return level * kClassicBaseScore;
}

std::string ClassicGoal::Text(int level) {
  return "Goal " + std::to_string(Target(level));
}

void ClassicGoal::Start() {
  const bool classic = PLayerInfo::MODE == PLayerInfo::MODE_CLASSIC;
  if (energy) energy->SetActive(!classic);
  gameObject()->SetActive(classic);
}

void ClassicGoal::Update() {
  const int level = PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 1;
  const int target = Target(level);
  // The initial -1 makes the first update write the text.
  if (label && target != shownTarget_) label->text = Text(level);
  shownTarget_ = target;
  if (fill && target > 0) {
    const int score = PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
    // At level 3, a score of 7500 out of 15000 fills 0.5.
    fill->fillAmount =
        std::clamp(static_cast<float>(score) / static_cast<float>(target), 0.0f, 1.0f);
  }
}
