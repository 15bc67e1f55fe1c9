#include "progress/PLayerInfo.h"

#include "progress/OwnLevel.h"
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
  if (textlvLabel) textlvLabel->text = "Level " + textlv;
  // a player's own level shows its name (shortened to fit the label)
  if (textlvLabel && OwnLevel::Playing() && MapPlayer) {
    const std::string& name = MapPlayer->Name;
    textlvLabel->text = name.size() <= 10 ? name : name.substr(0, 8) + "...";
  }
}

void PLayerInfo::OnDestroy() {
  if (Info.get() == this) Info.reset();
}
