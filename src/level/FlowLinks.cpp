// The level flow's links to the ad layer, the scene changes and the boosters.
// Where a service is not part of this build the link does the plain thing: no
// ad, and the play scene stands in for the map and home screens.
#include "level/FlowLinks.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "level/Timer.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"
#include "progress/Player.h"

namespace flow {
namespace {
bool rewardAd = false;
int starPointMoveIndex = -1;

void LoadPlay() {
  engine::Time::setTimeScale(1);
  engine::World::Current().LoadScene("PlayScene");
}
}  // namespace

bool IsRewardAd() {
  return rewardAd;
}
void SetRewardAd(bool on) {
  rewardAd = on;
}
void ShowRewardVideo(int offer) {
  engine::Debug::Log("No rewarded video is loaded for offer " + std::to_string(offer));
}
void ShowInterstitial() {}
void HideNativeAd() {}
void HideBanner() {}
void AdPauseHook() {}
void SubscribeReward(Timer*) {}
void UnsubscribeReward(Timer*) {}

void ArcadeScene(const std::shared_ptr<Player>& record) {
  PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
  if (record) PLayerInfo::MapPlayer = record;
  LoadPlay();
}

void ClassicScene(int level) {
  PLayerInfo::MODE = PLayerInfo::MODE_CLASSIC;
  auto p = std::make_shared<Player>();
  p->Level = level;
  p->Name = std::to_string(level);
  PLayerInfo::MapPlayer = p;
  LoadPlay();
}

bool SelectMap(int mode) {
  const char* scene = mode == PLayerInfo::MODE_LEVEL ? "MapScene" : "HomeScene";
  if (!engine::World::HasScene(scene)) return false;
  engine::Time::setTimeScale(1);
  engine::World::Current().LoadScene(scene);
  return true;
}

void SetStarPointMoveIndex(int index) {
  starPointMoveIndex = index;
}
int StarPointMoveIndex() {
  return starPointMoveIndex;
}

void BMusic(engine::GameObject*) {}

void ShowRawBoosterArrow() {}
void ShowMultiBoosterArrow() {}

}  // namespace flow
