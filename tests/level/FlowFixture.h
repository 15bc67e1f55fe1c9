// The level flow tests' shared helpers: the play scene's timer and its panels,
// the button clicks and the back key, a level's options and a board's cells.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../match/MatchScene.h"
#include "../support/ClickButton.h"
#include "level/WinUI.h"

namespace flowtest {

using matchtest::LineOfThree;
using matchtest::MatchScene;
using matchtest::Put;
using matchtest::Rows;
using testutil::Jewels;

// Two lines far apart: row 0's 0 0 . with a 0 above the gap, (2,1) down;
// and the top row's 1 1 with a 1 below the cell beside them, (6,7) up.
inline Rows TwoLinesFarApart() {
  return Jewels({
      "----11-",
      "------1",
      "~",
      "--0----",
      "00-----",
  });
}

// The cell map of a board: a plain cell where it has a jewel, a hole at "#".
inline Rows PlainCellsOf(const Rows& board) {
  Rows cells;
  for (auto& row : board) {
    std::string r;
    for (auto& t : matchtest::Split(row))
      r += (r.empty() ? "" : " ") + std::string(t == "#" ? "0" : "1");
    cells.push_back(r);
  }
  return cells;
}

inline bool Shown(const engine::Ref<engine::GameObject>& o) {
  return o && o->activeInHierarchy();
}

inline Timer& T() {
  return *Timer::timer;
}

inline std::string TimeShown() {
  return T().timerText ? T().timerText->text : "";
}

// Clicks the shown button named `name` (pressed and released over it).
inline void Click(MatchScene& s, const std::string& name) {
  testutil::ClickButton(s.world(), name);
}

inline void BackKey(MatchScene& s) {
  engine::Input::BeginFrame();
  engine::Input::KeyDown(engine::Key::Escape);
  s.world().Step(MatchScene::kStep);
  engine::Input::KeyUp(engine::Key::Escape);
}

inline WinUI* Win() {
  return T().WinUI ? T().WinUI->GetComponent<WinUI>() : nullptr;
}

inline MatchScene::Options Level(int level, const std::string& tail = "") {
  MatchScene::Options o;
  o.level = level;
  o.mapTail = tail;
  return o;
}

}  // namespace flowtest
