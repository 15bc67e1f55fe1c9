// The boosters' part of the play scene: the three round booster buttons
// (multi-colour, row, extra time) on the left just above the board, with
// their count badges, attention arrows and armed glow, and the instruction
// overlay with its pulsing hand beside them. (Under the board the banner
// takes the screen's bottom edge; the characters stand above the board's
// middle and right.)
#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "match/BoosterInstruction.h"
#include "match/GameController.h"
#include "scenes/PlayScene.h"
#include "shell/SoundLink.h"
#include "shell/UiKit.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Image;
using engine::Vec2;
using engine::World;
using A = engine::RectTransform::Anchor;
using Booster = GameController::BoosterType;

constexpr float kButtonSize = 54;
constexpr float kFrameRim = 0.12f;  // the board frame's width outside the cells

// The look of one booster button, kept in step with the play controller:
// the badge reads "1" (green) while the booster is ready and "+" (orange,
// a video earns one) while it is not; the armed booster's button glows.
class BoosterButtonLook : public engine::ComponentOf<BoosterButtonLook> {
 public:
  Booster kind = Booster::None;  // ExtraTime: the extra-time button
  engine::Ref<Image> glow, badge;
  engine::Ref<engine::Text> count;
  engine::SpritePtr ready, offer;

  void Update() override {
    GameController* gc = GameController::action.get();
    if (!gc) return;
    bool available = false;
    if (kind == Booster::MultiColor) available = gc->isMultiColorAvailable;
    if (kind == Booster::Raw) available = gc->isRawAvailable;
    const bool armed = kind != Booster::ExtraTime && gc->currentBooster == kind;
    if (badge) {
      badge->sprite = available ? ready : offer;
      badge->gameObject()->SetActive(!armed);
    }
    if (count) {
      count->text = kind == Booster::ExtraTime ? "+5" : available ? "1" : "+";
      count->fontSize = kind == Booster::ExtraTime ? 11.5f : 15;
    }
    if (glow) {
      // a slow shimmer while the booster waits for its jewel
      const float t = static_cast<float>(engine::Time::time());
      glow->color.a = armed ? 0.75f + 0.25f * std::sin(t * 6.0f) : 0.0f;
    }
  }
};

// The canvas point at a world height: the window shows a fixed height of the
// world, so a world y is a fixed fraction of the window's height.
float ScreenFraction(const PlaySceneParts& parts, float worldY) {
  const engine::Camera* cam = parts.camera.get();
  if (!cam) return 0.5f;
  const float halfH = cam->shownHalfSize().y;
  const float bottom = cam->gameObject()->position().y - halfH;
  return (worldY - bottom) / (2 * halfH);
}

// An image that lets touches through to the board.
Image* Picture(GameObject* o, const std::string& path, Vec2 size) {
  auto* img = o->AddComponent<Image>();
  img->sprite = engine::Sprite::Get(path, size.x, size.y);
  img->raycastTarget = false;
  img->preserveAspect = true;
  return img;
}

// A booster button: child 0 its armed glow, child 1 its attention arrow
// (hidden until a booster is ready), child 2 its face, child 3 its badge.
GameObject* BoosterButton(World& w, GameObject* bar, GameObject* controller,
                          const std::string& name, const std::string& face,
                          const std::string& operation, float x, Booster kind) {
  auto* o = ui::UIObject(w, name, bar, A::Center, {x, 0}, {kButtonSize, kButtonSize});
  auto* look = o->AddComponent<BoosterButtonLook>();
  look->kind = kind;

  auto* glowObj =
      ui::UIObject(w, "Glow", o, A::Center, {0, 0}, {kButtonSize * 1.5f, kButtonSize * 1.5f});
  look->glow = Picture(glowObj, "art/boosters/glow.svg", {1.5f, 1.5f});
  look->glow->color.a = 0;

  // the arrow stands over the button and points down at it; its tip is its
  // pivot, so its pulse stays on the button
  auto* arrow = ui::UIObject(w, "Arrow", o, A::Top, {0, 2}, {26, 26});
  arrow->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.05f};
  Picture(arrow, "art/boosters/arrow.svg", {0.64f, 0.64f});
  engine::Tween::ScaleLoop(arrow, {0.72f, 0.72f, 1}, 0.45f);
  arrow->SetActive(false);

  auto* faceObj = ui::UIObject(w, "Face", o, A::StretchAll, {0, 0}, {0, 0});
  auto* img = faceObj->AddComponent<Image>();
  img->sprite = engine::Sprite::Get(face, 1.2f, 1.2f);
  img->preserveAspect = true;

  auto* badgeObj = ui::UIObject(w, "Badge", o, A::BottomRight, {5, -3}, {23, 23});
  look->ready = engine::Sprite::Get("art/boosters/badge_ready.svg", 0.48f, 0.48f);
  look->offer = engine::Sprite::Get("art/boosters/badge_offer.svg", 0.48f, 0.48f);
  look->badge = Picture(badgeObj, "art/boosters/badge_offer.svg", {0.48f, 0.48f});
  look->badge->alsoShows = {look->ready};
  engine::Text* t = ui::Label(w, badgeObj, "+", 15, {1, 1, 1, 1});
  t->shadowColor = {0.15f, 0.05f, 0.2f, 0.8f};
  t->shadowOffset = {1, -1};
  look->count = t;

  auto* b = o->AddComponent<engine::Button>();
  b->targetGraphic = img;
  b->target = controller;
  b->operation = operation;
  b->pressedScale = 0.9f;
  b->onClick = [] { SoundLink::Click(); };
  return o;
}

}  // namespace

void BuildPlayBoosters(World& w, PlaySceneParts& parts) {
  // the play controller made by the match engine's part (it publishes itself
  // only once the scene is built)
  GameObject* controller = w.FindObject("GameController");
  GameController* gc = controller ? controller->GetComponent<GameController>() : nullptr;
  if (!gc || !parts.BoardRoot) return;

  auto* canvasObj = w.CreateObject("BoosterCanvas");
  canvasObj->AddComponent<engine::Canvas>()->sortingOrder = 12;

  // The buttons stand in a row on the board's top edge, to the left.
  const float boardTop = parts.BoardRoot->position().y + 8.5f + kFrameRim;
  const float top = ScreenFraction(parts, boardTop);
  auto* bar = ui::UIObject(w, "BoosterBar", canvasObj, A::Center, {-146, 8},
                           {3 * kButtonSize + 24, kButtonSize});
  auto* barRect = bar->GetComponent<engine::RectTransform>();
  barRect->anchorMin.y = barRect->anchorMax.y = top;
  barRect->pivot = {0.5f, 0};
  const float step = kButtonSize + 10;
  GameObject* multi =
      BoosterButton(w, bar, controller, "MultiColorBooster", "art/boosters/button_multi.svg",
                    "EnableMultiColor", -step, Booster::MultiColor);
  GameObject* raw = BoosterButton(w, bar, controller, "RawBooster", "art/boosters/button_row.svg",
                                  "EnableRawBooster", 0, Booster::Raw);
  BoosterButton(w, bar, controller, "ExtraTimeBooster", "art/boosters/button_time.svg",
                "EnableExtraTimeBooster", step, Booster::ExtraTime);
  gc->MultiColorBoosterButton = multi;
  gc->RawDestroyBoosterButton = raw;

  // The instruction overlay: a card beside the buttons and a hand whose
  // fingertip rests on the board's top edge. Nothing of it takes a touch, so
  // the tap goes through to the jewel.
  auto* overlay = ui::UIObject(w, "BoosterInstruction", canvasObj, A::StretchAll, {0, 0}, {0, 0});
  auto* bi = overlay->AddComponent<BoosterInstruction>();
  auto* card = ui::UIObject(w, "Card", overlay, A::Center, {92, 6}, {272, 62});
  auto* cardRect = card->GetComponent<engine::RectTransform>();
  cardRect->anchorMin.y = cardRect->anchorMax.y = top;
  cardRect->pivot = {0.5f, 0};
  auto* cardImg = card->AddComponent<Image>();
  cardImg->sprite = engine::Sprite::Get("art/boosters/card.svg", 8.4f, 2.0f);
  cardImg->raycastTarget = false;
  auto* textBox = ui::UIObject(w, "Text", card, A::StretchAll, {-24, 2}, {-76, -12});
  engine::Text* text =
      ui::Label(w, textBox, "Tap a jewel to use your booster", 18, {1, 0.95f, 0.82f, 1});
  text->shadowColor = {0.08f, 0.02f, 0.18f, 0.8f};
  bi->instructionText = text;

  auto* handObj = ui::UIObject(w, "Hand", overlay, A::Center, {196, -16}, {60, 84});
  auto* handRect = handObj->GetComponent<engine::RectTransform>();
  handRect->anchorMin.y = handRect->anchorMax.y = top;
  handRect->pivot = {0.5f, 0.03f};  // the fingertip
  bi->handImage = Picture(handObj, "art/boosters/hand.svg", {1.0f, 1.4f});

  bi->MultiColorBooster = multi;
  bi->RawBooster = raw;
  gc->boosterInstruction = bi;
  overlay->SetActive(false);
}

}  // namespace scenes
