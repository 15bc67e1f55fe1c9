/*
 * Dresses one popup for three offers and later hands the chosen offer to the ad flow.
 * SetBoosterRewardType must run first, because StartPlayingAd sends whatever whichBoosterType
 * holds, which is 4 until then.
 */
#include "level/WatchAdBooster.h"

#include "engine/Log.h"
#include "level/FlowLinks.h"

void WatchAdBooster::SetBoosterRewardType(int type) {
  whichBoosterType = type;
  auto showTime = [&](bool on) {
    if (TimeText) TimeText->gameObject()->SetActive(on);
  };
  if (type == 0) {
    engine::Debug::Log("Extra Time booster ");
    if (boosterLogo) boosterLogo->sprite = timeBooster;
    if (MainText) MainText->text = "Current time left";
    if (DescriptionText) DescriptionText->text = "watch ad for more time?";
    showTime(true);
  } else if (type == 1 || type == 2) {
    engine::Debug::Log(type == 1 ? "multicolor Booster Selected" : "raw destroy Booster Selected");
    if (boosterLogo) boosterLogo->sprite = type == 1 ? multicolorBooster : rawBooster;
    if (MainText) MainText->text = "watch ad for Booster?";
    if (DescriptionText) DescriptionText->text = "";
    // An earlier offer 0 may have left the time text on, so it has to be switched off here.
    showTime(false);
  }
}

void WatchAdBooster::StartPlayingAd() {
  flow::ShowRewardVideo(whichBoosterType);
}
