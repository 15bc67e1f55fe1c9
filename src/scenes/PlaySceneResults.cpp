// The pause panel and simple result panels of the play scene: a dimmed
// screen, a title and the buttons that go on. They stand in until the result
// screens with stars, time bonus and reward offers arrive.
#include <string>

#include "engine/UI.h"
#include "engine/World.h"
#include "level/Timer.h"
#include "scenes/PlayScene.h"
#include "scenes/ShellUi.h"
#include "scenes/UiKit.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;
using A = engine::RectTransform::Anchor;
using namespace scenes::ui;

// A text in a box of its own, with a soft shadow.
void Caption(World& w, GameObject* parent, const std::string& s, float size, Color c, Vec2 pos,
             Vec2 box) {
  auto* holder = UIObject(w, "Caption", parent, A::Center, pos, box);
  Label(w, holder, s, size, c)->shadowColor = {0.08f, 0.02f, 0.18f, 0.7f};
}

// A button that sends `operation` to the timer when clicked.
void PanelButton(World& w, GameObject* panel, Timer* timer, const std::string& label,
                 const std::string& operation, Vec2 pos, Color face) {
  auto* b = MakeButton(w, panel, operation + "Button", label, pos, {200, 58}, face);
  b->target = timer->gameObject();
  b->operation = operation;
}

// A switched-off panel: the dimmed screen (which takes every touch), a card,
// its title and a line under it. Returns the card.
GameObject* ResultPanel(World& w, GameObject* canvas, const std::string& name,
                        const std::string& title, const std::string& line) {
  auto* root = UIObject(w, name, canvas, A::StretchAll, {0, 0}, {0, 0});
  Panel(root, {0.02f, 0.01f, 0.08f, 0.62f}, 0);
  auto* card = UIObject(w, "Card", root, A::Center, {0, 0}, {380, 300});
  Panel(card, {0.16f, 0.09f, 0.33f, 0.96f}, 26);
  auto* rim = UIObject(w, "Rim", card, A::StretchTop, {0, -6}, {-24, 4});
  Panel(rim, {0.95f, 0.78f, 0.36f, 0.9f}, 2)->raycastTarget = false;
  Caption(w, card, title, 40, {1, 0.9f, 0.55f, 1}, {0, 88}, {360, 60});
  Caption(w, card, line, 22, {0.92f, 0.9f, 1, 1}, {0, 34}, {360, 40});
  root->SetActive(false);
  return card;
}

}  // namespace

void BuildPlayResults(World& w, PlaySceneParts& parts) {
  Timer* timer = parts.timer.get();
  if (!timer) return;
  auto* canvasObj = w.CreateObject("ResultCanvas");
  canvasObj->AddComponent<engine::Canvas>()->sortingOrder = 30;
  const Color green{0.2f, 0.62f, 0.38f, 1}, violet{0.45f, 0.3f, 0.85f, 1};

  GameObject* pause = ResultPanel(w, canvasObj, "PauseUI", "Paused", "Take a breath.");
  PanelButton(w, pause, timer, "Resume", "Resume", {0, -30}, green);
  PanelButton(w, pause, timer, "Restart", "Restart", {0, -100}, violet);
  BuildAudioSwitchButtons(w, pause, {-138, 98}, {138, 98}, 56);
  BuildPlayShareButton(w, pause, {146, -100}, 48);
  timer->PauseUI = pause->parent();

  GameObject* win = ResultPanel(w, canvasObj, "WinUI", "Level complete!", "Well played.");
  PanelButton(w, win, timer, "Next level", "Next", {0, -30}, green);
  PanelButton(w, win, timer, "Play again", "Restart", {0, -100}, violet);
  timer->WinUI = win->parent();

  GameObject* lose = ResultPanel(w, canvasObj, "LoseUI", "Time's up!", "So close. Once more?");
  PanelButton(w, lose, timer, "Try again", "Restart", {0, -60}, green);
  timer->LoseUI = lose->parent();
}

}  // namespace scenes
