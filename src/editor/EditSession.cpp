/*
 * Holds the one editing session and resets it for an empty board or a given map.
 */
#include "editor/EditSession.h"

namespace editor {

EditSession& EditSession::Get() {
  static EditSession s;
  return s;
}

void EditSession::OpenEmpty() {
  model = EditModel();
  name.clear();
  sourceLevel = 0;
  sourceText.clear();
  // A new model restarts its revision count, so an old number could match by chance; -1 matches
  // none.
  estimateRevision = -1;
}

void EditSession::Open(const levels::LevelMap& map, const std::string& levelName, int level) {
  model = EditModel();
  model.Load(map);
  name = levelName;
  sourceLevel = level;
  sourceText = level > 0 ? model.Text() : std::string();
  estimateRevision = -1;
}

int EditSession::ShippedLevelIfUnchanged() const {
  return sourceLevel > 0 && model.Text() == sourceText ? sourceLevel : 0;
}

}  // namespace editor
