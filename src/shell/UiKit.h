#pragma once
// Small builders for the game's UI: an anchored object, a rounded panel, a
// label filling its parent, and the game's rounded button with its shade and
// shine. Used by the scene builders and the shell's own panels (the share chooser, the house ads).
#include <string>

#include "engine/Math.h"
#include "engine/UI.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace ui {

engine::GameObject* UIObject(engine::World& w, const std::string& name, engine::GameObject* parent,
                             engine::RectTransform::Anchor a, engine::Vec2 pos, engine::Vec2 size);
// A rounded rectangle of colour `c` on `o`; it takes touches (set raycastTarget off if not).
engine::Image* Panel(engine::GameObject* o, engine::Color c, float radius);
// A text filling `parent`.
engine::Text* Label(engine::World& w, engine::GameObject* parent, const std::string& s, float size,
                    engine::Color c, engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A rounded button centred at `pos` in `parent`; its label is returned in `labelOut`.
engine::Button* MakeButton(engine::World& w, engine::GameObject* parent, const std::string& name,
                           const std::string& label, engine::Vec2 pos, engine::Vec2 size,
                           engine::Color face, engine::Text** labelOut = nullptr);

}  // namespace ui
