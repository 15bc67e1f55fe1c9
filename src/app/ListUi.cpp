/*
 * Loads one scene, steps it by a fixed sixtieth of a second and prints its buttons with their
 * state and place in the tree, the ads' copies aside. PlayScene is first turned into the scene the
 * level opens with, so the hint about the board's cells shows only when that is PlayScene itself.
 * The exit code is 0, or 2 for an unknown scene.
 */
#include "app/ListUi.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "scenes/Scenes.h"

namespace app {
namespace {

// Lists parents only, outermost first: a button in Panel in Canvas gives "Canvas/Panel", and a
// root object gives an empty path.
std::string PathOf(const engine::GameObject* o) {
  std::string p;
  for (o = o ? o->parent() : nullptr; o; o = o->parent()) p = o->name + (p.empty() ? "" : "/" + p);
  return p;
}

// The copies the house ads keep of their looks are never pressed.
bool InAdLooks(const engine::GameObject* o) {
  // The object's own name counts too; "Looks" alone, with nothing before it, does not match.
  for (; o; o = o->parent())
    if (o->name.size() > 5 && o->name.compare(o->name.size() - 5, 5, "Looks") == 0) return true;
  return false;
}

}  // namespace

int ListUi(const std::string& scene, const std::string& level) {
  using namespace engine;
  std::string first = scene;
  if (scene == "PlayScene") first = scenes::FirstScene(level.empty() ? "1" : level);
  if (!World::HasScene(first)) {
    std::fprintf(stderr, "pelmora: no scene named '%s'\n", scene.c_str());
    return 2;
  }
  World world;
  world.LoadSceneNow(first);
  // long enough for the map's buttons and a level's start; the loading scene
  // would move on to the home screen
  const int frames = first == "Loading" ? 2 : 150;
  Input::Reset();
  // 150 steps of 1/60 s make 2.5 seconds of game time.
  for (int i = 0; i < frames; ++i) {
    Input::BeginFrame();
    world.Step(1.0f / 60);
  }
  std::printf("UI objects a script can press in %s (\"press ui NAME\", \"release ui NAME\"):\n",
              world.activeScene().c_str());
  world.ForEach<Button>([&](Button& b) {
    const GameObject* o = b.gameObject();
    if (InAdLooks(o) || o->IsDestroyed()) return;
    std::printf("  %-22s %-7s %s\n", o->name.c_str(), o->activeInHierarchy() ? "shown" : "hidden",
                PathOf(o).c_str());
  });
  if (first == "PlayScene")
    std::printf(
        "and the board's cells: \"press cell X Y\" (x 0-6 from the left, y 0-8 from the "
        "bottom)\n");
  if (first == "MapScene") std::printf("and the levels' buttons: \"press level N\" (1-720)\n");
  std::printf("and while an ad's card shows: AdClose (both cards), AdPlay (the interstitial)\n");
  return 0;
}

}  // namespace app
