#pragma once
// The map scene's camera: follows the scroll view, comes back to the row last
// chosen, places and glides the level marker, and runs the level popup.
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "progress/Player.h"

class CameraMovement : public engine::ComponentOf<CameraMovement> {
 public:
  // World units per unit of the scroll content's anchored position, and the
  // content position at which the camera sits at height 0.
  static constexpr float DISTANCE = 0.0104608303f;
  static constexpr float CONTENT_ORIGIN = 10365;
  // The camera height used for the first rows of the map.
  static constexpr float TOP_POS = 0.88394022f;

  static inline engine::Ref<CameraMovement> mcamera;
  // Level index the marker glides to when the map opens; -1 for none.
  static inline int StarPointMoveIndex = -1;
  // The map scrolled during the current press.
  static inline bool movement = false;
  // A level button is being pressed.
  static inline bool setstate = false;

  engine::Ref<engine::RectTransform> container;
  engine::Ref<engine::ScrollView> scroll;
  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::GameObject> StarPoint;
  engine::SpritePtr star[2];  // full, empty
  engine::Ref<engine::CanvasGroup> fade;
  float distance = DISTANCE;
  bool isPopup = false;
  engine::Ref<engine::GameObject> soundObject, MusicObject;
  std::shared_ptr<Player> map;
  // Children of the popup that show the record (stars, best score, level).
  engine::Ref<engine::Image> popupStars[3];
  engine::Ref<engine::Text> popupScore, popupLevel;

  // The camera height that LASTPOS `y` brings the camera to on entry.
  static float EntryHeight(float y);
  // The content position that puts the camera at height y, and back.
  static float ContentY(float cameraY);
  static float CameraY(float contentY);
  // Lets the dimming layer block touches (and shows it) or not.
  static void SetBlocking(engine::CanvasGroup* fade, bool block);

  void CameraPosUpdate();
  void setLastpos();
  void SetPoint();
  void PopUpShow(std::shared_ptr<Player> record);
  void FreezeMap();
  void UnfreezeMap();
  void ArcadeScene();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view operation) override;
};
