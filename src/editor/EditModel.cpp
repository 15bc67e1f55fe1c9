/*
 * Turns palette picks into map codes and back, and edits one level map with undo, redo and a fault
 * list. Paint and Erase meet in Apply; like the other edits, it compares first, then has Push save
 * the old map, writes the new values and calls Changed. Undo and Redo move whole maps between the
 * two stacks. Changed follows each of these steps, so the faults and the revision match the
 * current map.
 */
#include "editor/EditModel.h"

#include <algorithm>

namespace editor {

int CodeOf(const CellPick& p) {
  if (p.layers < 0) return 0;
  // The ground number is one above the layer count, so 3 layers give 4, or 44 with a lock and 45
  // with ice.
  const int ground = std::clamp(p.layers, 0, 8) + 1;
  switch (p.obstacle) {
    case Obstacle::Lock:
      return ground * 10 + 4;
    case Obstacle::Ice:
      return ground * 10 + 5;
    case Obstacle::None:
      break;
  }
  return ground;
}

CellPick PickOf(int code) {
  if (code <= 0) return {-1, Obstacle::None};
  const int ground = levels::CellTypeOf(code), effect = levels::EffectOf(code);
  return {std::max(ground, 1) - 1, effect == 4   ? Obstacle::Lock
                                   : effect == 5 ? Obstacle::Ice
                                                 : Obstacle::None};
}

EditModel::EditModel() {
  for (auto& column : map_.codes) column.fill(1);
  map_.health = kDefaultHealth;
  map_.time = kDefaultTime;
  map_.bossNumber = kDefaultBossNumber;
  Changed();
}

void EditModel::Load(const levels::LevelMap& map) {
  map_ = map;
  if (!map_.boss) {
    // the boss values wait for a switch to a boss level
    map_.health = kDefaultHealth;
    map_.time = kDefaultTime;
    map_.bossNumber = kDefaultBossNumber;
  }
  undo_.clear();
  redo_.clear();
  Changed();
}

void EditModel::MoveCursor(int dx, int dy) {
  cursorX = std::clamp(cursorX + dx, 0, levels::kWidth - 1);
  cursorY = std::clamp(cursorY + dy, 0, levels::kHeight - 1);
}

bool EditModel::Apply(int x, int y, int code) {
  if (x < 0 || x >= levels::kWidth || y < 0 || y >= levels::kHeight) return false;
  bool changed = false;
  auto set = [&](int cx) {
    if (map_.codes[cx][y] == code) return;
    // Only the first cell that really changes saves the map, so a mirrored pair, or a whole stroke
    // once strokeChanged_ is set, is undone in one step.
    if (!changed && !strokeChanged_) Push();
    map_.codes[cx][y] = code;
    changed = true;
  };
  set(x);
  // On the middle column this is the same cell, which already holds the code, so the second call
  // does nothing.
  if (mirror) set(levels::kWidth - 1 - x);
  if (changed) {
    if (inStroke_) strokeChanged_ = true;
    Changed();
  }
  return changed;
}

bool EditModel::Paint(int x, int y) {
  return Apply(x, y, CodeOf(pick));
}

bool EditModel::Erase(int x, int y) {
  return Apply(x, y, 1);
}

void EditModel::BeginStroke() {
  inStroke_ = true;
  strokeChanged_ = false;
}

bool EditModel::StrokePaint(int x, int y, bool erase) {
  if (!inStroke_) BeginStroke();
  return erase ? Erase(x, y) : Paint(x, y);
}

void EditModel::EndStroke() {
  inStroke_ = false;
  strokeChanged_ = false;
}

bool EditModel::SetBoss(bool boss) {
  if (map_.boss == boss) return false;
  Push();
  map_.boss = boss;
  Changed();
  return true;
}

bool EditModel::SetBossValues(int health, int time, int bossNumber) {
  if (health == map_.health && time == map_.time && bossNumber == map_.bossNumber) return false;
  Push();
  map_.health = health;
  map_.time = time;
  map_.bossNumber = bossNumber;
  Changed();
  return true;
}

bool EditModel::Clear() {
  // A fresh model supplies the plain board; the level kind and boss values are then copied over,
  // so only the cells can differ.
  EditModel empty;
  levels::LevelMap blank = empty.map_;
  blank.boss = map_.boss;
  blank.health = map_.health;
  blank.time = map_.time;
  blank.bossNumber = map_.bossNumber;
  if (blank.codes == map_.codes) return false;
  Push();
  map_ = blank;
  Changed();
  return true;
}

bool EditModel::Replace(const levels::LevelMap& map) {
  levels::LevelMap next = map;
  // For an ordinary level the current boss values stay, so they are neither lost nor counted as a
  // change.
  if (!next.boss) {
    next.health = map_.health;
    next.time = map_.time;
    next.bossNumber = map_.bossNumber;
  }
  if (next.codes == map_.codes && next.boss == map_.boss && next.health == map_.health &&
      next.time == map_.time && next.bossNumber == map_.bossNumber)
    return false;
  Push();
  map_ = next;
  Changed();
  return true;
}

void EditModel::Push() {
  undo_.push_back(map_);
  // Past 500 steps the oldest is dropped. A new edit also empties redo, whose maps no longer
  // follow from this board.
  if (undo_.size() > static_cast<size_t>(kHistory)) undo_.erase(undo_.begin());
  redo_.clear();
}

bool EditModel::Undo() {
  if (undo_.empty()) return false;
  // Push is not used here because it would empty redo_.
  redo_.push_back(map_);
  map_ = undo_.back();
  undo_.pop_back();
  Changed();
  return true;
}

bool EditModel::Redo() {
  if (redo_.empty()) return false;
  undo_.push_back(map_);
  map_ = redo_.back();
  redo_.pop_back();
  Changed();
  return true;
}

void EditModel::Changed() {
  ++revision_;
  faults_.clear();
  const std::string name = kEditorMapName;
  for (const auto& line : levels::CheckMap(name, Text()))
    faults_.push_back({levels::FaultWithoutName(name, line), levels::FaultCell(line)});
}

bool EditModel::CellFaulty(int x, int y) const {
  return std::any_of(faults_.begin(), faults_.end(), [&](const Fault& f) {
    return f.cell && (*f.cell)[0] == x && (*f.cell)[1] == y;
  });
}

}  // namespace editor
