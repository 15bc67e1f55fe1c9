/*
 * Builds the pieces that menu screens have in common and returns the part a caller may go on to
 * adjust. Picture is the base: Backdrop, IconButton and Title start from it and then change its
 * size, its input or its children.
 */
#include "scenes/MenuKit.h"

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "shell/ScreenAdaptation.h"
#include "shell/UiKit.h"

namespace scenes::menu {

using namespace engine;

Camera* MenuCamera(World& w, float orthographicSize) {
  auto* camObj = w.CreateObject("Main Camera");
  // Set back to z -10 so that objects near z 0, and the map's tiles at z 10, lie in front of the
  // camera.
  camObj->localPosition = {0, 0, -10};
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = orthographicSize;
  cam->backgroundColor = {0.09f, 0.05f, 0.2f, 1};
  camObj->AddComponent<TallScreenWatcher>();
  return cam;
}

GameObject* MenuCanvas(World& w, const std::string& name, int order) {
  auto* o = w.CreateObject(name);
  o->AddComponent<Canvas>()->sortingOrder = order;
  return o;
}

Image* Picture(World& w, GameObject* parent, const std::string& name, const std::string& svg,
               RectTransform::Anchor a, Vec2 pos, Vec2 size) {
  auto* o = ui::UIObject(w, name, parent, a, pos, size);
  auto* img = o->AddComponent<Image>();
  img->sprite = Sprite::Get(svg);
  // Off by default, so a decoration does not block a button beneath it.
  img->raycastTarget = false;
  return img;
}

Image* Backdrop(World& w, GameObject* parent, const std::string& name, const std::string& svg) {
  Image* img = Picture(w, parent, name, svg, RectTransform::Anchor::Center, {0, 0}, {0, 0});
  auto* cover = img->gameObject()->AddComponent<CoverParent>();
  cover->aspect = kBackdropAspect;
  // The picture was made with zero size, so it is fitted at once. At 1440 to 800, a 480 by 800
  // parent gets a 1440 by 800 picture with 480 units cropped at each side.
  cover->Fit();
  return img;
}

Button* IconButton(World& w, GameObject* parent, const std::string& name, const std::string& svg,
                   Vec2 pos, Vec2 size, GameObject* target, const std::string& operation) {
  auto* img = Picture(w, parent, name, svg, RectTransform::Anchor::Center, pos, size);
  // Undoes Picture's default, since the picture itself has to receive the press.
  img->raycastTarget = true;
  auto* b = img->gameObject()->AddComponent<Button>();
  b->targetGraphic = img;
  // The target may be null with an empty operation; the map's Home button does this and sets
  // onClick instead.
  b->target = target;
  b->operation = operation;
  return b;
}

GameObject* Title(World& w, GameObject* parent, RectTransform::Anchor a, Vec2 pos) {
  auto* logo = Picture(w, parent, "Logo", "art/menu/logo.svg", a, pos, {400, 200});
  // A child of the logo, so moving the returned object carries the text along.
  auto* box = ui::UIObject(w, "TitleText", logo->gameObject(), RectTransform::Anchor::Center,
                           {0, -32}, {330, 70});
  auto* t = ui::Label(w, box, Application::productName(), 50, {1, 1, 1, 1});
  t->shadowColor = {0.42f, 0.2f, 0, 0.9f};
  t->shadowOffset = {3, -3};
  return logo->gameObject();
}

}  // namespace scenes::menu
