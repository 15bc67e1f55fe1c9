#pragma once
// Clicks the shown button named `name` as a player would: the pointer goes
// down over its centre in one frame and up in the next.
#include <gtest/gtest.h>

#include <string>

#include "engine/Input.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace testutil {

inline void ClickButton(engine::World& w, const std::string& name) {
  engine::Button* target = nullptr;
  w.ForEach<engine::Button>([&](engine::Button& b) {
    if (b.gameObject()->name == name && b.gameObject()->activeInHierarchy()) target = &b;
  });
  ASSERT_NE(target, nullptr) << name;
  engine::UIRect r = target->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
  const float x = r.x + r.w / 2, y = r.y + r.h / 2;
  engine::Input::BeginFrame();
  engine::Input::PointerDown(x, y);
  w.Step(1.0f / 60);
  engine::Input::BeginFrame();
  engine::Input::PointerUp(x, y);
  w.Step(1.0f / 60);
}

}  // namespace testutil
