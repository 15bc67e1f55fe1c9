// The pause panel and simple result panels of the play scene: a dimmed
// screen, a title and the buttons that go on. They stand in until the result
// screens with stars, time bonus and reward offers arrive.
#include <string>

#include "engine/UI.h"
#include "engine/World.h"
#include "level/Timer.h"
#include "scenes/PlayScene.h"

namespace scenes {
namespace {

using engine::Button;
using engine::Canvas;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vec2;
using engine::World;
using A = RectTransform::Anchor;

GameObject* UIObject(World& w, const std::string& name, GameObject* parent, A anchor, Vec2 pos,
                     Vec2 size) {
  auto* o = w.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Set(anchor, pos, size);
  return o;
}

Image* Fill(GameObject* o, Color c, float radius, bool takesTouches) {
  auto* img = o->AddComponent<Image>();
  img->color = c;
  img->cornerRadius = radius;
  img->raycastTarget = takesTouches;
  return img;
}

Text* Label(World& w, GameObject* parent, const std::string& s, float size, Color c, Vec2 pos,
            Vec2 box) {
  auto* o = UIObject(w, "Text", parent, A::Center, pos, box);
  auto* t = o->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = c;
  t->alignment = TextAnchor::MiddleCenter;
  t->shadowColor = {0.08f, 0.02f, 0.18f, 0.7f};
  return t;
}

// A rounded button that sends `operation` to the timer when clicked.
void PanelButton(World& w, GameObject* panel, Timer* timer, const std::string& label,
                 const std::string& operation, Vec2 pos, Color face) {
  auto* o = UIObject(w, operation + "Button", panel, A::Center, pos, {200, 58});
  auto* shade = UIObject(w, "Shade", o, A::StretchAll, {0, -4}, {0, 0});
  Fill(shade, {0.05f, 0.02f, 0.15f, 0.55f}, 18, false);
  auto* faceObj = UIObject(w, "Face", o, A::StretchAll, {0, 0}, {0, 0});
  Image* img = Fill(faceObj, face, 18, true);
  auto* shine = UIObject(w, "Shine", faceObj, A::StretchTop, {0, -4}, {-16, 22});
  Fill(shine, {1, 1, 1, 0.18f}, 12, false);
  Label(w, faceObj, label, 26, {1, 1, 1, 1}, {0, 0}, {200, 58});
  auto* b = o->AddComponent<Button>();
  b->targetGraphic = img;
  b->target = timer->gameObject();
  b->operation = operation;
}

// A switched-off panel: the dimmed screen (which takes every touch), a card,
// its title and a line under it.
GameObject* Panel(World& w, GameObject* canvas, const std::string& name, const std::string& title,
                  const std::string& line) {
  auto* root = UIObject(w, name, canvas, A::StretchAll, {0, 0}, {0, 0});
  Fill(root, {0.02f, 0.01f, 0.08f, 0.62f}, 0, true);
  auto* card = UIObject(w, "Card", root, A::Center, {0, 0}, {380, 300});
  Fill(card, {0.16f, 0.09f, 0.33f, 0.96f}, 26, true);
  auto* rim = UIObject(w, "Rim", card, A::StretchTop, {0, -6}, {-24, 4});
  Fill(rim, {0.95f, 0.78f, 0.36f, 0.9f}, 2, false);
  Label(w, card, title, 40, {1, 0.9f, 0.55f, 1}, {0, 88}, {360, 60});
  Label(w, card, line, 22, {0.92f, 0.9f, 1, 1}, {0, 34}, {360, 40});
  root->SetActive(false);
  return card;
}

}  // namespace

void BuildPlayResults(World& w, PlaySceneParts& parts) {
  Timer* timer = parts.timer.get();
  if (!timer) return;
  auto* canvasObj = w.CreateObject("ResultCanvas");
  canvasObj->AddComponent<Canvas>()->sortingOrder = 30;
  const Color green{0.2f, 0.62f, 0.38f, 1}, violet{0.45f, 0.3f, 0.85f, 1};

  GameObject* pause = Panel(w, canvasObj, "PauseUI", "Paused", "Take a breath.");
  PanelButton(w, pause, timer, "Resume", "Resume", {0, -30}, green);
  PanelButton(w, pause, timer, "Restart", "Restart", {0, -100}, violet);
  timer->PauseUI = pause->parent();

  GameObject* win = Panel(w, canvasObj, "WinUI", "Level complete!", "Well played.");
  PanelButton(w, win, timer, "Next level", "Next", {0, -30}, green);
  PanelButton(w, win, timer, "Play again", "Restart", {0, -100}, violet);
  timer->WinUI = win->parent();

  GameObject* lose = Panel(w, canvasObj, "LoseUI", "Time's up!", "So close. Once more?");
  PanelButton(w, lose, timer, "Try again", "Restart", {0, -60}, green);
  timer->LoseUI = lose->parent();
}

}  // namespace scenes
