/*
 * Takes the background from MapPlayer on waking, then resets the score and passes the labels their
 * first values; with no record, level, best score and background are 0.
 */
#include "progress/PLayerInfo.h"

#include "shell/ScreenAdaptation.h"

void PLayerInfo::Awake() {
  Info = this;
  BACKGROUND = MapPlayer ? MapPlayer->Background : 0;
  TallScreen::Apply();  // the play scene's camera on a tall screen
}

void PLayerInfo::Start() {
  Score = 0;
  const int level = MapPlayer ? MapPlayer->Level : 0;
  const int best = MapPlayer ? MapPlayer->HightScore : 0;
  if (ShowScoreLabels) ShowScoreLabels(level, best, Score);
  textlv = std::to_string(level);
}

void PLayerInfo::OnDestroy() {
  if (Info.get() == this) Info.reset();
}
