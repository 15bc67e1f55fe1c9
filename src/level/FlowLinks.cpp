// The level flow's links to the ad layer, the scene changes and the boosters.
// Where a service is not part of this build the link does the plain thing: no
// ad, and the play scene stands in for the map and home screens.
#include "level/FlowLinks.h"

#include <map>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "level/Timer.h"
#include "progress/DataLoader.h"
#include "progress/PLayerInfo.h"
#include "progress/Player.h"
#include "shell/AdController.h"
#include "shell/AudioSwitches.h"

namespace flow {
namespace {
bool rewardAd = false;
int starPointMoveIndex = -1;

void LoadPlay() {
  engine::Time::setTimeScale(1);
  engine::World::Current().LoadScene("PlayScene");
}
}  // namespace

// The ad layer: the lasting ad controller when there is one.
bool IsRewardAd() {
  if (auto* ad = AdController::controller.get()) return ad->isRewardAd;
  return rewardAd;
}
void SetRewardAd(bool on) {
  rewardAd = on;
  if (auto* ad = AdController::controller.get()) ad->isRewardAd = on;
}
void ShowRewardVideo(int offer) {
  if (auto* ad = AdController::controller.get()) {
    ad->showRewardVideo(offer);
    return;
  }
  engine::Debug::Log("No rewarded video is loaded for offer " + std::to_string(offer));
}
void ShowInterstitial() {
  if (auto* ad = AdController::controller.get()) ad->ShowAdmobInterstitial();
}
void HideNativeAd() {
  if (auto* ad = AdController::controller.get()) ad->HideNativeAdmob();
}
void HideBanner() {
  if (auto* ad = AdController::controller.get()) ad->HideAdmobBanner();
}
void AdPauseHook() {
  if (auto* ad = AdController::controller.get()) ad->RequestNativeExpressAdViewPause();
}
// Each enabled timer's subscription to watched videos.
std::map<const Timer*, VideoCompletedEvent::Token>& RewardTokens() {
  static std::map<const Timer*, VideoCompletedEvent::Token> tokens;
  return tokens;
}
void SubscribeReward(Timer* t) {
  if (!t || RewardTokens().count(t)) return;
  engine::Ref<Timer> ref = t;
  RewardTokens()[t] = AdController::onVideoCompleted.Subscribe([ref](int offer) {
    if (Timer* timer = ref.get()) timer->BoosterReward(offer);
  });
}
void UnsubscribeReward(Timer* t) {
  auto it = RewardTokens().find(t);
  if (it == RewardTokens().end()) return;
  AdController::onVideoCompleted.Unsubscribe(it->second);
  RewardTokens().erase(it);
}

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

void BMusic(engine::GameObject* button) {
  // the switch applies at once; the button's picture shows it
  shell::AudioSwitches::BMusic(button ? button->GetComponent<engine::Image>() : nullptr);
}

void ShowRawBoosterArrow() {}
void ShowMultiBoosterArrow() {}

}  // namespace flow
