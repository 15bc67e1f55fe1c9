/*
 * Builds the icon buttons and the rate prompt that scene builders place on their screens. The
 * buttons come from one local helper and the prompt from another, so the public builders differ
 * mainly in how a tap is wired. Standalone switch and share buttons run closures, while a screen's
 * own switches and the prompt name an operation on a holder object that carries the controller
 * component. That controller is handed the two icons and the prompt's root object.
 */
#include "scenes/ShellUi.h"

#include "engine/World.h"
#include "match/GameController.h"
#include "shell/AudioSwitches.h"
#include "shell/SoundLink.h"
#include "shell/SoundMusicButtonControll.h"
#include "shell/UiKit.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;
using A = engine::RectTransform::Anchor;
using namespace ui;

// Sets no sprite, so each caller must supply one through iconOut, directly or through the code
// that shows the switch state. iconOut is written unconditionally and must not be null.
engine::Button* IconButton(World& w, GameObject* parent, const char* name, A anchor, Vec2 pos,
                           float size, engine::Image** iconOut) {
  auto* o = UIObject(w, name, parent, anchor, pos, {size, size});
  auto* img = o->AddComponent<engine::Image>();
  img->preserveAspect = true;
  *iconOut = img;
  auto* b = o->AddComponent<engine::Button>();
  b->targetGraphic = img;
  return b;
}

// The rate prompt under `holder` (the controller's object): a dimmed screen
// and a card with the rate and later buttons, hidden.
void AddRatePrompt(World& w, GameObject* holder, SoundMusicButtonControll* ctl) {
  auto* menu = UIObject(w, "RateUsMenu", holder, A::StretchAll, {0, 0}, {0, 0});
  Panel(menu, {0.02f, 0.01f, 0.08f, 0.7f}, 0);
  auto* card = UIObject(w, "Card", menu, A::Center, {0, 0}, {390, 330});
  Panel(card, {0.16f, 0.09f, 0.33f, 0.97f}, 28);
  auto* rim = UIObject(w, "Rim", card, A::StretchTop, {0, -6}, {-40, 4});
  // The rim and the stars are decoration, so they are taken out of hit testing and cannot catch a
  // tap.
  Panel(rim, {1, 0.86f, 0.45f, 1}, 2)->raycastTarget = false;
  for (int i = 0; i < 5; ++i) {
    // Centres run from -96 to 96 in steps of 48; with stars 44 wide, that leaves gaps of 4 and
    // keeps the row centred on the card.
    auto* star = UIObject(w, "Star", card, A::Center, {-96.0f + 48.0f * i, 104}, {44, 44});
    auto* img = star->AddComponent<engine::Image>();
    img->sprite = engine::Sprite::Get("art/effects/star_win.svg");
    img->preserveAspect = true;
    img->raycastTarget = false;
  }
  auto* title = UIObject(w, "Title", card, A::Center, {0, 44}, {360, 50});
  Label(w, title, "Enjoying Pelmora?", 34, {1, 0.9f, 0.55f, 1})->shadowColor = {0.05f, 0.01f, 0.12f,
                                                                                0.8f};
  auto* line = UIObject(w, "Line", card, A::Center, {0, 0}, {340, 40});
  Label(w, line, "A rating in the store helps a lot.", 21, {0.92f, 0.9f, 1, 1});
  auto* rate = MakeButton(w, card, "RateNowButton", "Rate now", {0, -62}, {230, 58},
                          {0.2f, 0.62f, 0.38f, 1});
  // The tap is bound by operation name, as a string, so renaming the operation in the controller
  // compiles without error and must be repeated here.
  rate->target = holder;
  rate->operation = "BRatee";
  auto* later = MakeButton(w, card, "RateLaterButton", "Later", {0, -128}, {170, 48},
                           {0.45f, 0.3f, 0.85f, 1});
  later->target = holder;
  later->operation = "HideRateUsMenu";
  // The prompt starts inactive, so the controller needs the pointer stored below to reach it
  // later.
  menu->SetActive(false);
  ctl->RateUsMenu = menu;
}

}  // namespace

void BuildAudioSwitchButtons(World& w, GameObject* parent, Vec2 musicPos, Vec2 soundPos,
                             float size) {
  engine::Image* musicIcon = nullptr;
  engine::Image* soundIcon = nullptr;
  auto* music = IconButton(w, parent, "MusicButton", A::Center, musicPos, size, &musicIcon);
  auto* sound = IconButton(w, parent, "SoundButton", A::Center, soundPos, size, &soundIcon);
  // Gives both icons their first picture from the current switches; until this call they have no
  // sprite.
  shell::AudioSwitches::Apply(musicIcon, soundIcon);
  // The closures run long after this function returns, so they capture Ref handles by value
  // instead of the local pointers.
  engine::Ref<engine::Image> m = musicIcon, s = soundIcon;
  music->onClick = [m] {
    // The switch changes before the click is requested, so the click comes under the new setting.
    shell::AudioSwitches::BMusic(m.get());
    SoundLink::Click();
  };
  sound->onClick = [s] {
    shell::AudioSwitches::BSound(s.get());
    SoundLink::Click();
  };
}

void BuildShareButton(World& w, GameObject* parent, Vec2 pos, float size,
                      std::function<void()> share) {
  engine::Image* icon = nullptr;
  auto* b = IconButton(w, parent, "ShareButton", A::Center, pos, size, &icon);
  icon->sprite = engine::Sprite::Get("art/ui/share.svg");
  b->onClick = [share = std::move(share)] {
    SoundLink::Click();
    // An empty function is allowed: the tap then only clicks.
    if (share) share();
  };
}

void BuildPlayShareButton(World& w, GameObject* parent, Vec2 pos, float size) {
  BuildShareButton(w, parent, pos, size, [] {
    // The controller is looked up at each tap, not captured when the button is built, so the
    // button may be built before one exists; without one, nothing is shared.
    if (GameController::action) GameController::action->onShareTouched();
  });
}

SoundMusicButtonControll* BuildSoundMusicButtons(World& w, GameObject* canvas, A anchor,
                                                 Vec2 musicPos, Vec2 soundPos, float size) {
  auto* holder = w.CreateObject("SoundMusicButtons", canvas);
  // The holder stretches over the whole canvas, so the anchors of the buttons and the prompt
  // inside it work as if set on the canvas itself.
  holder->AddComponent<engine::RectTransform>()->Set(A::StretchAll, {0, 0}, {0, 0});
  auto* ctl = holder->AddComponent<SoundMusicButtonControll>();
  engine::Image* musicIcon = nullptr;
  engine::Image* soundIcon = nullptr;
  auto* music = IconButton(w, holder, "MusicButton", anchor, musicPos, size, &musicIcon);
  auto* sound = IconButton(w, holder, "SoundButton", anchor, soundPos, size, &soundIcon);
  music->target = holder;
  music->operation = "BMusic";
  sound->target = holder;
  sound->operation = "BSound";
  ctl->Music = musicIcon;
  ctl->Sound = soundIcon;

  AddRatePrompt(w, holder, ctl);
  return ctl;
}

SoundMusicButtonControll* BuildRatePrompt(World& w, GameObject* canvas, engine::Image* musicIcon,
                                          engine::Image* soundIcon) {
  // Uses the same holder name as the full set, although it makes no switch buttons; the caller's
  // icons stay where they are in the scene and are only referenced by the controller.
  auto* holder = w.CreateObject("SoundMusicButtons", canvas);
  holder->AddComponent<engine::RectTransform>()->Set(A::StretchAll, {0, 0}, {0, 0});
  auto* ctl = holder->AddComponent<SoundMusicButtonControll>();
  ctl->Music = musicIcon;
  ctl->Sound = soundIcon;
  AddRatePrompt(w, holder, ctl);
  return ctl;
}

}  // namespace scenes
