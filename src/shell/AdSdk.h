#pragma once
// Our small advertising layer: banner views at the top or bottom edge,
// interstitials and the one rewarded-video service, each with load,
// is-loaded, show and destroy, and events for loaded, failed (with a
// message), opened, started, closed, left the application and rewarded.
//
// The ad objects only keep their state and raise their events; an AdProvider
// serves them: the desktop house ads, a provider whose loads all fail, none
// at all, or a scripted double in tests. Events may be raised on any thread
// (as a real network SDK does); whoever handles them hands them to the main
// thread first (see MainThreadQueue).
// LATER: an AdProvider over an ad network's SDK for the Android build.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace ads {

// An error the SDK raises while loading or showing.
struct AdError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A plain request with no options.
struct AdRequest {
  struct Builder {
    AdRequest Build() const { return {}; }
  };
};

enum class AdPosition { Top, Bottom };
struct AdSize {
  static AdSize SmartBanner() { return {true}; }
  bool smart = true;
};

// What a rewarded video grants.
struct Reward {
  std::string Type;
  double Amount = 0;
};

// A list of handlers, safe to add to and raise from any thread; handlers run
// on the raising thread.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  void operator+=(Handler h) {
    std::lock_guard lock(m_);
    handlers_.push_back(std::move(h));
  }
  void Clear() {
    std::lock_guard lock(m_);
    handlers_.clear();
  }
  size_t count() const {
    std::lock_guard lock(m_);
    return handlers_.size();
  }
  void Raise(Args... args) const {
    std::vector<Handler> copy;
    {
      std::lock_guard lock(m_);
      copy = handlers_;
    }
    for (auto& h : copy) h(args...);
  }

 private:
  mutable std::mutex m_;
  std::vector<Handler> handlers_;
};

// Events every ad kind shares.
struct AdEvents {
  AdEvent<> OnAdLoaded;
  AdEvent<std::string> OnAdFailedToLoad;  // the message
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;
};

class BannerView : public AdEvents, public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position)
      : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  const std::string& adUnitId() const { return adUnitId_; }
  AdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }
  bool visible() const { return visible_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }

  // Raised by providers (any thread): these set the state, then raise the event.
  void RaiseLoaded();
  void RaiseFailed(const std::string& message);

 private:
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  std::atomic<bool> loaded_{false}, visible_{true}, destroyed_{false};
};

class InterstitialAd : public AdEvents, public std::enable_shared_from_this<InterstitialAd> {
 public:
  explicit InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_ && !destroyed_; }
  void Show();
  void Destroy();
  const std::string& adUnitId() const { return adUnitId_; }
  bool destroyed() const { return destroyed_; }

  void RaiseLoaded();
  void RaiseFailed(const std::string& message);
  void RaiseOpened();  // a shown ad is used up
  void RaiseClosed();

 private:
  std::string adUnitId_;
  std::atomic<bool> loaded_{false}, destroyed_{false};
};

// The SDK's single rewarded-video service.
class RewardBasedVideoAd {
 public:
  static RewardBasedVideoAd& Instance();

  AdEvent<> OnAdLoaded;
  AdEvent<std::string> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdStarted;
  AdEvent<Reward> OnAdRewarded;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const { return loaded_; }
  void Show();
  const std::string& adUnitId() const { return adUnitId_; }

  void RaiseLoaded();
  void RaiseFailed(const std::string& message);
  void RaiseOpened();  // a shown video is used up
  void RaiseStarted() { OnAdStarted.Raise(); }
  void RaiseRewarded(const Reward& r) { OnAdRewarded.Raise(r); }
  void RaiseClosed() { OnAdClosed.Raise(); }
  void RaiseLeftApplication() { OnAdLeavingApplication.Raise(); }

  // Forgets every handler and the loaded video (a new provider, a new test).
  void Reset();

 private:
  std::atomic<bool> loaded_{false};
  std::string adUnitId_;
};

// Work a provider finishes on a later frame than the one that asked for it.
class NextFrameWork {
 public:
  void Add(std::function<void()> fn);
  // Runs what was asked for before this frame (what it adds waits again).
  void RunDue();

 private:
  struct Item {
    int64_t frame;
    std::function<void()> fn;
  };
  std::vector<Item> items_;
};

// What serves the ads. Every call comes from the main thread; a provider may
// raise the ads' events on any thread, now or later.
class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual void LoadBanner(const std::shared_ptr<BannerView>& banner) = 0;
  virtual void SetBannerVisible(const std::shared_ptr<BannerView>& banner, bool visible) {}
  virtual void DestroyBanner(const std::shared_ptr<BannerView>& banner) {}
  virtual void LoadInterstitial(const std::shared_ptr<InterstitialAd>& ad) = 0;
  virtual void ShowInterstitial(const std::shared_ptr<InterstitialAd>& ad) = 0;
  virtual void DestroyInterstitial(const std::shared_ptr<InterstitialAd>& ad) {}
  virtual void LoadRewardedVideo(RewardBasedVideoAd& video) = 0;
  virtual void ShowRewardedVideo(RewardBasedVideoAd& video) = 0;
  // Once a frame, on the main thread (the house ads finish their loads here).
  virtual void Tick() {}
  // A full-window ad of the provider's own (an interstitial or rewarded card)
  // is up, and the back key closes it as the player's close would. A network
  // SDK's ads take the back key themselves: none of these is ever up.
  virtual bool FullScreenAdShown() const { return false; }
  virtual void CloseFullScreenAd() {}
  // False for a build without ads (`--ads off`).
  virtual bool enabled() const { return true; }
};

// The provider in use (by default one that never fills: nothing shows).
AdProvider& Provider();
// Replaces the provider (and resets the rewarded-video service).
void SetProvider(std::unique_ptr<AdProvider> p);
// "house", "fail" or "off"; none for another name.
std::unique_ptr<AdProvider> MakeProvider(const std::string& name);

// A provider that never fills and never shows.
class SilentProvider : public AdProvider {
 public:
  void LoadBanner(const std::shared_ptr<BannerView>&) override {}
  void LoadInterstitial(const std::shared_ptr<InterstitialAd>&) override {}
  void ShowInterstitial(const std::shared_ptr<InterstitialAd>&) override {}
  void LoadRewardedVideo(RewardBasedVideoAd&) override {}
  void ShowRewardedVideo(RewardBasedVideoAd&) override {}
};

// `--ads off`: nothing at all, and the game knows ads are off.
class OffProvider : public SilentProvider {
 public:
  bool enabled() const override { return false; }
};

// `--ads fail`: every load fails with "No fill" on the next frame.
class FailProvider : public AdProvider {
 public:
  void LoadBanner(const std::shared_ptr<BannerView>& b) override;
  void LoadInterstitial(const std::shared_ptr<InterstitialAd>& ad) override;
  void ShowInterstitial(const std::shared_ptr<InterstitialAd>&) override {}
  void LoadRewardedVideo(RewardBasedVideoAd& video) override;
  void ShowRewardedVideo(RewardBasedVideoAd&) override {}
  void Tick() override;

 private:
  NextFrameWork pending_;
};

}  // namespace ads
