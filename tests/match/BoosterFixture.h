// The booster tests' shared scene: the booster buttons, the overlay and its
// hand, taps on UI objects and on cells, and the boards they play on.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "MatchScene.h"
#include "match/BoosterInstruction.h"

namespace boostertest {

using matchtest::Background;
using matchtest::MatchScene;
using matchtest::Put;
using matchtest::Rows;
using matchtest::Show;
using Booster = GameController::BoosterType;

// The tapped jewel of every tap scenario sits at (3, 4), in row 4.
inline constexpr int kX = 3, kY = 4;

class BoosterScene : public MatchScene {
 public:
  using MatchScene::MatchScene;

  engine::GameObject* Obj(const char* name) { return world().FindObject(name); }
  BoosterInstruction& bi() { return *gc().boosterInstruction; }
  bool OverlayShown() { return bi().gameObject()->activeSelf(); }
  bool ArrowShown(const char* button) { return Obj(button)->child(1)->activeSelf(); }
  engine::GameObject* Hand() { return bi().handImage->gameObject(); }

  // A tap on a UI object: pressed in one frame, released in the next.
  void Tap(const char* name) {
    engine::GameObject* o = Obj(name);
    ASSERT_NE(o, nullptr) << name;
    engine::UIRect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
    const float x = r.x + r.w / 2, y = r.y + r.h / 2;
    engine::Input::BeginFrame();
    engine::Input::PointerDown(x, y);
    world().Step(kStep);
    engine::Input::BeginFrame();
    engine::Input::PointerUp(x, y);
    world().Step(kStep);
  }
  // A tap on board cell (x, y).
  void TapCell(int x, int y) {
    Press(x, y);
    Release();
  }
  // Level 1's and 2's first-level popup closes with a tap anywhere.
  void ClosePopup() {
    ASSERT_TRUE(gc().FirstLevelPopup->activeSelf());
    TapCell(kX, kY);
  }
  std::string Dump() { return scenes::DumpBoard(); }
};

inline MatchScene::Options Level(int level) {
  MatchScene::Options o;
  o.level = level;
  return o;
}

// The background with `token` at the tapped cell.
inline Rows WithTapped(const std::string& token) {
  Rows b = Background();
  Put(b, kX, kY, token);
  return b;
}

}  // namespace boostertest
