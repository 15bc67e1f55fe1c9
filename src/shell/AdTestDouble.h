#pragma once
// A scriptable ad provider for tests: it records what the game asks for and
// raises nothing by itself. A test fires any event of any ad it was given,
// from the main thread or any other, and can make the next call throw as a
// failing SDK would.
#include <memory>
#include <string>
#include <vector>

#include "shell/AdSdk.h"

namespace ads {

class ScriptedAdProvider : public AdProvider {
 public:
  // Every call, in order: "LoadBanner Bottom", "ShowInterstitial", …
  std::vector<std::string> calls;
  std::vector<std::shared_ptr<BannerView>> banners;  // every banner asked to load
  std::vector<std::shared_ptr<InterstitialAd>> interstitials;
  RewardBasedVideoAd* video = nullptr;  // the service, once a video was asked for
  bool throwNext = false;               // the next call throws an AdError
  bool isEnabled = true;

  std::shared_ptr<BannerView> lastBanner() const {
    return banners.empty() ? nullptr : banners.back();
  }
  std::shared_ptr<InterstitialAd> lastInterstitial() const {
    return interstitials.empty() ? nullptr : interstitials.back();
  }

  void LoadBanner(const std::shared_ptr<BannerView>& b) override {
    Note(std::string("LoadBanner ") + (b->position() == AdPosition::Top ? "Top" : "Bottom"));
    banners.push_back(b);
  }
  void SetBannerVisible(const std::shared_ptr<BannerView>&, bool visible) override {
    Note(visible ? "ShowBanner" : "HideBanner");
  }
  void DestroyBanner(const std::shared_ptr<BannerView>& b) override {
    Note(std::string("DestroyBanner ") + (b->position() == AdPosition::Top ? "Top" : "Bottom"));
  }
  void LoadInterstitial(const std::shared_ptr<InterstitialAd>& ad) override {
    Note("LoadInterstitial");
    interstitials.push_back(ad);
  }
  void ShowInterstitial(const std::shared_ptr<InterstitialAd>&) override {
    Note("ShowInterstitial");
  }
  void DestroyInterstitial(const std::shared_ptr<InterstitialAd>&) override {
    Note("DestroyInterstitial");
  }
  void LoadRewardedVideo(RewardBasedVideoAd& v) override {
    video = &v;
    Note("LoadRewardedVideo " + v.adUnitId());
  }
  void ShowRewardedVideo(RewardBasedVideoAd& v) override { Note("ShowRewardedVideo"); }
  bool enabled() const override { return isEnabled; }

  int count(const std::string& call) const {
    int n = 0;
    for (auto& c : calls) n += c == call;
    return n;
  }

 private:
  void Note(std::string call) {
    calls.push_back(std::move(call));
    if (throwNext) {
      throwNext = false;
      throw AdError("scripted failure");
    }
  }
};

}  // namespace ads
