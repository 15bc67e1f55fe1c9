/*
 * Turns the scroll content's position into the camera's height, moves the sound and music objects
 * along with it, and runs the popup that opens a level. On Start the content is placed from the
 * saved LASTPOS and the camera is derived from it, so the content position is the master value.
 * Showing the popup freezes the map and UnfreezeMap releases it. The static setstate and movement
 * flags are shared with the level buttons, which use them to tell a tap from a scroll.
 */
#include "progress/CameraMovement.h"

#include <cstdio>

#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "progress/DataLoader.h"
#include "progress/MapText.h"
#include "progress/PrefKeys.h"
#include "shell/AdLink.h"
#include "shell/ButtonActionController.h"
#include "shell/MusicController.h"
#include "shell/ScreenAdaptation.h"
#include "shell/SoundLink.h"

float CameraMovement::EntryHeight(float y) {
  // The first three rows store 3.5, 2.0 and 0.5; all of them (and 3.0) show
  // the top of the map.
  if (y == 3.5f || y == 3.0f || y == 2.0f || y == 0.5f) return TOP_POS;
  return y;
}

// Height 0.88394022 is about 84.5 content units, so TOP_POS gives about -10449.5; a lower camera
// means a larger content position.
float CameraMovement::ContentY(float cameraY) {
  return -CONTENT_ORIGIN - cameraY / DISTANCE;
}

float CameraMovement::CameraY(float contentY) {
  return -DISTANCE * (contentY + CONTENT_ORIGIN);
}

void CameraMovement::SetBlocking(engine::CanvasGroup* fade, bool block) {
  if (!fade) return;
  fade->blocksRaycasts = block;
  fade->alpha = block ? 1.0f : 0.0f;
}

void CameraMovement::Awake() {
  mcamera = this;
  TallScreen::Apply();
}

void CameraMovement::Start() {
  soundObject = engine::World::Current().FindObject("Sound");
  MusicObject = engine::World::Current().FindObject("Music");
  // The two objects must be looked up first, because the CameraPosUpdate inside setLastpos moves
  // them to the camera.
  setLastpos();
  SetPoint();
  if (AdLink::On()) {
    AdLink::LoadAdmodTopBanner();
    AdLink::HideAdmobBanner();
  }
  if (MusicObject)
    if (auto* m = MusicObject->GetComponent<MusicController>()) m->PlayHomeMusic();
}

void CameraMovement::OnDestroy() {
  // Another instance may have registered itself already, so only this one's own entry is removed;
  // the flags are static and would otherwise stay set into the next scene.
  if (mcamera.get() == this) mcamera.reset();
  setstate = false;
  movement = false;
}

void CameraMovement::CameraPosUpdate() {
  if (!container) return;
  const float a = container->anchoredPosition.y;
  engine::Vec3 p = transform().position();
  p.y = -distance * (a + CONTENT_ORIGIN);
  transform().SetPosition(p);
  // Content that moves while a button is held marks the press as a scroll, and Map::OnMouseUp then
  // opens nothing.
  if (setstate) movement = true;
  if (soundObject) soundObject->SetPosition(p);
  if (MusicObject) MusicObject->SetPosition(p);
}

void CameraMovement::setLastpos() {
  const float y = EntryHeight(PrefKeys::Get(PrefKeys::LASTPOS));
  if (container) container->anchoredPosition.y = -CONTENT_ORIGIN - y / distance;
  CameraPosUpdate();
}

void CameraMovement::SetPoint() {
  const float x = PrefKeys::Get(PrefKeys::LASTPOSX);
  const float y = PrefKeys::Get(PrefKeys::LASTPOS);
  engine::Debug::Log("x - " + MapText::Float(x));
  if (StarPoint) StarPoint->localPosition = {x, y, StarPoint->localPosition.z};
}

void CameraMovement::PopUpShow(std::shared_ptr<Player> record) {
  if (!record) return;
  isPopup = true;
  FreezeMap();
  map = record;
  // With Stars at 2 the slots get full, full, empty.
  for (int k = 0; k < 3; ++k)
    if (auto* img = popupStars[k].get()) img->sprite = star[k < record->Stars ? 0 : 1];
  if (popupScore) popupScore->text = std::to_string(record->HightScore);
  if (popupLevel) {
    char buf[16];
    // Pads to two digits: 7 reads "07", while 120 stays "120".
    std::snprintf(buf, sizeof buf, "%02d", record->Level);
    popupLevel->text = buf;
  }
  if (PopUp) {
    if (auto* anim = PopUp->GetComponent<engine::Animation>()) {
      anim->set_enabled(true);
      anim->Play();
    }
    PopUp->SetActive(true);
  }
}

void CameraMovement::FreezeMap() {
  DataLoader::enableclick = false;
  SetBlocking(fade.get(), true);
}

void CameraMovement::UnfreezeMap() {
  SoundLink::Click();
  if (PopUp) PopUp->SetActive(false);
  isPopup = false;
  DataLoader::enableclick = true;
  SetBlocking(fade.get(), false);
}

void CameraMovement::ArcadeScene() {
  if (auto* c = ButtonActionController::Click.get()) c->ArcadeScene(map);
}

bool CameraMovement::OnMessage(std::string_view op) {
  if (op == "UnfreezeMap")
    UnfreezeMap();
  else if (op == "ArcadeScene")
    ArcadeScene();
  else if (op == "CameraPosUpdate")
    CameraPosUpdate();
  else
    return false;
  return true;
}
