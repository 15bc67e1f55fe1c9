// The level flow's part of the play scene: the HUD (time and time bar, score,
// best, level, energy bar, pause button), the pause panel, the win and lose
// banners with their star decorations, the win and lose panels, the reward
// offer and the star instruction popup, and the star's intro.
#include <cstdio>
#include <string>
#include <vector>

#include "board/JewelSpawner.h"
#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "level/ClassicGoal.h"
#include "level/EffectSpawner.h"
#include "level/LoseUI.h"
#include "level/SaveNotice.h"
#include "level/Timer.h"
#include "level/WatchAdBooster.h"
#include "level/WinUI.h"
#include "match/GameController.h"
#include "match/StarMove.h"
#include "progress/PLayerInfo.h"
#include "scenes/PlayScene.h"
#include "scenes/ShellUi.h"
#include "shell/UiKit.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vec2;
using engine::World;
using A = engine::RectTransform::Anchor;
using namespace ui;

const Color kGold{1, 0.86f, 0.42f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kLilac{0.86f, 0.8f, 1, 1};
// Caption puts this shadow behind its text; it is mostly opaque, so light lettering stays readable
// over the board and the coloured ribbons.
const Color kShadow{0.08f, 0.02f, 0.18f, 0.75f};

// Takes the bare name without folder or extension: "btn_home" loads art/ui/btn_home.svg.
engine::SpritePtr Art(const std::string& name) {
  return engine::Sprite::Get("art/ui/" + name + ".svg");
}

// A picture that lets touches through.
Image* Picture(World& w, const std::string& name, GameObject* parent, A a, Vec2 pos, Vec2 size,
               const std::string& art) {
  auto* o = UIObject(w, name, parent, a, pos, size);
  auto* img = o->AddComponent<Image>();
  img->sprite = Art(art);
  // Decoration often lies over a button or a panel, and as a touch target it would take the tap
  // meant for what is under it.
  img->raycastTarget = false;
  return img;
}

// A text in a box of its own, with a soft shadow.
Text* Caption(World& w, GameObject* parent, const std::string& name, const std::string& s,
              float size, Color c, A a, Vec2 pos, Vec2 box,
              engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  // The name goes to the holder, while the returned Text sits on a child object of it. From the
  // Text, one parent up is the holder and two up is the object the caption was added to; BuildLose
  // counts on that depth.
  auto* holder = UIObject(w, name, parent, a, pos, box);
  Text* t = Label(w, holder, s, size, c, align);
  t->shadowColor = kShadow;
  return t;
}

// A parentless canvas stretched over the whole window. The order alone decides what covers what:
// the HUD uses 1, the banners 24, the popups 26 and the result panels 30, so a win panel covers a
// banner and the pause panel covers the reward offer.
GameObject* RootCanvas(World& w, const std::string& name, int order) {
  auto* o = w.CreateObject(name);
  o->AddComponent<engine::RectTransform>()->Set(A::StretchAll, {0, 0}, {0, 0});
  o->AddComponent<engine::Canvas>()->sortingOrder = order;
  return o;
}

// A round picture button that sends `operation` to the timer.
engine::Button* IconButton(World& w, GameObject* parent, Timer* timer, const std::string& name,
                           const std::string& art, const std::string& operation, A a, Vec2 pos,
                           float size) {
  auto* o = UIObject(w, name, parent, a, pos, {size, size});
  auto* img = o->AddComponent<Image>();
  img->sprite = Art(art);
  img->preserveAspect = true;
  auto* b = o->AddComponent<engine::Button>();
  b->targetGraphic = img;
  // The button names its action as a string and aims it at the timer's object. The compiler does
  // not check that string, so renaming an operation on the timer means changing it here as well.
  b->target = timer->gameObject();
  b->operation = operation;
  return b;
}

// A wide labelled button that sends `operation` to the timer.
engine::Button* WideButton(World& w, GameObject* parent, Timer* timer, const std::string& name,
                           const std::string& label, const std::string& operation, Vec2 pos,
                           Color face) {
  // The face is 210 by 60 unless the caller resizes it afterwards through the button's
  // RectTransform, as BuildWin does for its narrower Next button.
  auto* b = MakeButton(w, parent, name, label, pos, {210, 60}, face);
  b->target = timer->gameObject();
  b->operation = operation;
  return b;
}

// A switched-off modal layer: the dimmed screen (which takes every touch) and
// the panel card. Returns the card; the layer is its parent.
GameObject* Modal(World& w, GameObject* canvas, const std::string& name, Vec2 size, Vec2 pos = {}) {
  // The layer fills the canvas and the card is its child, so callers store card->parent() as the
  // panel. Storing the card instead would leave the dimmed layer out of the switching, and the
  // card would stay hidden under its inactive parent.
  auto* root = UIObject(w, name, canvas, A::StretchAll, {0, 0}, {0, 0});
  Panel(root, {0.02f, 0.01f, 0.08f, 0.66f}, 0);
  auto* card = UIObject(w, "Card", root, A::Center, pos, size);
  card->AddComponent<Image>()->sprite = Art("panel");
  // Only the layer is switched off. The card and what is added to it later keep their own active
  // state and appear together when the layer is switched on.
  root->SetActive(false);
  return card;
}

// A ribbon header across the top of a card.
void Header(World& w, GameObject* card, const std::string& art, const std::string& title, float y) {
  // A positive y lifts the ribbon above the card's upper edge. With y = 46 and a height of 102, 46
  // units stick out at the top and 56 lie over the card.
  auto* ribbon = Picture(w, "Ribbon", card, A::Top, {0, y}, {360, 102}, art)->gameObject();
  Caption(w, ribbon, "Title", title, 34, kWhite, A::StretchAll, {0, 6}, {-60, -30});
}

// A line of the result panels: a caption on the left, its number on the right.
Text* NumberRow(World& w, GameObject* card, const std::string& name, const std::string& caption,
                float y) {
  // The name is used twice: "Score" gives the row object "ScoreRow" and the number's holder
  // "Score".
  auto* row = UIObject(w, name + "Row", card, A::Center, {0, y}, {290, 40});
  Panel(row, {0.06f, 0.02f, 0.2f, 0.55f}, 16)->raycastTarget = false;
  Caption(w, row, "Caption", caption, 22, kLilac, A::Left, {16, 0}, {150, 36},
          engine::TextAnchor::MiddleLeft);
  // Only the number is returned, because the caption never changes. It reads "0" until the panel's
  // own component writes a value.
  return Caption(w, row, name, "0", 26, kGold, A::Right, {-16, 0}, {140, 36},
                 engine::TextAnchor::MiddleRight);
}

// ------------------------------------------------------------------ HUD

void BuildHud(World& w, PlaySceneParts& parts, Timer* timer, EffectSpawner* fx) {
  GameObject* hud = RootCanvas(w, "HudCanvas", 1);
  Picture(w, "Plate", hud, A::StretchTop, {0, 0}, {0, 104}, "hud_plate");

  // left: the level and the score
  Text* level = Caption(w, hud, "LevelLabel", "Level", 20, kGold, A::TopLeft, {18, -8}, {140, 28},
                        engine::TextAnchor::MiddleLeft);
  auto* scorePill = Picture(w, "ScorePill", hud, A::TopLeft, {10, -38}, {142, 46}, "pill_dark");
  Caption(w, scorePill->gameObject(), "ScoreCaption", "SCORE", 11, kLilac, A::Top, {0, -2},
          {120, 14});
  Text* score =
      Caption(w, scorePill->gameObject(), "Score", "0", 24, kWhite, A::Bottom, {0, 3}, {130, 30});

  // right: the best score and the pause button
  auto* bestPill = Picture(w, "BestPill", hud, A::TopRight, {-72, -38}, {92, 46}, "pill_dark");
  Caption(w, bestPill->gameObject(), "BestCaption", "BEST", 11, kLilac, A::Top, {0, -2}, {84, 14});
  Text* best =
      Caption(w, bestPill->gameObject(), "Best", "0", 20, kGold, A::Bottom, {0, 3}, {86, 30});
  IconButton(w, hud, timer, "PauseButton", "btn_pause", "Pause", A::TopRight, {-10, -30}, 58);

  // under the plate: the energy bar
  auto* energy = UIObject(w, "EnergyBar", hud, A::Top, {0, -108}, {250, 22});
  Picture(w, "Back", energy, A::StretchAll, {0, 0}, {0, 0}, "bar_back");
  // Stretched with a size of -6, the fill is 6 smaller than its bar each way, which leaves a rim
  // of 3 of the back showing on every side.
  Image* fill = Picture(w, "Fill", energy, A::StretchAll, {0, 0}, {-6, -6}, "energy_fill");
  // A horizontal fill uncovers the picture from one side as fillAmount goes from 0 to 1, so the
  // bar's art is cut off and not squeezed.
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  Picture(w, "Bolt", energy, A::Left, {-14, 0}, {24, 32}, "bolt");
  // classic mode has no energy: its goal takes the bar's place
  auto* goalObj = UIObject(w, "ClassicGoal", hud, A::Top, {0, -108}, {250, 22});
  Picture(w, "Back", goalObj, A::StretchAll, {0, 0}, {0, 0}, "bar_back");
  Image* goalFill = Picture(w, "Fill", goalObj, A::StretchAll, {0, 0}, {-6, -6}, "time_fill");
  goalFill->fillMethod = Image::FillMethod::Horizontal;
  goalFill->fillAmount = 0;
  auto* goal = goalObj->AddComponent<ClassicGoal>();
  goal->label = Caption(w, goalObj, "GoalText", "", 15, kWhite, A::StretchAll, {0, 0}, {-12, 0});
  goal->fill = goalFill;
  // Both bars are built in every mode and share the same box, so the goal needs the energy bar's
  // object to be able to clear it from under itself.
  goal->energy = energy;

  // centre: the time on a canvas of its own, the time bar on another
  GameObject* timeCanvas = RootCanvas(w, "TimerCanvas", 1);
  auto* pill = Picture(w, "TimePill", timeCanvas, A::Top, {-6, -10}, {136, 50}, "pill_time");
  // The label starts from the timer's current GameTime in the timer's own format, so it already
  // shows a proper time before the first update.
  Text* time = Caption(w, pill->gameObject(), "TimerText", Timer::FormatTime(timer->GameTime), 30,
                       kWhite, A::StretchAll, {0, 0}, {0, 0});
  GameObject* barCanvas = RootCanvas(w, "TimebarCanvas", 1);
  auto* bar = UIObject(w, "TimeBar", barCanvas, A::Top, {-6, -66}, {126, 16});
  Picture(w, "Back", bar, A::StretchAll, {0, 0}, {0, 0}, "bar_back");
  Image* tfill = Picture(w, "Fill", bar, A::StretchAll, {0, 0}, {-4, -4}, "time_fill");

  timer->timerText = time;
  timer->Timebar = tfill;
  timer->timerCanvas = timeCanvas->GetComponent<engine::Canvas>();
  timer->timebarCanvas = barCanvas->GetComponent<engine::Canvas>();
  if (fx) {
    // The HUD builder keeps no hold on these texts and never refreshes them; from here on the
    // spawner owns the updating.
    fx->Score = score;
    fx->best = best;
    fx->level = level;
  }
  // The object is looked up by its exact name, odd capitals included, as BuildPlayEffects creates
  // it. That builder therefore has to run first, or the level label is not connected to the play
  // information.
  if (GameObject* infoObj = w.FindObject("PLayerInfo")) {
    // This is the same Text that the effect spawner holds as its level, so whichever of the two
    // writes last decides what is shown.
    if (auto* info = infoObj->GetComponent<PLayerInfo>()) info->textlvLabel = level;
    fx->EnergyBar = fill;
  }
  (void)parts;
}

// ------------------------------------------------------------------ panels

void BuildPause(World& w, GameObject* canvas, Timer* timer) {
  // Resume, Restart and Home reach the timer by operation name. The audio switches and the share
  // button are built without the timer, so they work apart from it.
  GameObject* card = Modal(w, canvas, "PauseUI", {340, 400});
  Header(w, card, "banner_win", "Paused", 40);
  WideButton(w, card, timer, "ResumeButton", "Resume", "Resume", {0, 62}, {0.2f, 0.66f, 0.38f, 1});
  IconButton(w, card, timer, "RestartButton", "btn_restart", "Restart", A::Center, {-56, -30}, 76);
  IconButton(w, card, timer, "HomeButton", "btn_home", "Home", A::Center, {56, -30}, 76);
  // the switches apply at once and show their state; the share button opens
  // the share sheet over the paused level
  BuildAudioSwitchButtons(w, card, {-84, -124}, {0, -124}, 64);
  BuildPlayShareButton(w, card, {84, -124}, 64);
  timer->PauseUI = card->parent();
}

// The banner of an ending with its star decoration behind it.
// The classic level-up's banner, shown while the next classic level loads.
void LevelUpBanner(World& w, GameObject* canvas, Timer* timer) {
  // It has the win banner's box and art but no star decoration. CoversEnding does not list it, so
  // a result panel coming up does not switch it off.
  auto* banner =
      Picture(w, "LevelUpUI", canvas, A::Center, {0, 20}, {420, 118}, "banner_win")->gameObject();
  Caption(w, banner, "Title", "Level up!", 40, kWhite, A::StretchAll, {0, 6}, {-80, -30});
  banner->SetActive(false);
  timer->LevelUpUI = banner;
}

// Call this once for each outcome, since `won` chooses both the art and the pair of timer fields
// to fill. The stars are created before the banner because later siblings draw on top; the other
// way round they would cover the title.
void Banner(World& w, GameObject* canvas, Timer* timer, bool won) {
  auto* stars = Picture(w, won ? "StarsUIWin" : "StarsUILose", canvas, A::Center, {0, 70},
                        {460, 230}, won ? "stars_win" : "stars_lose")
                    ->gameObject();
  auto* banner = Picture(w, won ? "WinAnimationUI" : "LoseAnimationUI", canvas, A::Center, {0, 20},
                         {420, 118}, won ? "banner_win" : "banner_lose")
                     ->gameObject();
  Caption(w, banner, "Title", won ? "Well done!" : "Time's up!", 40, kWhite, A::StretchAll, {0, 6},
          {-80, -30});
  stars->SetActive(false);
  banner->SetActive(false);
  if (won) {
    timer->WinAnimationUI = banner;
    timer->StarsUIWin = stars;
  } else {
    timer->LoseAnimationUI = banner;
    timer->StarsUILose = stars;
  }
}

void BuildWin(World& w, GameObject* canvas, Timer* timer) {
  GameObject* card = Modal(w, canvas, "WinUI", {360, 470}, {0, -10});
  Header(w, card, "banner_win", "Level complete!", 46);
  // The component sits on the layer, not on the card, because timer->WinUI points at the layer and
  // DumpFlow asks that object for its WinUI.
  auto* win = card->parent()->AddComponent<WinUI>();
  // The middle slot is larger (96 against 78) and 20 higher than its neighbours, which makes an
  // arch.
  const float xs[3] = {-92, 0, 92}, ys[3] = {92, 112, 92}, sizes[3] = {78, 96, 78};
  for (int i = 0; i < 3; ++i) {
    auto* slot = Picture(w, "Slot" + std::to_string(i + 1), card, A::Center, {xs[i], ys[i]},
                         {sizes[i], sizes[i]}, "star_slot");
    auto* gold = Picture(w, "Star", slot->gameObject(), A::StretchAll, {0, 0}, {0, 0}, "star_gold");
    // The gold star exactly covers its empty slot, so earning a star only needs this object
    // switched on. The list runs from left to right, index 0 being the left slot.
    gold->gameObject()->SetActive(false);
    win->Stargold.emplace_back(gold->gameObject());
  }
  // The three rows are 46 apart and 40 high, leaving 6 between them.
  win->Score = NumberRow(w, card, "Score", "Score", 18);
  win->TimeBonus = NumberRow(w, card, "TimeBonus", "Time left", -28);
  win->Best = NumberRow(w, card, "Best", "Best", -74);
  auto* notice = UIObject(w, "SaveNotice", card, A::Center, {0, -112}, {300, 26});
  Label(w, notice, "Progress could not be saved", 16, {1, 0.55f, 0.5f, 1});
  // The notice starts hidden, and the component that looks after it goes on the card, so it does
  // not go inactive together with the notice.
  notice->SetActive(false);
  win->SaveNotice = notice;
  // shown while the progress is only in memory, gone once a later save lands
  card->AddComponent<SaveNotice>()->notice = notice;
  IconButton(w, card, timer, "HomeButton", "btn_home", "Home", A::Center, {-110, -172}, 64);
  IconButton(w, card, timer, "RestartButton", "btn_restart", "Restart", A::Center, {110, -172}, 64);
  // At the usual width of 210 the button would reach from -105 to 105 and cover parts of Home
  // (-142 to -78) and Restart (78 to 142). Cut to 120 it ends at -60 and 60, 18 clear of each.
  WideButton(w, card, timer, "NextButton", "Next", "Next", {0, -172}, {0.2f, 0.66f, 0.38f, 1})
      ->gameObject()
      ->GetComponent<engine::RectTransform>()
      ->sizeDelta = {120, 60};
  timer->WinUI = card->parent();
}

void BuildLose(World& w, GameObject* canvas, Timer* timer) {
  GameObject* card = Modal(w, canvas, "LoseUI", {360, 420}, {0, -10});
  Header(w, card, "banner_lose", "Out of time", 46);
  auto* lose = card->parent()->AddComponent<LoseUI>();
  // The slots share one parent so that the lose panel can switch all three with a single object.
  auto* slots = UIObject(w, "StarSlots", card, A::StretchAll, {0, 0}, {0, 0});
  for (int i = 0; i < 3; ++i)
    Picture(w, "Slot" + std::to_string(i + 1), slots, A::Center, {-80.0f + 80 * i, 78}, {64, 64},
            "star_slot");
  lose->StarSlots = slots;
  // a classic run shows the level it reached instead of the stars
  lose->Level = NumberRow(w, card, "Level", "Level", 62);
  // Two steps up from the number's text are its holder and then the row. The whole row is needed,
  // because hiding the number alone would leave its caption and backing.
  lose->LevelRow = lose->Level->gameObject()->parent()->parent();
  // The level row (42 to 82 in height) overlaps the star slots (46 to 110), so only one of the two
  // should be on at a time. The stars are the default.
  lose->LevelRow->SetActive(false);
  lose->Score = NumberRow(w, card, "Score", "Score", 10);
  lose->Best = NumberRow(w, card, "Best", "Best", -38);
  // Shifted 30 to the right, the button spans -75 to 135 and leaves room for Home, which ends at
  // -84.
  WideButton(w, card, timer, "RestartButton", "Try again", "Restart", {30, -130},
             {0.95f, 0.55f, 0.15f, 1});
  IconButton(w, card, timer, "HomeButton", "btn_home", "Home", A::Center, {-116, -130}, 64);
  timer->LoseUI = card->parent();
}

void BuildOffer(World& w, GameObject* canvas, Timer* timer) {
  GameObject* card = Modal(w, canvas, "watchAdUI", {340, 400});
  auto* offer = card->parent()->AddComponent<WatchAdBooster>();
  auto* logoBack = Picture(w, "LogoGlow", card, A::Top, {0, 10}, {170, 170}, "rays");
  Image* logo =
      Picture(w, "Logo", logoBack->gameObject(), A::Center, {0, 0}, {110, 110}, "logo_time");
  logo->preserveAspect = true;
  Text* main = Caption(w, card, "MainText", "", 26, kGold, A::Center, {0, 20}, {300, 40});
  Text* time = Caption(w, card, "TimeText", "", 40, kWhite, A::Center, {0, -22}, {200, 48});
  Text* desc = Caption(w, card, "DescriptionText", "", 20, kLilac, A::Center, {0, -62}, {300, 30});
  WideButton(w, card, timer, "WatchButton", "Watch", "StartPlayingAd", {0, -124},
             {0.2f, 0.66f, 0.38f, 1});
  IconButton(w, card, timer, "CloseOfferButton", "btn_close", "HideWatchVid", A::TopRight, {14, 14},
             56);
  // The offer's texts start empty and the offer component receives every part it may change,
  // including one logo for each booster, so a single panel serves all three kinds.
  offer->boosterLogo = logo;
  offer->MainText = main;
  offer->TimeText = time;
  offer->DescriptionText = desc;
  offer->timeBooster = Art("logo_time");
  offer->multicolorBooster = Art("logo_multi");
  offer->rawBooster = Art("logo_row");
  timer->watchAdUI = card->parent();
  timer->watchAdBooster = offer;
  // The timer and the offer hold the same Text, so a change made by either one shows in the
  // other's place.
  timer->watchAdTimeText = time;
}

void BuildInstruction(World& w, GameObject* canvas, Timer* timer, JewelSpawner* spawner) {
  GameObject* card = Modal(w, canvas, "Instruction", {340, 430});
  Header(w, card, "banner_win", "The star", 40);
  Picture(w, "Art", card, A::Center, {0, 30}, {150, 178}, "instruction_art");
  Caption(w, card, "Text", "Bring the star down to the bottom of its column to win.", 20, kLilac,
          A::Center, {0, -100}, {290, 56});
  WideButton(w, card, timer, "CloseInstructionButton", "Got it", "closeInstruction", {0, -160},
             {0.2f, 0.66f, 0.38f, 1});
  // The popup is registered before the early return below, so it exists even when there is no
  // spawner or no star effect to introduce it.
  timer->Instruction = card->parent();

  // the star's intro glides to the star and reveals it; the star's pop-in
  // opens the popup
  GameObject* intro = spawner ? spawner->StarEffect.get() : nullptr;
  if (!intro) return;
  // a bright burst of rays that flies over the jewels
  if (auto* sr = intro->GetComponent<engine::SpriteRenderer>()) {
    // This sprite is drawn in the world and not in a UI box, so it needs a size in world units,
    // which Art does not give.
    sr->sprite = engine::Sprite::Get("art/ui/rays.svg", 1.9f, 1.9f);
    sr->sortingOrder = PlaySceneParts::ORDER_EFFECT;
  }
  auto* move = intro->AddComponent<StarMove>();
  move->Instruction = card->parent();
  // Read from the timer at this moment, so the timer's NoSelect must be set before the results are
  // built.
  move->NoSelect = timer->NoSelect;
  auto* anim = intro->AddComponent<engine::Animation>();
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "StarIntro";
  using K = std::vector<engine::Keyframe>;
  // The scale springs up from 0.4, swings around full size, settles at 1 after 1.2 seconds and
  // swells to 1.3 at the end. Both axes use the same keys, so the burst stays round.
  K pulse{{0, 0.4f}, {0.3f, 1.25f}, {0.6f, 0.95f}, {0.9f, 1.15f}, {1.2f, 1}, {1.75f, 1.3f}};
  clip->SetCurve("", "localScale.x", engine::AnimationCurve{pulse});
  clip->SetCurve("", "localScale.y", engine::AnimationCurve{pulse});
  anim->AddClip(clip, clip->name);
  anim->clip = clip;
}

// A result panel takes the place of its ending's banner: when the panel shows,
// the banners and their star decorations go (their ends would stick out at
// the panel's sides).
class CoversEnding : public engine::ComponentOf<CoversEnding> {
 public:
  // Entries may be empty or point at objects that are already gone; OnEnable skips those.
  std::vector<engine::Ref<GameObject>> behind;
  void OnEnable() override {
    for (auto& o : behind)
      if (o && o->activeSelf()) o->SetActive(false);
  }
};

}  // namespace

// Without a timer nothing is built, since nearly every part hangs on it. BuildPlayEffects must
// have run before, because the effect spawner is searched for here. The banners and panels have to
// come before the closing loop, which reads the timer fields they fill.
void BuildPlayResults(World& w, PlaySceneParts& parts) {
  Timer* timer = parts.timer.get();
  if (!timer) return;
  EffectSpawner* fx = nullptr;
  w.ForEach<EffectSpawner>([&](EffectSpawner& e) { fx = &e; });
  BuildHud(w, parts, timer, fx);
  GameObject* banners = RootCanvas(w, "BannerCanvas", 24);
  Banner(w, banners, timer, true);
  Banner(w, banners, timer, false);
  LevelUpBanner(w, banners, timer);
  GameObject* popups = RootCanvas(w, "PopupCanvas", 26);
  BuildOffer(w, popups, timer);
  BuildInstruction(w, popups, timer, parts.spawner.get());
  GameObject* results = RootCanvas(w, "ResultCanvas", 30);
  BuildPause(w, results, timer);
  BuildWin(w, results, timer);
  BuildLose(w, results, timer);
  // The list is filled right after the component is added. That is early enough, because both
  // layers are still switched off and OnEnable waits until one is shown.
  for (GameObject* panel : {timer->WinUI.get(), timer->LoseUI.get()})
    if (panel)
      panel->AddComponent<CoversEnding>()->behind = {timer->WinAnimationUI, timer->StarsUIWin,
                                                     timer->LoseAnimationUI, timer->StarsUILose};
}

// Writes the state of the level as text, one "name value" pair to a line. Score, time, best,
// combo, energy and stars are always written, with 0 standing in when their source does not exist;
// Panel lines follow only for what is showing.
std::string DumpFlow() {
  std::string out;
  auto line = [&](const std::string& name, const std::string& value) {
    out += name + " " + value + "\n";
  };
  Timer* t = Timer::timer.get();
  EffectSpawner* fx = EffectSpawner::effect.get();
  line("Score", std::to_string(PLayerInfo::Info ? PLayerInfo::Info->Score : 0));
  line("GameTime", std::to_string(t ? t->GameTime : 0));
  line("Best", std::to_string(PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->HightScore : 0));
  line("Combo", std::to_string(fx ? fx->ComboCount : 0));
  char energy[32];
  // %g drops trailing zeros, so a half-full bar prints as 0.5 where std::to_string would print
  // 0.500000.
  std::snprintf(energy, sizeof energy, "%g", fx ? fx->EnergyFill : 0.0f);
  line("Energy", energy);
  // The component is found on a hidden panel too, so the star count does not depend on the win
  // panel being shown.
  WinUI* win = t && t->WinUI ? t->WinUI->GetComponent<WinUI>() : nullptr;
  line("Stars", std::to_string(win ? win->star : 0));
  // Tests the whole chain of parents, so a panel that is on under a switched-off parent does not
  // count. Several panels can pass at once, and each gets its own line.
  auto shown = [](const engine::Ref<GameObject>& o) { return o && o->activeInHierarchy(); };
  if (t) {
    if (shown(t->PauseUI)) line("Panel", "pause");
    if (shown(t->WinUI)) line("Panel", "win");
    if (shown(t->LoseUI)) line("Panel", "lose");
    if (shown(t->watchAdUI)) line("Panel", "offer");
    if (shown(t->Instruction)) line("Panel", "instruction");
    if (shown(t->BossPopup)) line("Panel", "boss");
  }
  // This popup belongs to the play controller and not to the timer, so it is checked separately
  // and can be reported even without a timer.
  if (auto* gc = GameController::action.get(); gc && shown(gc->FirstLevelPopup))
    line("Panel", "first-level");
  return out;
}

}  // namespace scenes
