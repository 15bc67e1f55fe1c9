#include "scenes/Scenes.h"

#include "app/App.h"
#include "engine/Camera.h"
#include "engine/World.h"

namespace scenes {

void RegisterAll() {
  // The loading scene: only a camera until the game's scenes land.
  engine::World::RegisterScene("Loading", [](engine::World& w) {
    auto* cam = w.CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<engine::Camera>();
  });
}

std::string FirstScene(const app::Options& opt) { return "Loading"; }

void OnRunEnd(const app::Options& opt) {}

}  // namespace scenes
