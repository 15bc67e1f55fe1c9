#pragma once
// Where the level flow reaches out of the play scene: the ad layer (rewarded
// video, interstitial, banner), the scene changes of the panels' buttons, the
// music switch and the booster arrows. One place, so the timer and the panels
// read plainly and a missing service is skipped in one spot.
#include <memory>

namespace engine {
class GameObject;
}
class Timer;
class Player;

namespace flow {

// A new play scene: forgets an offer flag a previous scene left behind (only
// kept here when there is no ad controller).
void OnPlaySceneStart();

// --- the ad layer ---
bool IsRewardAd();  // a reward offer or rewarded video is in progress
void SetRewardAd(bool on);
void ShowRewardVideo(int offer);  // asks for a rewarded video for the offer
void ShowInterstitial();
void HideNativeAd();
void HideBanner();
void AdPauseHook();
// The timer hears of watched videos while it is enabled.
void SubscribeReward(Timer* t);
void UnsubscribeReward(Timer* t);

// --- scene changes ---
void ArcadeScene(const std::shared_ptr<Player>& record);  // play this level (again)
void ClassicScene(int level);                             // play this classic level
// The map (mode 1) or the home screen (mode 0); false when that scene does not
// exist in this build (the caller then stays with the play scene).
bool SelectMap(int mode);
void SetStarPointMoveIndex(int index);
int StarPointMoveIndex();  // the last value set, for tests and the map
void BMusic(engine::GameObject* button);

// --- boosters ---
void ShowRawBoosterArrow();
void ShowMultiBoosterArrow();

// Forgets every timer's reward subscription and the offer's own flag (a new
// run in the same process, e.g. the next test, starts from none).
void ForgetRewardLinks();

}  // namespace flow
