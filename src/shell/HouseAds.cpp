/*
 * Builds and runs the game's own banners, interstitials and rewarded videos in the current world.
 * Load calls queue work in pending_; Tick runs it, and the queued work raises the loaded or failed
 * event. A banner gets its strip at that point, while a full-screen card is built when it is
 * shown. card_ admits one such card at a time, and the three kinds of ad take their text from one
 * message counter. HouseAdCard holds the pause, counts a video down and reports back through the
 * callbacks the provider sets on it.
 */
#include "shell/HouseAds.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "shell/OutsideLink.h"
#include "shell/ShellSettings.h"
#include "shell/UiKit.h"

namespace ads {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;
using A = engine::RectTransform::Anchor;
using namespace ui;

const Color kGold{1, 0.86f, 0.45f, 1};
const Color kSoft{0.9f, 0.88f, 1, 1};

// A picture (an SVG of the game's art) centred at `pos` in `parent`.
void Picture(World& w, GameObject* parent, const std::string& path, Vec2 pos, float size) {
  auto* o = UIObject(w, "Picture", parent, A::Center, pos, {size, size});
  auto* img = o->AddComponent<engine::Image>();
  img->sprite = engine::Sprite::Get(path);
  img->preserveAspect = true;
  img->raycastTarget = false;
}

GameObject* CardCanvas(World& w, const std::string& name) {
  auto* root = w.CreateObject(name);
  root->AddComponent<engine::Canvas>()->sortingOrder = HouseAdProvider::CARD_ORDER;
  // The dimmed window takes every touch while the card is up.
  auto* dim = UIObject(w, "Dim", root, A::StretchAll, {0, 0}, {0, 0});
  Panel(dim, {0.02f, 0.01f, 0.06f, 0.82f}, 0);
  return root;
}

// The card itself: a rounded plate with a gold rim, a "sponsored" tag, three
// jewels and the message.
GameObject* CardBody(World& w, GameObject* root, const std::string& tag, const std::string& title,
                     const std::string& line) {
  auto* card = UIObject(w, "Card", root, A::Center, {0, 10}, {400, 560});
  Panel(card, {0.15f, 0.08f, 0.32f, 0.98f}, 30);
  auto* glow = UIObject(w, "Glow", card, A::StretchTop, {0, -10}, {-20, 196});
  Panel(glow, {0.36f, 0.2f, 0.62f, 0.55f}, 24)->raycastTarget = false;
  auto* rim = UIObject(w, "Rim", card, A::Top, {0, -6}, {180, 4});
  Panel(rim, kGold, 2)->raycastTarget = false;
  auto* tagObj = UIObject(w, "Tag", card, A::TopLeft, {22, -22}, {130, 30});
  Panel(tagObj, {1, 1, 1, 0.14f}, 14)->raycastTarget = false;
  Label(w, tagObj, tag, 16, kSoft);
  Picture(w, card, "art/jewels/jewel2.svg", {-100, 140}, 84);
  Picture(w, card, "art/jewels/jewel_multi.svg", {0, 158}, 110);
  Picture(w, card, "art/jewels/jewel4.svg", {100, 140}, 84);
  auto* t = UIObject(w, "Title", card, A::Center, {0, 36}, {360, 70});
  auto* headline = Label(w, t, title, 40, kGold);
  headline->shadowColor = {0.05f, 0.01f, 0.12f, 0.8f};
  headline->wrap = false;  // a long headline shrinks to one line rather than crowd the art
  auto* l = UIObject(w, "Line", card, A::Center, {0, -28}, {380, 60});
  Label(w, l, line, 22, kSoft);
  return card;
}

}  // namespace

const std::vector<std::string>& HouseAdProvider::Messages() {
  static const std::vector<std::string> m = {"Try classic mode", "720 levels to beat",
                                             "Beat the bosses", "Three stars at 80000 points",
                                             "Bombs clear a 3x3 block"};
  return m;
}

// Banners, interstitials and videos share this counter. With five messages, counts 0 to 4 give
// each one in turn and count 5 wraps to 5 % 5 = 0, the first again.
const std::string& HouseAdProvider::NextMessage() {
  const auto& m = Messages();
  return m[message_++ % m.size()];
}

GameObject* HouseAdProvider::card() const {
  // a card closed this frame is gone already, though its object lasts to the frame's end
  return card_ && !card_->IsDestroyed() ? card_.get() : nullptr;
}

std::string HouseAdProvider::AdUrl() {
  return std::string(shell::settings::kStoreDetailsPrefix) + engine::Application::identifier();
}

void HouseAdProvider::LeaveForAd(AdEvents& ad) {
  ad.OnAdLeavingApplication.Raise();
  shell::OpenLink(AdUrl());
}

// Goes through HouseAdCard::Close, so the closed event and the end of the pause follow as they do
// for the player's own tap. A video closed before its countdown ends raises no reward.
void HouseAdProvider::CloseFullScreenAd() {
  if (GameObject* c = card())
    if (auto* body = c->GetComponent<HouseAdCard>()) body->Close();
}

// Matches by address. The result points into banners_, so it must not be kept across a push_back
// or the erase in Tick.
HouseAdProvider::ShownBanner* HouseAdProvider::Find(const BannerView* b) {
  for (auto& s : banners_)
    if (s.ad.lock().get() == b) return &s;
  return nullptr;
}

void HouseAdProvider::Tick() {
  KeepLooksKnown();
  pending_.RunDue();
  // Forget banners that are gone.
  std::erase_if(banners_, [](const ShownBanner& s) { return s.ad.expired() || !s.obj; });
}

void HouseAdProvider::LoadBanner(const std::shared_ptr<BannerView>& banner) {
  // The queue holds only a weak reference: a banner dropped or destroyed before its turn gets
  // neither a strip nor a loaded event.
  std::weak_ptr<BannerView> weak = banner;
  pending_.Add([this, weak] {
    auto b = weak.lock();
    if (!b || b->destroyed()) return;
    // A repeated load of a banner that is still listed keeps its strip and just raises the event
    // again.
    if (!Find(b.get())) banners_.push_back({b, MakeBanner(b)});
    b->RaiseLoaded();
  });
}

namespace {

// The banner's strip on a canvas of its own: the root and its strip.
std::pair<GameObject*, GameObject*> BannerTree(World& w, const std::string& name, bool top,
                                               const std::string& message) {
  auto* root = w.CreateObject(name);
  root->AddComponent<engine::Canvas>()->sortingOrder = HouseAdProvider::BANNER_ORDER;
  auto* strip = UIObject(w, "Strip", root, top ? A::StretchTop : A::StretchBottom, {0, 0},
                         {0, HouseAdProvider::BANNER_HEIGHT});
  Panel(strip, {0.1f, 0.05f, 0.22f, 0.97f}, 0);
  auto* edge = UIObject(w, "Edge", strip, top ? A::StretchBottom : A::StretchTop, {0, 0}, {0, 3});
  Panel(edge, kGold, 0)->raycastTarget = false;
  auto* icon = UIObject(w, "Icon", strip, A::Left, {12, 0}, {38, 38});
  auto* iconImg = icon->AddComponent<engine::Image>();
  iconImg->sprite = engine::Sprite::Get("art/jewels/jewel_multi.svg");
  iconImg->preserveAspect = true;
  iconImg->raycastTarget = false;
  auto* msg = UIObject(w, "Message", strip, A::StretchAll, {10, 0}, {-140, 0});
  Label(w, msg, message, 22, {1, 1, 1, 1});
  auto* play = UIObject(w, "AdBannerPlay", strip, A::Right, {-10, 0}, {80, 32});
  // Neither the PLAY plate nor the icon takes touches; a tap there falls to the strip, which
  // MakeBanner turns into the button.
  Panel(play, {0.2f, 0.62f, 0.38f, 1}, 16)->raycastTarget = false;
  Label(w, play, "PLAY", 18, {1, 1, 1, 1});
  return {root, strip};
}

// The interstitial's card: its canvas, "Play now" and the close button.
struct InterstitialParts {
  GameObject* root;
  engine::Button* cta;
  engine::Button* close;
};
InterstitialParts InterstitialTree(World& w, const std::string& name, const std::string& title) {
  auto* root = CardCanvas(w, name);
  auto* body = CardBody(w, root, "Sponsored", title, "New levels and bosses to beat.");
  auto* cta =
      MakeButton(w, body, "AdPlay", "Play now", {0, -130}, {240, 64}, {0.2f, 0.62f, 0.38f, 1});
  auto* close = MakeButton(w, body, "AdClose", "X", {168, 248}, {52, 52}, {0.55f, 0.2f, 0.4f, 1});
  return {root, cta, close};
}

// The rewarded video's card: its canvas, the countdown, its progress bar
// and the close button.
struct RewardedParts {
  GameObject* root;
  engine::Text* label;
  engine::Image* fill;
  engine::Button* close;
};
RewardedParts RewardedTree(World& w, const std::string& name, const std::string& title) {
  auto* root = CardCanvas(w, name);
  auto* body = CardBody(w, root, "Reward", title, "Watch to the end for your reward.");
  auto* countObj = UIObject(w, "Countdown", body, A::Center, {0, -130}, {280, 64});
  Panel(countObj, {1, 1, 1, 0.12f}, 30)->raycastTarget = false;
  auto* label = Label(w, countObj, "Reward in 5", 30, kGold);
  auto* track = UIObject(w, "Progress", body, A::Center, {0, -196}, {300, 12});
  Panel(track, {1, 1, 1, 0.12f}, 6)->raycastTarget = false;
  auto* fillObj = UIObject(w, "Fill", track, A::StretchAll, {0, 0}, {0, 0});
  auto* fill = Panel(fillObj, kGold, 6);
  fill->raycastTarget = false;
  fill->fillAmount = 0;
  auto* close = MakeButton(w, body, "AdClose", "X", {168, 248}, {52, 52}, {0.55f, 0.2f, 0.4f, 1});
  return {root, label, fill, close};
}

}  // namespace

// Runs on each Tick but builds only when the world changed, nothing is built yet, or a copy has
// died, as when its scene went. One dead copy is enough to rebuild the whole set, so the survivors
// are destroyed first. Five messages in three looks make 15 objects.
void HouseAdProvider::KeepLooksKnown() {
  World* w = World::current();
  if (!w) return;
  if (looksWorld_ != w) looks_.clear();  // those of another world stay with it
  looksWorld_ = w;
  if (!looks_.empty() && std::all_of(looks_.begin(), looks_.end(),
                                     [](const engine::Ref<GameObject>& o) { return bool(o); }))
    return;
  for (auto& o : looks_)
    if (o) engine::Destroy(o.get());
  looks_.clear();
  // Switched off and gone with the scene; never drawn, never touched: they
  // only tell the scene's preparation what an ad may show, each message in
  // each look (so its texts are prepared at the size they fit their box at).
  for (const std::string& title : Messages()) {
    // The bottom strip stands for both positions: a top one differs in its placement and the side
    // of its edge, not in its picture or text size.
    looks_.push_back(BannerTree(*w, "HouseBannerLooks", false, title).first);
    looks_.push_back(InterstitialTree(*w, "HouseInterstitialLooks", title).root);
    looks_.push_back(RewardedTree(*w, "HouseRewardedVideoLooks", title).root);
  }
  for (auto& o : looks_) o->SetActive(false);
}

GameObject* HouseAdProvider::MakeBanner(const std::shared_ptr<BannerView>& banner) {
  World* w = World::current();
  if (!w) return nullptr;
  const bool top = banner->position() == AdPosition::Top;
  auto [root, strip] = BannerTree(*w, top ? "HouseBannerTop" : "HouseBanner", top, NextMessage());
  engine::DontDestroyOnLoad(root);
  // A tap on the banner (its "PLAY" or anywhere on the strip) is a click
  // through to the ad's page.
  std::weak_ptr<BannerView> weak = banner;
  auto* button = strip->AddComponent<engine::Button>();
  button->pressedScale = 1;
  button->onClick = [weak] {
    if (auto b = weak.lock()) {
      // a banner opens its page over the app, and closes when the player is back
      b->OnAdOpening.Raise();
      LeaveForAd(*b);
      b->OnAdClosed.Raise();
    }
  };
  // SetBannerVisible does nothing while no strip exists, so the banner's own flag decides how the
  // new strip starts.
  root->SetActive(banner->visible());
  return root;
}

void HouseAdProvider::SetBannerVisible(const std::shared_ptr<BannerView>& banner, bool visible) {
  if (auto* s = Find(banner.get()))
    if (s->obj) s->obj->SetActive(visible);
}

void HouseAdProvider::DestroyBanner(const std::shared_ptr<BannerView>& banner) {
  if (auto* s = Find(banner.get())) {
    if (s->obj) engine::Destroy(s->obj.get());
    // The entry stays with an empty reference until Tick erases it; clearing it here keeps
    // SetBannerVisible off the dying object.
    s->obj.reset();
  }
}

void HouseAdProvider::LoadInterstitial(const std::shared_ptr<InterstitialAd>& ad) {
  const World* w = World::current();
  // The cap is judged when the load is asked for, not when the queued answer goes out. With a cap
  // of 60 and the last ad shown at 100 s, a request at 130 fails (30 < 60) and one at 160 loads.
  // Times are compared only within one world, since the clock belongs to it, and -1 means none
  // shown yet.
  const bool capped = w && w == interstitialWorld_ && lastInterstitial_ >= 0 &&
                      w->unscaledTime - lastInterstitial_ < interstitialCap;
  std::weak_ptr<InterstitialAd> weak = ad;
  pending_.Add([weak, capped] {
    auto a = weak.lock();
    if (!a) return;
    if (capped)
      a->RaiseFailed("No fill");
    else
      a->RaiseLoaded();
  });
}

void HouseAdProvider::ShowInterstitial(const std::shared_ptr<InterstitialAd>& ad) {
  World* w = World::current();
  // With no world, or with a card still up, the request is dropped and no event is raised.
  if (!w || card()) return;
  auto [root, cta, close] = InterstitialTree(*w, "HouseInterstitial", NextMessage());
  engine::DontDestroyOnLoad(root);
  auto* card = root->AddComponent<HouseAdCard>();
  card->closeButton = close->gameObject();
  std::weak_ptr<InterstitialAd> weak = ad;
  card->onClosed = [weak] {
    if (auto a = weak.lock()) a->RaiseClosed();
  };
  engine::Ref<HouseAdCard> ref = card;
  close->onClick = [ref] {
    if (ref) ref->Close();
  };
  // "Play now" leaves for the ad's page; the card closes behind the player.
  cta->onClick = [ref, weak] {
    if (auto a = weak.lock()) LeaveForAd(*a);
    if (ref) ref->Close();
  };
  // Set before the opened event, so a handler that asks FullScreenAdShown already gets true, and
  // one that tries to show another ad is turned away.
  card_ = root;
  lastInterstitial_ = w->unscaledTime;
  interstitialWorld_ = w;
  ad->RaiseOpened();
  card->Open();
}

void HouseAdProvider::LoadRewardedVideo(RewardBasedVideoAd& video) {
  // The video is captured by reference here and in ShowRewardedVideo's callbacks, so it must
  // outlive both the queued work and the card.
  pending_.Add([&video] { video.RaiseLoaded(); });
}

void HouseAdProvider::ShowRewardedVideo(RewardBasedVideoAd& video) {
  World* w = World::current();
  if (!w || card()) return;
  auto [root, label, fill, close] = RewardedTree(*w, "HouseRewardedVideo", NextMessage());
  engine::DontDestroyOnLoad(root);
  auto* card = root->AddComponent<HouseAdCard>();
  // A countdown above 0 is what makes the card a timed one; an interstitial leaves it at 0 and
  // waits for a button.
  card->countdown = static_cast<float>(REWARD_SECONDS);
  card->label = label;
  card->progress = fill;
  card->closeButton = close->gameObject();
  card->onReward = [&video] { video.RaiseRewarded({"reward", 1}); };
  card->onClosed = [&video] { video.RaiseClosed(); };
  engine::Ref<HouseAdCard> ref = card;
  close->onClick = [ref] {
    if (ref) ref->Close();
  };
  card_ = root;
  video.RaiseOpened();
  video.RaiseStarted();
  card->Open();
}

// ------------------------------------------------------------------- card

void HouseAdCard::Open() {
  // total_ keeps the full length while countdown shrinks, so the bar can show the share done: 2 s
  // left of 5 gives 1 - 2/5 = 0.6.
  total_ = countdown > 0 ? countdown : 1;
  pause_.Begin();
}

// The active pause doubles as the sign that the card is open, so a Close after the card has closed
// does nothing. The pause ends last, so onClosed runs with the world still held.
void HouseAdCard::Close() {
  if (!pause_.active()) return;
  engine::Destroy(gameObject());
  if (onClosed) onClosed();
  pause_.End();
}

void HouseAdCard::Update() {
  if (!pause_.active()) return;
  // Real time, because the card itself holds the game's time.
  const float dt = engine::Time::unscaledDeltaTime();
  if (countdown > 0) {
    countdown -= dt;
    if (progress) progress->fillAmount = std::clamp(1 - countdown / total_, 0.0f, 1.0f);
    // Rounds up, so 4.3 s left reads 5. The small margin makes 4.00005 read 4 instead of 5, and
    // the test below counts 0.0001 s or less as finished.
    const int second = static_cast<int>(std::ceil(countdown - 1e-4f));
    if (countdown <= 1e-4f) {
      // Zero keeps this branch from running again, so the reward is granted once.
      countdown = 0;
      rewarded_ = true;
      if (label) label->text = "Reward earned!";
      if (onReward) onReward();
    } else if (second != shownSecond_) {
      shownSecond_ = second;
      if (label) label->text = "Reward in " + std::to_string(second);
    }
    return;
  }
  if (rewarded_) {
    afterReward_ += dt;
    if (afterReward_ >= closeAfterReward) Close();
  }
}

// After Close the pause is already over, so this does not raise onClosed a second time.
void HouseAdCard::OnDestroy() {
  // A card taken down by anything else still gives the world back.
  if (!pause_.active()) return;
  if (onClosed) onClosed();
  pause_.End();
}

}  // namespace ads
