#pragma once
// The scene operations' way to the ad controller. Every call is safe while no
// ad controller exists (a run started straight into a scene, a test): it then
// does nothing and On() reads false. The ad controller fills these in when it
// is created and clears them when it goes.
#include <functional>

struct AdLink {
  std::function<bool()> exists;   // an ad controller lives
  std::function<bool()> admobOn;  // its admobOn switch
  std::function<void()> hideTopBanner, showInterstitial, hideBanner, loadTopBanner;

  static AdLink& Get() {
    static AdLink link;
    return link;
  }
  static bool Exists() { return Get().exists && Get().exists(); }
  static bool On() { return Exists() && Get().admobOn && Get().admobOn(); }
  static void HideTopBanner() { Call(Get().hideTopBanner); }
  static void ShowAdmobInterstitial() { Call(Get().showInterstitial); }
  static void HideAdmobBanner() { Call(Get().hideBanner); }
  static void LoadAdmodTopBanner() { Call(Get().loadTopBanner); }
  static void Clear() { Get() = AdLink{}; }

 private:
  static void Call(const std::function<void()>& f) {
    if (Exists() && f) f();
  }
};
