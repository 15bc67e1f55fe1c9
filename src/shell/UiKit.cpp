/*
 * Builds UI pieces in layers: UIObject makes an anchored object, Panel and Label add graphics to
 * one, and MakeButton combines all three. No state is kept between calls; the returned pointers
 * let callers adjust the parts afterwards.
 */
#include "shell/UiKit.h"

#include "engine/World.h"

namespace ui {

using namespace engine;

GameObject* UIObject(World& w, const std::string& name, GameObject* parent, RectTransform::Anchor a,
                     Vec2 pos, Vec2 size) {
  auto* o = w.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Set(a, pos, size);
  return o;
}

Image* Panel(GameObject* o, Color c, float radius) {
  auto* img = o->AddComponent<Image>();
  img->color = c;
  img->cornerRadius = radius;
  return img;
}

Text* Label(World& w, GameObject* parent, const std::string& s, float size, Color c,
            TextAnchor align) {
  // Zero size on a stretched anchor leaves no margin; for one, pass an inset child as the parent.
  auto* o = UIObject(w, "Text", parent, RectTransform::Anchor::StretchAll, {0, 0}, {0, 0});
  auto* t = o->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = c;
  t->alignment = align;
  return t;
}

Button* MakeButton(World& w, GameObject* parent, const std::string& name, const std::string& label,
                   Vec2 pos, Vec2 size, Color face, Text** labelOut) {
  auto* o = UIObject(w, name, parent, RectTransform::Anchor::Center, pos, size);
  auto* shade = UIObject(w, "Shade", o, RectTransform::Anchor::StretchAll, {0, -4}, {0, 0});
  Panel(shade, {0.05f, 0.02f, 0.15f, 0.55f}, 18)->raycastTarget = false;
  auto* faceObj = UIObject(w, "Face", o, RectTransform::Anchor::StretchAll, {0, 0}, {0, 0});
  auto* img = Panel(faceObj, face, 18);
  // Spans the face's top, 16 units narrower and 38% of the button's height: 38 units for a height
  // of 100.
  auto* shine = UIObject(w, "Shine", faceObj, RectTransform::Anchor::StretchTop, {0, -4},
                         {-16, size.y * 0.38f});
  Panel(shine, {1, 1, 1, 0.18f}, 12)->raycastTarget = false;
  Text* t = Label(w, faceObj, label, 26, {1, 1, 1, 1});
  t->shadowColor = {0.1f, 0.03f, 0.2f, 0.6f};
  if (labelOut) *labelOut = t;
  auto* b = o->AddComponent<Button>();
  // The Button sits on the outer object but uses the face as its graphic; shade and shine take no
  // touches.
  b->targetGraphic = img;
  return b;
}

}  // namespace ui
