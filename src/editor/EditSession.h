#pragma once
// The editor's work in progress, kept while the player tries the level in the
// play scene and comes back: the model with its history, the saved name, the
// shipped level it started from, the estimate's board, and the line to show
// when the editor opens again.
#include <string>

#include "editor/EditModel.h"

namespace editor {

struct EditSession {
  EditModel model;
  std::string name;           // the saved level's name; "" until saved or opened
  int sourceLevel = 0;        // the shipped level the board was opened from (0: none)
  std::string sourceText;     // that level's map text as opened
  std::string notice;         // shown once when the editor opens
  std::string noticePath;     // a path in it, shown shortened when long (logged whole)
  int estimateRevision = -1;  // the board revision the running estimate plays
  bool estimateTold = false;  // its figure has been written to the log

  static EditSession& Get();
  void OpenEmpty();
  void Open(const levels::LevelMap& map, const std::string& name, int sourceLevel);
  // The shipped level the board is, unchanged (0: none): its plays are the report's.
  int ShippedLevelIfUnchanged() const;
  // The map name the board plays under.
  std::string PlayName() const { return name.empty() ? kEditorMapName : name; }
};

}  // namespace editor
