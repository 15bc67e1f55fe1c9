#pragma once
// The level editor's model: the board being drawn with its level kind, the
// palette pick, mirror symmetry, the cell cursor, undo and redo, and the
// checker's faults of the board as it stands. Pure code: the editor scene
// only draws it and routes input to it.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "levelmap/LevelCheck.h"

namespace editor {

// What a cell can be in a map: its ground (a hole, a plain cell or a cell
// with 1 to 8 background layers) and its obstacle.
enum class Obstacle { None, Lock, Ice };

struct CellPick {
  int layers = 0;  // -1 a hole, 0 plain, 1..8 background layers
  Obstacle obstacle = Obstacle::None;
  bool operator==(const CellPick&) const = default;
};

// The map code of a pick (hole 0, plain 1, layers k: k + 1, with a lock or
// ice: (k + 1) * 10 + 4 or 5) and back (a silent obstacle reads as none).
int CodeOf(const CellPick& pick);
CellPick PickOf(int code);

// One checker fault: its line without the map's name and the cell it names.
struct Fault {
  std::string text;
  std::optional<std::array<int, 2>> cell;
};

class EditModel {
 public:
  // The kind of level: ordinary (layers, then the star) or a boss battle.
  static constexpr int kDefaultHealth = 300, kDefaultTime = 150, kDefaultBossNumber = 0;
  static constexpr int kHistory = 500;  // undo steps kept

  // An empty board: every cell plain, an ordinary level.
  EditModel();
  // Starts from a map (the history is empty).
  void Load(const levels::LevelMap& map);
  const levels::LevelMap& map() const { return map_; }

  // --- the palette ---
  CellPick pick;
  bool mirror = false;  // paints the cell mirrored across the middle column too

  // --- the cursor (keyboard) ---
  int cursorX = 3, cursorY = 4;
  void MoveCursor(int dx, int dy);  // stays on the board

  // --- edits; each is one undo step ---
  // Paints `pick` (Paint) or a plain cell (Erase) on (x, y) and, with mirror
  // on, on its mirror cell. False when nothing changed (then no undo step).
  bool Paint(int x, int y);
  bool Erase(int x, int y);
  // A drag: the cells painted between Begin and End are one undo step.
  void BeginStroke();
  bool StrokePaint(int x, int y, bool erase = false);
  void EndStroke();
  bool SetBoss(bool boss);
  bool SetBossValues(int health, int time, int bossNumber);
  bool Clear();                               // back to the empty board
  bool Replace(const levels::LevelMap& map);  // a whole new map (a pasted code)

  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // The map text (the level map format) and its faults, by the same checker
  // as the levelcheck tool. Worked out again after every change.
  std::string Text() const { return levels::Format(map_); }
  const std::vector<Fault>& faults() const { return faults_; }
  bool HasFault() const { return !faults_.empty(); }
  // Whether (x, y) is named by a fault.
  bool CellFaulty(int x, int y) const;
  // Counts the model's changes (a view redraws when it moves).
  int revision() const { return revision_; }

 private:
  bool Apply(int x, int y, int code);
  void Push();  // saves the board before a change
  void Changed();

  levels::LevelMap map_;
  std::vector<levels::LevelMap> undo_, redo_;
  bool inStroke_ = false, strokeChanged_ = false;
  std::vector<Fault> faults_;
  int revision_ = 0;
};

// The map name the editor checks a board under: a player's own level.
inline constexpr const char* kEditorMapName = "my level";

}  // namespace editor
