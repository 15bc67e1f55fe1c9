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
#include "match/BoosterInstruction.h"
#include "match/GameController.h"
#include "progress/CameraMovement.h"
#include "progress/DataLoader.h"
#include "progress/OwnLevel.h"
#include "progress/PLayerInfo.h"
#include "progress/Player.h"
#include "progress/PrefKeys.h"
#include "shell/AdController.h"
#include "shell/AudioSwitches.h"
#include "shell/ButtonActionController.h"
#include "shell/SoundLink.h"

namespace flow {
namespace {
bool rewardAd = false;  // without an ad controller: the offer's own flag
// A try-out of the player's own level is going back to the editor: no
// interstitial comes between (the next play scene forgets it).
bool backToEditor = false;
// The reward subscription of each timer, with the timer it was made for: a
// world torn down without its lifecycle calls leaves its timer's entry, and a
// later timer may be made at the same address.
struct RewardLink {
  engine::Ref<Timer> timer;
  VideoCompletedEvent::Token token = 0;
};
std::map<const Timer*, RewardLink> rewardTokens;

void Click() {
  SoundLink::Click();
}

void LoadPlay() {
  Click();
  engine::Time::setTimeScale(1);
  engine::World::Current().LoadScene("PlayScene");
}
}  // namespace

void OnPlaySceneStart() {
  rewardAd = false;
  backToEditor = false;
}

static AdController* Ads() {
  return AdController::controller.get();
}

bool IsRewardAd() {
  if (auto* ad = Ads()) return ad->isRewardAd;
  return rewardAd;
}
void SetRewardAd(bool on) {
  rewardAd = on;
  if (auto* ad = Ads()) ad->isRewardAd = on;
}
void ShowRewardVideo(int offer) {
  if (auto* ad = Ads())
    ad->showRewardVideo(offer);
  else
    engine::Debug::Log("No rewarded video: the game runs without ads");
}
void ShowInterstitial() {
  if (backToEditor) return;
  if (auto* ad = Ads()) ad->ShowAdmobInterstitial();
}
void HideNativeAd() {
  if (auto* ad = Ads()) ad->HideNativeAdmob();
}
void HideBanner() {
  if (auto* ad = Ads()) ad->HideAdmobBanner();
}
void AdPauseHook() {
  if (auto* ad = Ads()) ad->RequestNativeExpressAdViewPause();
}
void SubscribeReward(Timer* t) {
  if (auto it = rewardTokens.find(t); it != rewardTokens.end()) {
    if (it->second.timer.get() == t) return;                       // this timer is subscribed
    AdController::onVideoCompleted.Unsubscribe(it->second.token);  // a gone timer's
    rewardTokens.erase(it);
  }
  engine::Ref<Timer> ref(t);
  rewardTokens[t] = {ref, AdController::onVideoCompleted.Subscribe([ref](int number) {
                       if (ref) ref->BoosterReward(number);
                     })};
}
void UnsubscribeReward(Timer* t) {
  auto it = rewardTokens.find(t);
  if (it == rewardTokens.end()) return;
  AdController::onVideoCompleted.Unsubscribe(it->second.token);
  rewardTokens.erase(it);
}

void ArcadeScene(const std::shared_ptr<Player>& record) {
  if (auto* click = ButtonActionController::Click.get()) {
    click->ArcadeScene(record ? record : PLayerInfo::MapPlayer);
    return;
  }
  PLayerInfo::MODE = PLayerInfo::MODE_LEVEL;
  if (record) PLayerInfo::MapPlayer = record;
  LoadPlay();
}

void ClassicScene(int level) {
  if (auto* click = ButtonActionController::Click.get()) {
    click->ClassicScene(level);
    return;
  }
  PLayerInfo::MODE = PLayerInfo::MODE_CLASSIC;
  auto p = std::make_shared<Player>();
  p->Level = level;
  p->Name = std::to_string(level);
  p->HightScore = PrefKeys::Get(PrefKeys::CLASSIC_HISCORE);
  PLayerInfo::MapPlayer = p;
  LoadPlay();
}

// How a play of the player's own level ended, for the editor.
std::string PlayResult() {
  auto* gc = GameController::action.get();
  const int score = PLayerInfo::Info ? PLayerInfo::Info->Score : 0;
  const int left = Timer::timer ? static_cast<int>(Timer::timer->GameTime) : 0;
  if (gc && gc->GameState == Timer::WIN)
    return "Won: " + std::to_string(score) + " points, " + std::to_string(left) + " s left";
  if (gc && gc->GameState == Timer::LOST) return "Lost: " + std::to_string(score) + " points";
  return "Left before the end";
}

bool SelectMap(int mode) {
  // the player's own level, played from the editor, goes back to it
  if (OwnLevel::Playing() && OwnLevel::fromEditor() && engine::World::HasScene("EditorScene")) {
    OwnLevel::NoteResult(PlayResult());
    backToEditor = true;
    Click();
    engine::Time::setTimeScale(1);
    engine::World::Current().LoadScene("EditorScene");
    return true;
  }
  if (auto* click = ButtonActionController::Click.get()) {
    click->SelectMap(mode);
    return true;
  }
  const char* scene = mode == PLayerInfo::MODE_LEVEL ? "MapScene" : "HomeScene";
  if (!engine::World::HasScene(scene)) return false;
  Click();
  engine::Time::setTimeScale(1);
  engine::World::Current().LoadScene(scene);
  return true;
}

void SetStarPointMoveIndex(int index) {
  CameraMovement::StarPointMoveIndex = index;
}
int StarPointMoveIndex() {
  return CameraMovement::StarPointMoveIndex;
}

void BMusic(engine::GameObject* button) {
  // the switch applies at once; the button's picture shows it
  shell::AudioSwitches::BMusic(button ? button->GetComponent<engine::Image>() : nullptr);
}

void ShowRawBoosterArrow() {
  if (auto* gc = GameController::action.get(); gc && gc->boosterInstruction)
    gc->boosterInstruction->ShowRawBoosterArrow();
}
void ShowMultiBoosterArrow() {
  if (auto* gc = GameController::action.get(); gc && gc->boosterInstruction)
    gc->boosterInstruction->ShowMultiBoosterArrow();
}

void ForgetRewardLinks() {
  for (auto& [timer, link] : rewardTokens) AdController::onVideoCompleted.Unsubscribe(link.token);
  rewardTokens.clear();
  rewardAd = false;
  backToEditor = false;
}

}  // namespace flow
