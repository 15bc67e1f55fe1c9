/*
 * Adds the objects that outlive a scene, each only while its class's static pointer is still
 * empty, so a scene built later skips those already there.
 */
#include "scenes/Lasting.h"

#include "engine/KeyboardFocus.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "shell/AdController.h"
#include "shell/BackKey.h"
#include "shell/ButtonActionController.h"
#include "shell/MusicController.h"
#include "shell/SoundController.h"

namespace scenes {

void AddLastingObjects(engine::World& w) {
  if (!ButtonActionController::Click)
    w.CreateObject("ButtonActionController")->AddComponent<ButtonActionController>();
  if (!SoundController::Sound) w.CreateObject("Sound")->AddComponent<SoundController>();
  if (!MusicController::Music) w.CreateObject("Music")->AddComponent<MusicController>();
  if (!AdController::controller) w.CreateObject("AdController")->AddComponent<AdController>();
  if (!shell::BackKey::current) w.CreateObject("BackKey")->AddComponent<shell::BackKey>();
  if (!engine::KeyboardFocus::current) {
    // the focus ring for keyboard play, over every canvas
    auto* root = w.CreateObject("KeyboardFocus");
    // The map scene's canvases go up to 12, so 1000 leaves the ring above all of them.
    root->AddComponent<engine::Canvas>()->sortingOrder = 1000;
    auto* ring = w.CreateObject("FocusRing", root);
    auto* rt = ring->AddComponent<engine::RectTransform>();
    auto* img = ring->AddComponent<engine::Image>();
    img->sprite = engine::Sprite::Get("art/ui/focus_ring.svg");
    // The ring lies over the control it marks; as a raycast target it would catch the clicks meant
    // for that control.
    img->raycastTarget = false;
    ring->SetActive(false);
    // KeyboardFocus gets the ring's RectTransform, while the ring itself starts inactive.
    root->AddComponent<engine::KeyboardFocus>()->ring = rt;
  }
}

}  // namespace scenes
