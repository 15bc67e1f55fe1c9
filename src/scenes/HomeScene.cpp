// The home screen: the painted title screen, the sliding panel with the map
// and classic buttons, the row of round buttons (music, sound, share, rate,
// more games), the privacy-policy link and the quit popup.
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "scenes/Lasting.h"
#include "scenes/MenuKit.h"
#include "scenes/ShellUi.h"
#include "shell/ButtonActionController.h"
#include "shell/Home.h"
#include "shell/MusicController.h"
#include "shell/NativeShare.h"
#include "shell/OutsideLink.h"
#include "shell/SoundController.h"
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
using namespace scenes::menu;

// The home screen's own buttons: map, classic, share, rate and more games.
class HomeButtons : public engine::ComponentOf<HomeButtons> {
 public:
  engine::Ref<SoundMusicButtonControll> switches;  // the shell's switches and rate prompt

  bool OnMessage(std::string_view op) override {
    auto* c = ButtonActionController::Click.get();
    if (!c) return false;
    if (op == "Map") {
      c->SelectMap(1);
    } else if (op == "Classic") {
      c->ClassicScene(1);
    } else if (op == "Create") {
      if (auto* s = SoundController::Sound.get()) s->Click();
      World::Current().LoadScene("EditorScene");
    } else if (op == "Rate") {
      c->Rate();
      if (switches) switches->BRatee();  // the store page
    } else if (op == "More") {
      c->MoreGame();
      if (switches) switches->BMore();  // the maker's other games
    } else if (op == "Share") {
      // the share sheet lives on its own object when the platform has one
      if (auto* share = World::Current().FindObject("NativeShare")) share->SendMessage("Share");
    } else {
      return false;
    }
    return true;
  }
};

// The home screen's line while this game does not save; empty while it does.
std::string NotSavingText() {
  const std::string off = engine::PlayerPrefs::SavingOff();
  if (off.empty()) return "";
  if (off.rfind("another game", 0) == 0) return "Progress is not saved: another game uses it";
  if (off.rfind("the preferences file", 0) == 0)
    return "Progress is not saved: the saved file cannot be read";
  return "Progress is not saved";
}

void BuildHomeScene(World& w) {
  MenuCamera(w, 5);
  AddLastingObjects(w);
  shell::KeepNoteLooks(w);  // the note a link or a share puts up, prepared with the scene
  auto* canvas = MenuCanvas(w, "Canvas", 0);
  Backdrop(w, canvas, "Background", "art/menu/home_bg.svg");
  Title(w, canvas, A::Top, {0, -40});

  auto* buttons = w.CreateObject("HomeButtons")->AddComponent<HomeButtons>();
  GameObject* target = buttons->gameObject();

  // The panel slides in from the left.
  auto* panel = UIObject(w, "MenuPanel", canvas, A::Center, {-480, -40}, {420, 360});
  const Color green{0.2f, 0.66f, 0.36f, 1}, orange{0.95f, 0.55f, 0.18f, 1};
  auto* mapButton = MakeButton(w, panel, "MapButton", "Level Map", {0, 70}, {300, 84}, green);
  mapButton->target = target;
  mapButton->operation = "Map";
  auto* classic = MakeButton(w, panel, "ClassicButton", "Classic", {0, -40}, {300, 84}, orange);
  classic->target = target;
  classic->operation = "Classic";
  // the level editor, smaller: a way in for those who want to make levels
  engine::Text* createLabel = nullptr;
  auto* create = MakeButton(w, panel, "CreateButton", "Create", {0, -124}, {180, 50},
                            {0.55f, 0.3f, 0.8f, 1}, &createLabel);
  createLabel->fontSize = 22;
  create->target = target;
  create->operation = "Create";

  // The round buttons along the bottom.
  struct Icon {
    const char* name;
    const char* svg;
    const char* op;
  };
  const Icon icons[] = {{"ShareButton", "art/menu/icon_share.svg", "Share"},
                        {"RateUsButton", "art/menu/icon_rate.svg", "Rate"},
                        {"MoreGamesButton", "art/menu/icon_more.svg", "More"}};
  auto* row = UIObject(w, "IconRow", canvas, A::Bottom, {0, 120}, {440, 80});
  float x = 0;
  for (const Icon& ic : icons) {
    IconButton(w, row, ic.name, ic.svg, {x, 0}, {76, 76}, target, ic.op);
    x += 88;
  }
  // the music and sound switches with the rate prompt, at the row's left end
  buttons->switches = BuildSoundMusicButtons(w, canvas, A::Bottom, {-176, 120}, {-88, 120}, 76);

  // the share with the chooser
  w.CreateObject("NativeShare")->AddComponent<NativeShare>();

  auto* homeObj = w.CreateObject("Home");
  auto* home = homeObj->AddComponent<Home>();
  home->gameObjectTomove = panel;

  auto* policy = UIObject(w, "PolicyButton", canvas, A::Bottom, {0, 40}, {240, 40});
  auto* pl = Label(w, policy, "Privacy policy", 20, {1, 1, 1, 0.85f});
  pl->shadowColor = {0.1f, 0.02f, 0.2f, 0.7f};
  auto* pimg = Panel(policy, {0, 0, 0, 0}, 0);
  auto* pb = policy->AddComponent<engine::Button>();
  pb->targetGraphic = pimg;
  pb->target = homeObj;
  pb->operation = "OpenPolicy";

  // told on screen as well as in the log: a second game on the data folder,
  // a save file it may not read, --no-save
  if (const std::string text = NotSavingText(); !text.empty()) {
    auto* notice = UIObject(w, "SavingOffNotice", canvas, A::Bottom, {0, 186}, {520, 28});
    auto* label = Label(w, notice, text, 20, {1, 0.8f, 0.45f, 1});
    label->shadowColor = {0.1f, 0.02f, 0.2f, 0.8f};
  }

  // The quit popup, over everything, hidden until the back key.
  auto* popupCanvas = MenuCanvas(w, "PopupCanvas", 20);
  auto* popup = UIObject(w, "PopupAlert", popupCanvas, A::StretchAll, {0, 0}, {0, 0});
  Panel(popup, {0.02f, 0.01f, 0.08f, 0.66f}, 0);
  auto* card = Picture(w, popup, "Card", "art/menu/popup_card.svg", A::Center, {0, 0}, {400, 300});
  card->raycastTarget = true;
  auto* titleBox = UIObject(w, "Title", card->gameObject(), A::Center, {0, 96}, {360, 56});
  home->Titletext = Label(w, titleBox, "", 38, {1, 0.9f, 0.55f, 1});
  home->Titletext->shadowColor = {0.1f, 0.02f, 0.2f, 0.8f};
  auto* msgBox = UIObject(w, "Message", card->gameObject(), A::Center, {0, 20}, {340, 80});
  home->MessageText = Label(w, msgBox, "", 24, {0.95f, 0.93f, 1, 1});
  auto* yes = MakeButton(w, card->gameObject(), "YesButton", "Yes", {-90, -90}, {150, 60},
                         {0.85f, 0.3f, 0.3f, 1});
  yes->target = homeObj;
  yes->operation = "ExitOK";
  auto* no = MakeButton(w, card->gameObject(), "NoButton", "No", {90, -90}, {150, 60}, green);
  no->target = homeObj;
  no->operation = "ClosePopup";
  popup->SetActive(false);
  home->PopupAlert = popup;
}

}  // namespace

void RegisterHomeScene() {
  World::RegisterScene("HomeScene", BuildHomeScene);
}

}  // namespace scenes
