#pragma once
// The desktop ad provider: our own house ads. A banner is a 50-unit strip
// along the top or bottom edge with one of the game's messages; an
// interstitial is a full-window card with a close button; a rewarded video is
// a card counting down "Reward in 5" to "Reward in 1" before it grants its
// reward. Loads finish on the next frame. While a card is up the world is
// paused as if the app were in the background, and it is told so
// (OnApplicationPause true, then false when the card closes).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "shell/AdSdk.h"
#include "shell/ModalPause.h"

namespace engine {
class GameObject;
class World;
class Text;
class Image;
}  // namespace engine

namespace ads {

class HouseAdProvider : public AdProvider {
 public:
  // The banner's height and the rewarded card's countdown, in seconds.
  static constexpr float BANNER_HEIGHT = 50;
  static constexpr int REWARD_SECONDS = 5;
  // Sorting order of the ads' canvases: above every screen of the game.
  static constexpr int BANNER_ORDER = 90, CARD_ORDER = 100;
  // Fills at most one interstitial in this many seconds, as an ad network's
  // frequency cap does: a request sooner after the last shown one answers
  // "No fill". Seconds of the game running (the world's unscaled time).
  static constexpr double INTERSTITIAL_CAP_SECONDS = 60;
  double interstitialCap = INTERSTITIAL_CAP_SECONDS;  // 0: no cap (tests of other things)

  // What the house ads advertise: this game's store page, which their call to
  // action ("PLAY", "Play now") opens.
  static std::string AdUrl();
  // A tap on the call to action, as a real ad reports one: the player leaves
  // the app for the ad's page (opened through the shell; then the ad closes).
  static void LeaveForAd(AdEvents& ad);

  // The house messages, shown in turn.
  static const std::vector<std::string>& Messages();

  void LoadBanner(const std::shared_ptr<BannerView>& banner) override;
  void SetBannerVisible(const std::shared_ptr<BannerView>& banner, bool visible) override;
  void DestroyBanner(const std::shared_ptr<BannerView>& banner) override;
  void LoadInterstitial(const std::shared_ptr<InterstitialAd>& ad) override;
  void ShowInterstitial(const std::shared_ptr<InterstitialAd>& ad) override;
  void LoadRewardedVideo(RewardBasedVideoAd& video) override;
  void ShowRewardedVideo(RewardBasedVideoAd& video) override;
  void Tick() override;
  bool FullScreenAdShown() const override { return card() != nullptr; }
  void CloseFullScreenAd() override;

  // The card on screen, if any (tests, input scripts).
  engine::GameObject* card() const;

 private:
  struct ShownBanner {
    std::weak_ptr<BannerView> ad;
    engine::Ref<engine::GameObject> obj;
  };
  engine::GameObject* MakeBanner(const std::shared_ptr<BannerView>& banner);
  ShownBanner* Find(const BannerView* b);
  const std::string& NextMessage();
  // Keeps a switched-off copy of the banner and of both cards in the current
  // scene, so that the scene prepares their pictures when it loads and an ad
  // that shows later makes no texture in the middle of play.
  void KeepLooksKnown();

  NextFrameWork pending_;
  std::vector<ShownBanner> banners_;
  engine::Ref<engine::GameObject> card_;
  size_t message_ = 0;
  // When the last interstitial showed, in the world's unscaled time (of that world).
  double lastInterstitial_ = -1;
  const engine::World* interstitialWorld_ = nullptr;
  std::vector<engine::Ref<engine::GameObject>> looks_;
  const engine::World* looksWorld_ = nullptr;
};

// The card of an interstitial or a rewarded video: pauses the world while it
// is up, counts down a video's reward in real seconds, raises the events.
class HouseAdCard : public engine::ComponentOf<HouseAdCard> {
 public:
  std::function<void()> onReward;  // the countdown ran out
  std::function<void()> onClosed;  // the card went, by the player or by itself
  float countdown = 0;             // seconds to the reward; 0: nothing to wait for
  float closeAfterReward = 1.2f;   // the reward note stays this long
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> progress;  // fills as the countdown runs
  engine::Ref<engine::GameObject> closeButton;

  // Shows the card: pauses the world and tells the components.
  void Open();
  void Close();

  void Update() override;
  void OnDestroy() override;

 private:
  shell::ModalPause pause_;
  bool rewarded_ = false;
  float afterReward_ = 0;
  int shownSecond_ = -1;
  float total_ = 1;
};

}  // namespace ads
