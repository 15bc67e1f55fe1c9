/*
 * Passes what the game asks of an ad object on to the one installed provider, and turns the
 * provider's answers back into state and events. A request goes through the ad object to
 * Provider(); the answer returns through a Raise method, which changes its flag before running the
 * handlers, so a handler reads the new state. Banners and interstitials that were destroyed drop
 * further loads and late loaded or failed answers. The failing provider answers from a queue
 * stamped with frame numbers, so its failures arrive only when Tick() runs on a later frame.
 */
#include "shell/AdSdk.h"

#include "engine/World.h"
#include "shell/HouseAds.h"

namespace ads {
namespace {
// The holder is built on first use and never left null, because SetProvider puts a silent provider
// in place of none. That is why Provider() may dereference it unchecked.
std::unique_ptr<AdProvider>& Current() {
  static std::unique_ptr<AdProvider> p = std::make_unique<SilentProvider>();
  return p;
}
}  // namespace

AdProvider& Provider() {
  return *Current();
}

void SetProvider(std::unique_ptr<AdProvider> p) {
  // The rewarded-video service outlives its providers, so the old one's handlers and loaded flag
  // are cleared before the swap.
  RewardBasedVideoAd::Instance().Reset();
  // An unknown name ends here too: MakeProvider gives null for it, and null installs the silent
  // provider.
  Current() = p ? std::move(p) : std::make_unique<SilentProvider>();
}

std::unique_ptr<AdProvider> MakeProvider(const std::string& name) {
  if (name == "house") return std::make_unique<HouseAdProvider>();
  if (name == "fail") return std::make_unique<FailProvider>();
  if (name == "off") return std::make_unique<OffProvider>();
  return nullptr;
}

// ------------------------------------------------------------------ banner

void BannerView::LoadAd(const AdRequest&) {
  if (destroyed_) return;
  // shared_from_this() throws unless a shared_ptr already owns the view, so create banners and
  // interstitials with make_shared.
  Provider().LoadBanner(shared_from_this());
}
void BannerView::Show() {
  if (destroyed_) return;
  visible_ = true;
  Provider().SetBannerVisible(shared_from_this(), true);
}
void BannerView::Hide() {
  if (destroyed_) return;
  visible_ = false;
  Provider().SetBannerVisible(shared_from_this(), false);
}
void BannerView::Destroy() {
  // exchange() returns the old value, so only the first call reaches the provider, even when two
  // threads race.
  if (destroyed_.exchange(true)) return;
  Provider().DestroyBanner(shared_from_this());
}
void BannerView::RaiseLoaded() {
  if (destroyed_) return;
  loaded_ = true;
  OnAdLoaded.Raise();
}
void BannerView::RaiseFailed(const std::string& message) {
  if (destroyed_) return;
  OnAdFailedToLoad.Raise(message);
}

// ------------------------------------------------------------ interstitial

void InterstitialAd::LoadAd(const AdRequest&) {
  if (destroyed_) return;
  Provider().LoadInterstitial(shared_from_this());
}
void InterstitialAd::Show() {
  if (!IsLoaded()) return;
  Provider().ShowInterstitial(shared_from_this());
}
void InterstitialAd::Destroy() {
  if (destroyed_.exchange(true)) return;
  Provider().DestroyInterstitial(shared_from_this());
}
void InterstitialAd::RaiseLoaded() {
  if (destroyed_) return;
  loaded_ = true;
  OnAdLoaded.Raise();
}
void InterstitialAd::RaiseFailed(const std::string& message) {
  if (destroyed_) return;
  OnAdFailedToLoad.Raise(message);
}
void InterstitialAd::RaiseOpened() {
  // Cleared before the event, so a handler that loads the next ad sees IsLoaded() false until that
  // one arrives.
  loaded_ = false;
  OnAdOpening.Raise();
}
void InterstitialAd::RaiseClosed() {
  OnAdClosed.Raise();
}

// ---------------------------------------------------------- rewarded video

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
  static RewardBasedVideoAd instance;
  return instance;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
  // Stored before the provider is called, since a provider reads the id back from the service.
  adUnitId_ = adUnitId;
  Provider().LoadRewardedVideo(*this);
}
void RewardBasedVideoAd::Show() {
  if (!loaded_) return;
  Provider().ShowRewardedVideo(*this);
}
void RewardBasedVideoAd::RaiseLoaded() {
  loaded_ = true;
  OnAdLoaded.Raise();
}
void RewardBasedVideoAd::RaiseFailed(const std::string& message) {
  OnAdFailedToLoad.Raise(message);
}
void RewardBasedVideoAd::RaiseOpened() {
  loaded_ = false;
  OnAdOpening.Raise();
}
void RewardBasedVideoAd::Reset() {
  loaded_ = false;
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdStarted.Clear();
  OnAdRewarded.Clear();
  OnAdClosed.Clear();
  OnAdLeavingApplication.Clear();
}

// ---------------------------------------------------------------- no fill

void FailProvider::LoadBanner(const std::shared_ptr<BannerView>& b) {
  // The queue holds a weak pointer, so a waiting failure doesn't keep a dropped ad alive.
  std::weak_ptr<BannerView> w = b;
  pending_.Add([w] {
    if (auto p = w.lock()) p->RaiseFailed("No fill");
  });
}
void FailProvider::LoadInterstitial(const std::shared_ptr<InterstitialAd>& ad) {
  std::weak_ptr<InterstitialAd> w = ad;
  pending_.Add([w] {
    if (auto p = w.lock()) p->RaiseFailed("No fill");
  });
}
void FailProvider::LoadRewardedVideo(RewardBasedVideoAd& video) {
  pending_.Add([&video] { video.RaiseFailed("No fill"); });
}
void FailProvider::Tick() {
  pending_.RunDue();
}

// ------------------------------------------------------------ next frame

namespace {
int64_t FrameNow() {
  engine::World* w = engine::World::current();
  // With no world the frame reads 0, and since 0 < 0 is false, work added then waits until a world
  // has counted past frame 0.
  return w ? w->frameCount : 0;
}
}  // namespace

void NextFrameWork::Add(std::function<void()> fn) {
  items_.push_back({FrameNow(), std::move(fn)});
}

void NextFrameWork::RunDue() {
  const int64_t now = FrameNow();
  std::vector<Item> due, later;
  // Work added in frame 7 is kept by a RunDue in frame 7 and runs in frame 8.
  for (auto& i : items_) (i.frame < now ? due : later).push_back(std::move(i));
  // Put back before the callbacks run, so one that calls Add() extends the new list and not the
  // one being walked.
  items_ = std::move(later);
  for (auto& i : due) i.fn();
}

}  // namespace ads
