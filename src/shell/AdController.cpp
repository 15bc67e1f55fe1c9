/*
 * Runs the banners, interstitials and rewarded videos of one lasting controller. Each ad object
 * gets handlers wrapped by OnMain, which only post to a queue; Update drains it, so flags and ad
 * pointers change on the main thread. Showing an interstitial or a video raises a guard flag that
 * OnApplicationPause reads when the app returns, and ResetBool lowers the guards later. A reward
 * travels from showRewardVideo, which stores the offer number, through the rewarded handler to the
 * subscribers of onVideoCompleted.
 */
#include "shell/AdController.h"

#include <charconv>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "shell/ShellSettings.h"

using engine::Debug;

// ------------------------------------------------------ onVideoCompleted

VideoCompletedEvent::Token VideoCompletedEvent::Subscribe(VideoCompleteAction fn) {
  // The list is never changed in place: a copy is extended and swapped in, so a Raise already
  // walking the old list is not disturbed.
  std::lock_guard lock(m_);
  auto next = std::make_shared<List>(*list_);
  Token t = next_++;
  next->push_back({t, std::move(fn)});
  list_ = std::move(next);
  return t;
}

// Builds a new list without the token; an unknown token leaves the same entries. A Raise that took
// its list earlier can still call the removed function once more.
void VideoCompletedEvent::Unsubscribe(Token token) {
  std::lock_guard lock(m_);
  auto next = std::make_shared<List>();
  for (const auto& e : *list_)
    if (e.token != token) next->push_back(e);
  list_ = std::move(next);
}

bool VideoCompletedEvent::HasSubscribers() const {
  std::lock_guard lock(m_);
  return !list_->empty();
}

void VideoCompletedEvent::Raise(int number) const {
  std::shared_ptr<const List> now;
  {
    std::lock_guard lock(m_);
    // Only the pointer is copied under the lock. The functions run after it is released, so a
    // subscriber may subscribe or unsubscribe from inside its call without locking the mutex
    // twice.
    now = list_;
  }
  for (const auto& e : *now) e.fn(number);
}

// The token counter is not reset, so a token from before the clear can never remove a later
// subscriber.
void VideoCompletedEvent::Clear() {
  std::lock_guard lock(m_);
  list_ = std::make_shared<const List>();
}

// ------------------------------------------------------------ lifecycle

AdController::AdController()
    : androidBanner(shell::settings::kBannerUnit),
      androidInterstitial(shell::settings::kInterstitialUnit),
      androidRewardVideoAd(shell::settings::kRewardedVideoUnit),
      queue_(std::make_shared<shell::MainThreadQueue>()) {}

// Only the switch and the ad unit texts are taken over. The ad pointers, guard flags and handler
// flag start at their defaults, and the new queue keeps events meant for the original out of the
// copy.
AdController::AdController(const AdController& o)
    : ComponentOf(o),
      admobOn(o.admobOn),
      androidBanner(o.androidBanner),
      androidInterstitial(o.androidInterstitial),
      androidRewardVideoAd(o.androidRewardVideoAd),
      queue_(std::make_shared<shell::MainThreadQueue>()) {}

void AdController::Awake() {
  if (controller && controller.get() != this) {
    // The ads of an earlier scene run on; this copy goes.
    engine::Destroy(gameObject());
    // Returning here leaves `controller` on the earlier instance. Start, Update, OnDestroy and
    // OnApplicationPause compare against it, so this copy does nothing before it goes and cannot
    // tear down the running ads.
    return;
  }
  controller = this;
  if (!gameObject()->parent()) engine::DontDestroyOnLoad(gameObject());
  if (!ads::Provider().enabled()) admobOn = false;
  isIntrShowing = false;
}

// Loads both kinds of full-screen ad in advance, because the show methods can only show one that
// is already loaded.
void AdController::Start() {
  if (controller.get() != this) return;
  loadAdmobInterstitial();
  RequestRewardBasedVideo();
}

void AdController::Update() {
  if (controller.get() != this) return;
  // Ticking comes before draining, so the handlers of events raised during the tick run in the
  // same frame.
  ads::Provider().Tick();
  queue_->Drain();
}

void AdController::OnDestroy() {
  if (controller.get() != this) return;
  // Clearing the static reference lets the Awake of a later controller take its place.
  controller.reset();
  for (auto* b : {bannerViewAdmob.get(), topBanner.get()})
    if (b) b->Destroy();
  if (interstitialAdMob) interstitialAdMob->Destroy();
  // The video object comes from Instance() and is not owned here, so it is reset rather than
  // destroyed, and only if this controller attached its handlers.
  if (rewardBasedVideo && rewardBasedEventHandlersSet) rewardBasedVideo->Reset();
}

// Only the return to the app matters; going to the background is ignored. Without the guard,
// coming back from an interstitial would open the next one.
void AdController::OnApplicationPause(bool paused) {
  if (paused || controller.get() != this) return;
  if (isIntrShowing || isRewardAd || onShareTouch || videoShown_) {
    // The pause came from our own interstitial, video, reward offer or share
    // sheet. (A video counts even when its reward already closed the offer.)
    Debug::Log("GameResumed in if returns");
    // The flags stay up for another 3 seconds, so a second return within that time is guarded as
    // well.
    Invoke("ResetBool", RESET_DELAY);
  } else {
    ShowAdmobInterstitial();
  }
}

// Maps an operation name to its method. "ResetBool" and "loadAdmobInterstitial" are also the names
// this class gives to Invoke, so a renamed entry has to change in both places. An unknown name
// returns false.
bool AdController::OnMessage(std::string_view op) {
  if (op == "ResetBool")
    ResetBool();
  else if (op == "loadAdmobInterstitial")
    loadAdmobInterstitial();
  else if (op == "ShowAdmobBanner")
    ShowAdmobBanner();
  else if (op == "HideAdmobBanner")
    HideAdmobBanner();
  else if (op == "LoadAdmodTopBanner")
    LoadAdmodTopBanner();
  else if (op == "HideTopBanner")
    HideTopBanner();
  else if (op == "ShowAdmobInterstitial")
    ShowAdmobInterstitial();
  else
    return false;
  return true;
}

// Turns a member function into a callback for the ad layer. The weak queue pointer makes a
// callback that arrives after the controller is gone do nothing, and the Ref covers work already
// queued when the component disappears.
template <class... Args>
std::function<void(Args...)> AdController::OnMain(void (AdController::*handler)(Args...)) {
  // Made on the main thread; the returned handler may run on any thread and
  // only posts. The controller is looked up again when the work runs.
  std::weak_ptr<shell::MainThreadQueue> queue = queue_;
  // The Ref sits behind a shared pointer, so copying the callback on another thread touches only
  // the pointer's atomic count and not the Ref itself.
  auto self = std::make_shared<const engine::Ref<AdController>>(this);
  return [queue, self, handler](Args... args) {
    auto q = queue.lock();
    if (!q) return;
    // The arguments are copied into the queued work, because the caller's values may be gone when
    // it runs; being mutable, the work can then move them into the handler.
    q->Post([self, handler, args...]() mutable {
      if (AdController* c = self->get()) (c->*handler)(std::move(args)...);
    });
  };
}

// ---------------------------------------------------------------- banners

void AdController::ShowAdmobBanner() {
  try {
    // The flag rises only when the opening event is handled, not when the load starts. A call in
    // between goes on and replaces the banner.
    if (isBottomBannerShowing) {
      Debug::Log("Bottom is Already Showing Return");
      return;
    }
    LoadAdmodBanner();
  } catch (const std::exception&) {
    // an ad that cannot show is no reason to stop the game
  }
}

void AdController::LoadAdmodBanner() {
  try {
    // A new banner replaces the old one instead of stacking on it.
    if (bannerViewAdmob) bannerViewAdmob->Destroy();
    bannerViewAdmob = std::make_shared<ads::BannerView>(androidBanner, ads::AdSize::SmartBanner(),
                                                        ads::AdPosition::Bottom);
    // Handlers go on before LoadAd, so an event raised during the load itself is not missed.
    AttachBottomBannerHandlers(*bannerViewAdmob);
    bannerViewAdmob->LoadAd(ads::AdRequest::Builder().Build());
  } catch (const std::exception&) {
  }
}

void AdController::HideAdmobBanner() {
  if (!bannerViewAdmob) return;
  Debug::Log("Hide Banner");
  // The member and the flag are cleared before Destroy, so the state is already consistent if
  // Destroy throws, and the next show builds a new banner.
  auto b = std::move(bannerViewAdmob);
  bannerViewAdmob.reset();
  isBottomBannerShowing = false;
  try {
    b->Destroy();
  } catch (const std::exception&) {
  }
}

// Works like the bottom banner, with its own object and flag, so both can be up together. They
// share one ad unit.
void AdController::LoadAdmodTopBanner() {
  try {
    if (isTopBannerShowing) {
      Debug::Log("Top Banner is Already Showing Return");
      return;
    }
    if (topBanner) topBanner->Destroy();
    topBanner = std::make_shared<ads::BannerView>(androidBanner, ads::AdSize::SmartBanner(),
                                                  ads::AdPosition::Top);
    AttachTopBannerHandlers(*topBanner);
    topBanner->LoadAd(ads::AdRequest::Builder().Build());
  } catch (const std::exception&) {
  }
}

void AdController::HideTopBanner() {
  if (!topBanner) return;
  auto b = std::move(topBanner);
  topBanner.reset();
  isTopBannerShowing = false;
  try {
    b->Destroy();
  } catch (const std::exception&) {
  }
}

// ----------------------------------------------------------- interstitial

void AdController::loadAdmobInterstitial() {
  try {
    if (interstitialAdMob) interstitialAdMob->Destroy();
    interstitialAdMob = std::make_shared<ads::InterstitialAd>(androidInterstitial);
    AttachInterstitialHandlers(*interstitialAdMob);
    interstitialAdMob->LoadAd(ads::AdRequest::Builder().Build());
  } catch (const std::exception&) {
  }
}

void AdController::ShowAdmobInterstitial() {
  try {
    if (interstitialAdMob && interstitialAdMob->IsLoaded()) {
      // Raised before Show, so the pause and return caused by the ad already find the guard set.
      isIntrShowing = true;
      interstitialAdMob->Show();
    } else {
      Debug::Log("Interstitial Ad is not loaded/failed to load so directly call event ");
      // Nothing is shown this time; the load serves a later call.
      loadAdmobInterstitial();
    }
  } catch (const std::exception&) {
  }
}

// --------------------------------------------------------- rewarded video

void AdController::RequestRewardBasedVideo() {
  rewardBasedVideo = &ads::RewardBasedVideoAd::Instance();
  buildRewardVideo();
  // The video object is shared and keeps its handlers. Attaching them twice would pay each reward
  // twice, so the flag allows it once.
  if (!rewardBasedEventHandlersSet) {
    AttachRewardedHandlers(*rewardBasedVideo);
    rewardBasedEventHandlersSet = true;
  }
}

void AdController::buildRewardVideo() {
  if (!rewardBasedVideo) rewardBasedVideo = &ads::RewardBasedVideoAd::Instance();
  Debug::Log("Adunit rbuildRewardVideoewo - " + androidRewardVideoAd);
  try {
    rewardBasedVideo->LoadAd(ads::AdRequest::Builder().Build(), androidRewardVideoAd);
  } catch (const std::exception&) {
  }
}

void AdController::showRewardVideo(int bNumber) {
  // Remembered because the reward event does not carry the offer. For example, showRewardVideo(2)
  // stores 2, and the later reward handler passes that 2 to CheckReward and on to each subscriber.
  currentBooster = bNumber;
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
    Debug::Log("Admob - showRewardVideo");
    isRewardAd = true;
    // Unlike isRewardAd, which other code can change, this private flag is lowered only by
    // ResetBool.
    videoShown_ = true;
    try {
      rewardBasedVideo->Show();
    } catch (const std::exception&) {
    }
  } else {
    Debug::Log("Admob - not loaded video");
    // The request is not kept waiting for the load; the player has to ask again once a video is
    // ready.
    buildRewardVideo();
  }
}

void AdController::CheckReward(int number) {
  Debug::Log("Admob - Give Reward ");
  // With no subscriber the reward is only logged and is not stored for later. If the last one
  // leaves after this check, Raise walks an empty list.
  if (onVideoCompleted.HasSubscribers()) {
    Debug::Log("call Event for extra time ");
    onVideoCompleted.Raise(number);
  }
}

// Lowers all four guards together, so the next return to the app may show an interstitial again.
void AdController::ResetBool() {
  videoShown_ = false;
  isIntrShowing = false;
  isRewardAd = false;
  onShareTouch = false;
}

// --------------------------------------------------------------- handlers

void AdController::AttachBottomBannerHandlers(ads::BannerView& b) {
  b.OnAdLoaded += OnMain(&AdController::HandleAdLoaded);
  b.OnAdFailedToLoad += OnMain(&AdController::HandleFailedToReceiveAd);
  b.OnAdOpening += OnMain(&AdController::HandleAdOpened);
  b.OnAdClosed += OnMain(&AdController::HandleAdClosed);
  b.OnAdLeavingApplication += OnMain(&AdController::HandleAdLeftApplication);
}

void AdController::AttachTopBannerHandlers(ads::BannerView& b) {
  b.OnAdLoaded += OnMain(&AdController::HandleAdLoadedTop);
  b.OnAdFailedToLoad += OnMain(&AdController::HandleFailedToReceiveAdTop);
  b.OnAdOpening += OnMain(&AdController::HandleAdOpenedTop);
  b.OnAdClosed += OnMain(&AdController::HandleAdClosedTop);
  b.OnAdLeavingApplication += OnMain(&AdController::HandleAdLeftApplicationTop);
}

void AdController::AttachInterstitialHandlers(ads::InterstitialAd& ad) {
  ad.OnAdLoaded += OnMain(&AdController::HandleInterstitialLoaded);
  ad.OnAdFailedToLoad += OnMain(&AdController::HandleInterstitialFailedToLoad);
  ad.OnAdOpening += OnMain(&AdController::HandleInterstitialOpened);
  ad.OnAdClosed += OnMain(&AdController::HandleInterstitialClosed);
  ad.OnAdLeavingApplication += OnMain(&AdController::HandleInterstitialLeftApplication);
}

void AdController::AttachRewardedHandlers(ads::RewardBasedVideoAd& v) {
  v.OnAdLoaded += OnMain(&AdController::HandleRewardBasedVideoLoaded);
  v.OnAdFailedToLoad += OnMain(&AdController::HandleRewardBasedVideoFailedToLoad);
  v.OnAdOpening += OnMain(&AdController::HandleRewardBasedVideoOpened);
  v.OnAdStarted += OnMain(&AdController::HandleRewardBasedVideoStarted);
  v.OnAdRewarded += OnMain(&AdController::HandleRewardBasedVideoRewarded);
  v.OnAdClosed += OnMain(&AdController::HandleRewardBasedVideoClosed);
  v.OnAdLeavingApplication += OnMain(&AdController::HandleRewardBasedVideoLeftApplication);
}

void AdController::HandleAdLoaded() {
  Debug::Log("Admob - HandleAdLoaded event received.");
}
// A failed load leaves the flag down, so the next ShowAdmobBanner tries again.
void AdController::HandleFailedToReceiveAd(std::string message) {
  Debug::Log("Admob - HandleFailedToReceiveAd event received with message: " + message);
  isBottomBannerShowing = false;
}
void AdController::HandleAdOpened() {
  Debug::Log("Admob - HandleAdOpened event received");
  isBottomBannerShowing = true;
}
void AdController::HandleAdClosed() {
  Debug::Log("Admob - HandleAdClosed event received");
  isBottomBannerShowing = false;
}
// Leaving the app through the banner counts as no longer showing, so the next show request builds
// a new banner.
void AdController::HandleAdLeftApplication() {
  Debug::Log("Admob - HandleAdLeftApplication event received");
  isBottomBannerShowing = false;
}

void AdController::HandleAdLoadedTop() {
  Debug::Log("Admob - HandleAdLoadedTop event received.");
}
void AdController::HandleFailedToReceiveAdTop(std::string message) {
  Debug::Log("Admob - HandleFailedToReceiveAdTop event received with message: " + message);
  isTopBannerShowing = false;
}
void AdController::HandleAdOpenedTop() {
  Debug::Log("Admob - HandleAdOpenedTop event received");
  isTopBannerShowing = true;
}
void AdController::HandleAdClosedTop() {
  Debug::Log("Admob - HandleAdClosedTop event received");
  isTopBannerShowing = false;
}
void AdController::HandleAdLeftApplicationTop() {
  Debug::Log("Admob - HandleAdLeftApplicationTop event received");
  isTopBannerShowing = false;
}

void AdController::HandleInterstitialLoaded() {
  Debug::Log("Admob - HandleInterstitialLoaded event received.");
}
// A failed load is not retried here; the next ShowAdmobInterstitial finds nothing loaded and asks
// again.
void AdController::HandleInterstitialFailedToLoad(std::string message) {
  Debug::Log("Admob - HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdController::HandleInterstitialOpened() {
  Debug::Log("Admob - HandleInterstitialOpened event received");
}
void AdController::HandleInterstitialClosed() {
  Debug::Log("Admob - HandleInterstitialClosed event received");
  // isIntrShowing is left up here, since the return to the app may still be on its way; ResetBool
  // lowers it.
  Invoke("loadAdmobInterstitial", RELOAD_DELAY);
}
void AdController::HandleInterstitialLeftApplication() {
  Debug::Log("Admob - HandleInterstitialLeftApplication event received");
}

void AdController::HandleRewardBasedVideoLoaded() {
  Debug::Log("HandleRewardBasedVideoLoaded event received");
}
void AdController::HandleRewardBasedVideoFailedToLoad(std::string message) {
  Debug::Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void AdController::HandleRewardBasedVideoOpened() {
  Debug::Log("HandleRewardBasedVideoOpened event received");
}
void AdController::HandleRewardBasedVideoStarted() {
  Debug::Log("HandleRewardBasedVideoStarted event received");
}
void AdController::HandleRewardBasedVideoRewarded(ads::Reward reward) {
  // The amount in its shortest decimal text: 1 reads "1", 2.5 reads "2.5".
  char buf[32];
  // The shortest text of a double takes at most 24 characters, so 32 are enough. to_chars writes
  // no terminating zero, so the string is built from the end pointer.
  auto r = std::to_chars(buf, buf + sizeof buf, reward.Amount);
  std::string amount(buf, r.ptr);
  Debug::Log("HandleRewardBasedVideoRewarded event received for " + amount + " " + reward.Type);
  // The offer number decides what is granted; the amount and type from the ad layer are only
  // logged.
  CheckReward(currentBooster);
}
void AdController::HandleRewardBasedVideoClosed() {
  Debug::Log("HandleRewardBasedVideoClosed event received");
  // Raised again at the close, so a return to the app handled after this event is still guarded.
  isRewardAd = true;
  // A shown video is used up, so the next one starts loading at once.
  buildRewardVideo();
}
void AdController::HandleRewardBasedVideoLeftApplication() {
  Debug::Log("HandleRewardBasedVideoLeftApplication event received");
}
