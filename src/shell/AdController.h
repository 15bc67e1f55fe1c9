#pragma once
// The ad controller: one object that lasts across scenes and runs every ad of
// the game — the bottom banner of the play screen, the top banner of the map,
// interstitials between screens and on a return to the app, and rewarded
// videos that grant extra time or a booster. A watched video reaches the
// running level through the static onVideoCompleted event.
//
// The ad layer may raise its events on any thread; every handler runs on the
// main thread, from a queue the controller drains once a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "shell/AdSdk.h"
#include "shell/MainThreadQueue.h"

// Called with the offer number of the watched video: 0 extra time, 1 the
// multi-colour booster, 2 the row booster.
using VideoCompleteAction = std::function<void(int)>;

// A static event of VideoCompleteAction. Subscribing and unsubscribing swap
// the whole subscriber list at once, so a raise sees one list or the other.
class VideoCompletedEvent {
 public:
  using Token = uint64_t;
  Token Subscribe(VideoCompleteAction fn);
  void Unsubscribe(Token token);
  bool HasSubscribers() const;
  void Raise(int number) const;
  void Clear();

 private:
  struct Entry {
    Token token;
    VideoCompleteAction fn;
  };
  using List = std::vector<Entry>;
  mutable std::mutex m_;
  std::shared_ptr<const List> list_ = std::make_shared<const List>();
  Token next_ = 1;
};

class AdController : public engine::ComponentOf<AdController> {
 public:
  // The lasting instance (the first one made; a later copy destroys itself).
  static inline engine::Ref<AdController> controller;
  static inline VideoCompletedEvent onVideoCompleted;

  // Seconds from a guarded return to the app to ResetBool.
  static constexpr float RESET_DELAY = 3;
  // Seconds from an interstitial's close to the next load.
  static constexpr float RELOAD_DELAY = 1;

  bool admobOn = true;
  std::string androidBanner;
  std::string androidInterstitial;
  std::string androidRewardVideoAd;
  std::shared_ptr<ads::BannerView> bannerViewAdmob;
  std::shared_ptr<ads::BannerView> topBanner;
  std::shared_ptr<ads::InterstitialAd> interstitialAdMob;
  ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  bool isTopBannerShowing = false;
  bool isBottomBannerShowing = false;
  bool isIntrShowing = false;
  bool isRewardAd = false;
  bool onShareTouch = false;
  int currentBooster = 4;
  bool rewardBasedEventHandlersSet = false;

  AdController();
  // Copies share no ads and no queue.
  AdController(const AdController& o);

  // --- banners ---
  void ShowAdmobBanner();
  void LoadAdmodBanner();
  void HideAdmobBanner();
  void LoadAdmodTopBanner();
  void HideTopBanner();
  // --- interstitial ---
  void loadAdmobInterstitial();
  void ShowAdmobInterstitial();
  // --- rewarded video ---
  void RequestRewardBasedVideo();
  void buildRewardVideo();
  void showRewardVideo(int bNumber);
  void CheckReward(int number);
  void ResetBool();
  // --- native ads: none in this game ---
  void RequestNativeExpressAdView() {}
  void RequestNativeExpressAdViewPause() {}
  void ShowNativeAdmob() {}
  void HideNativeAdmob() {}

  // Where the ad layer's handlers wait for the main thread.
  shell::MainThreadQueue& mainThread() { return *queue_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  bool OnMessage(std::string_view operation) override;

 private:
  void AttachBottomBannerHandlers(ads::BannerView& b);
  void AttachTopBannerHandlers(ads::BannerView& b);
  void AttachInterstitialHandlers(ads::InterstitialAd& ad);
  void AttachRewardedHandlers(ads::RewardBasedVideoAd& v);
  // Wraps a handler so that it runs on the main thread, on this controller.
  template <class... Args>
  std::function<void(Args...)> OnMain(void (AdController::*handler)(Args...));

  // The handlers, by source and event.
  void HandleAdLoaded();
  void HandleFailedToReceiveAd(std::string message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleAdLoadedTop();
  void HandleFailedToReceiveAdTop(std::string message);
  void HandleAdOpenedTop();
  void HandleAdClosedTop();
  void HandleAdLeftApplicationTop();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(std::string message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(std::string message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(ads::Reward reward);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  std::shared_ptr<shell::MainThreadQueue> queue_;
  bool videoShown_ = false;  // a rewarded video was shown; the return from it is ours
};
