#pragma once
// Pieces the loading, home and map screens share: the menu camera, a picture
// on a canvas, an icon button and a popup card.
#include <string>

#include "engine/Math.h"
#include "engine/UI.h"

namespace engine {
class World;
class GameObject;
class Camera;
}  // namespace engine

namespace scenes::menu {

// The camera of a menu screen, with the tall-screen watcher.
engine::Camera* MenuCamera(engine::World& w, float orthographicSize);
// A canvas object with its sorting order.
engine::GameObject* MenuCanvas(engine::World& w, const std::string& name, int order);
// A picture filling a rectangle of `parent`.
engine::Image* Picture(engine::World& w, engine::GameObject* parent, const std::string& name,
                       const std::string& svg, engine::RectTransform::Anchor a, engine::Vec2 pos,
                       engine::Vec2 size);
// A painted backdrop covering `parent` (the window, for a canvas) at its own
// shape, cropped where the window is narrower or wider, never stretched. The
// backdrops are three portrait screens wide (kBackdropAspect).
inline constexpr float kBackdropAspect = 1440.0f / 800.0f;
engine::Image* Backdrop(engine::World& w, engine::GameObject* parent, const std::string& name,
                        const std::string& svg);
// A picture button (its face is the picture), sending `operation` to `target`.
engine::Button* IconButton(engine::World& w, engine::GameObject* parent, const std::string& name,
                           const std::string& svg, engine::Vec2 pos, engine::Vec2 size,
                           engine::GameObject* target, const std::string& operation);

// The game's title: the banner picture with the product name written on it.
engine::GameObject* Title(engine::World& w, engine::GameObject* parent,
                          engine::RectTransform::Anchor a, engine::Vec2 pos);

}  // namespace scenes::menu
