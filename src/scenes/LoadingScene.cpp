// The loading scene: the game's title over a painted sky and the loading bar.
#include "engine/World.h"
#include "scenes/Lasting.h"
#include "scenes/MenuKit.h"
#include "shell/LoadWaiting.h"
#include "shell/UiKit.h"

namespace scenes {
namespace {

using engine::RectTransform;
using A = engine::RectTransform::Anchor;
using namespace ui;
using namespace scenes::menu;

void BuildLoadingScene(engine::World& w) {
  MenuCamera(w, 5);
  AddLastingObjects(w);
  auto* canvas = MenuCanvas(w, "Canvas", 0);
  Backdrop(w, canvas, "Background", "art/menu/loading_bg.svg")->preserveAspect = false;
  Title(w, canvas, A::Center, {0, 150});
  auto* frame =
      Picture(w, canvas, "BarFrame", "art/menu/bar_frame.svg", A::Center, {0, -220}, {340, 46});
  // Being a child of the frame, the fill follows its place. The stretched anchors take the
  // parent's size and add -16 to each side length, so a 340 by 46 frame holds a 324 by 30 bar, 8
  // units in from every edge.
  auto* fill = Picture(w, frame->gameObject(), "Bar", "art/menu/bar_fill.svg", A::StretchAll,
                       {0, 0}, {-16, -16});
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  auto* caption = UIObject(w, "Caption", canvas, A::Center, {0, -270}, {340, 40});
  Label(w, caption, "Loading...", 24, {1, 0.95f, 0.8f, 1})->shadowColor = {0.1f, 0.02f, 0.2f, 0.7f};

  auto* loader = w.CreateObject("LoadWaiting")->AddComponent<LoadWaiting>();
  // The loader holds the very image set to 0 above, so progress shows by raising its fillAmount.
  loader->loadbar = fill;
}

}  // namespace

// The builder has internal linkage, so other files can reach it only through this registration.
void RegisterLoadingScene() {
  engine::World::RegisterScene("Loading", BuildLoadingScene);
}

}  // namespace scenes
