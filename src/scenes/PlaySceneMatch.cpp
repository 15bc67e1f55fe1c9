// The match engine's part of the play scene: the play controller, the
// selection marker and the first-level popup.
#include "board/SpawnController.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "match/GameController.h"
#include "scenes/PlayScene.h"

namespace {

// The first-level popup: a short note over the board that a tap anywhere
// closes (the popup's close button).
class FirstLevelPopupClose : public engine::ComponentOf<FirstLevelPopupClose> {
 public:
  void Update() override {
    if (engine::Input::GetMouseButtonDown(0) && GameController::action)
      GameController::action->HideFirstLevelPopup();
  }
};

}  // namespace

namespace scenes {

void BuildPlayMatch(engine::World& world, PlaySceneParts& parts) {
  engine::GameObject* obj = world.CreateObject("GameController");
  auto* gc = obj->AddComponent<GameController>();
  gc->drop = parts.drop;

  // The selection marker, drawn over the jewels in board units.
  engine::GameObject* parent = parts.JewelParent ? parts.JewelParent.get() : nullptr;
  engine::GameObject* selector = world.CreateObject("Selector", parent);
  auto* sr = selector->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Sprite::Get("art/jewels/selector.svg", 1.1f, 1.1f);
  sr->sortingOrder = PlaySceneParts::ORDER_JEWEL + 1;
  selector->localPosition = {0, 0, -0.1f};
  selector->SetActive(false);
  gc->Selector = selector;

  // The first-level popup, shown on levels 1 and 2 by the start sequence.
  // It sits over the board's centre, cell (3, 4).
  engine::GameObject* board = parts.BoardRoot ? parts.BoardRoot.get() : nullptr;
  engine::GameObject* popup = world.CreateObject("FirstLevelPopup", board);
  popup->localPosition = {3, 4, -5};
  auto* back = popup->AddComponent<engine::SpriteRenderer>();
  back->sprite = engine::Sprite::Get("art/ui/board_back.svg", 6.4f, 3.2f);
  back->sortingOrder = PlaySceneParts::ORDER_UI + 5;
  engine::GameObject* line1 = world.CreateObject("Text", popup);
  line1->localPosition = {0, 0.6f, -0.1f};
  auto* t1 = line1->AddComponent<engine::TextMesh>();
  t1->text = "Swap two neighbouring jewels";
  t1->characterSize = 0.38f;
  t1->sortingOrder = PlaySceneParts::ORDER_UI + 6;
  engine::GameObject* line2 = world.CreateObject("Text2", popup);
  line2->localPosition = {0, 0, -0.1f};
  auto* t2 = line2->AddComponent<engine::TextMesh>();
  t2->text = "to line up three of a colour.";
  t2->characterSize = 0.38f;
  t2->sortingOrder = PlaySceneParts::ORDER_UI + 6;
  engine::GameObject* line3 = world.CreateObject("Close", popup);
  line3->localPosition = {0, -0.9f, -0.1f};
  auto* t3 = line3->AddComponent<engine::TextMesh>();
  t3->text = "Tap to play";
  t3->characterSize = 0.32f;
  t3->color = {1, 0.85f, 0.3f, 1};
  t3->sortingOrder = PlaySceneParts::ORDER_UI + 6;
  popup->AddComponent<FirstLevelPopupClose>();
  popup->SetActive(false);
  gc->FirstLevelPopup = popup;
}

}  // namespace scenes
