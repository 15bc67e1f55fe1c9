/*
 * Draws a level button from its record and sorts each press into a tap or a scroll. OnMouseDown
 * clears movement and sets setstate; while setstate is on, CameraPosUpdate sets movement, and
 * OnMouseUp opens the level only if movement stayed false. A tap saves the marker's place, moves
 * the marker there and hands the record to the camera's popup, which switches enableclick off
 * until it is closed.
 */
#include "progress/Map.h"

#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Sprite.h"
#include "progress/CameraMovement.h"
#include "progress/DataLoader.h"
#include "progress/MapText.h"
#include "progress/PrefKeys.h"
#include "shell/SoundLink.h"

using engine::GameObject;

void Map::SetMapInfo() {
  if (!map) return;
  GameObject& self = transform();
  DataLoader* data = DataLoader::Data.get();
  auto sprite = [&](size_t i) { return data ? data->MapSprite[i] : nullptr; };
  // Child 0 is the body, child 1 the number and children 2 to 4 the stars, so the template's child
  // order must not change.
  auto* body = self.child(0) ? self.child(0)->GetComponent<engine::SpriteRenderer>() : nullptr;
  auto* collider = GetComponent<engine::Collider2D>();
  if (map->Locked) {
    if (body) body->sprite = sprite(DataLoader::SPRITE_LOCKED);
    for (int k = 2; k <= 4; ++k)
      if (auto* s = self.child(k) ? self.child(k)->GetComponent<engine::SpriteRenderer>() : nullptr)
        s->sprite = nullptr;
    if (collider) collider->set_enabled(false);
    if (self.child(1)) self.child(1)->SetActive(false);
    return;
  }
  // Undoes what the locked branch switched off, so the method can run again after a record is
  // unlocked.
  if (collider) collider->set_enabled(true);
  if (self.child(1)) self.child(1)->SetActive(true);
  if (body)
    body->sprite = sprite(map->Stars > 0 ? DataLoader::SPRITE_DONE : DataLoader::SPRITE_OPEN);
  // Stars at 1 fills child 2 and leaves children 3 and 4 as empty stars.
  for (int k = 0; k < 3; ++k)
    if (auto* s =
            self.child(k + 2) ? self.child(k + 2)->GetComponent<engine::SpriteRenderer>() : nullptr)
      s->sprite = sprite(k < map->Stars ? DataLoader::SPRITE_STAR : DataLoader::SPRITE_NOSTAR);
}

void Map::OnMouseDown() {
  CameraMovement::setstate = true;
  CameraMovement::movement = false;
  if (DataLoader::enableclick)
    if (auto* body = transform().child(0)) body->localScale = {BODY_SCALE, PRESSED_SCALE_Y, 1};
}

void Map::OnMouseUp() {
  CameraMovement::setstate = false;
  // The body comes back up whether or not the press counted: a press that
  // turned into a scroll must not leave it squashed.
  if (auto* body = transform().child(0)) body->localScale = {BODY_SCALE, BODY_SCALE, 1};
  if (DataLoader::enableclick && !CameraMovement::movement) {
    SoundLink::Click();
    const engine::Vec3 world = transform().position();
    // A button in the fourth row, at y -1.5, stores -1.0, which EntryHeight passes through
    // unchanged.
    const float y = world.y + 0.5f;
    PrefKeys::Set(PrefKeys::LASTPOS, y);
    engine::Debug::Log("savedy " + MapText::Float(y));
    PrefKeys::Set(PrefKeys::LASTPOSX, transform().localPosition.x);
    if (auto* cam = CameraMovement::mcamera.get()) {
      if (auto* marker = cam->StarPoint.get())
        marker->SetPosition(world + engine::Vec3(0, 0.5f, -0.2f));
      cam->PopUpShow(map);
    }
  }
  CameraMovement::movement = false;
}

bool Map::OnMessage(std::string_view op) {
  if (op == "OnMouseDown")
    OnMouseDown();
  else if (op == "OnMouseUp")
    OnMouseUp();
  else
    return false;
  return true;
}
