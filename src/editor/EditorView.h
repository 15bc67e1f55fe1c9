#pragma once
// What the editor screen shows, for the back key's one rule: whether it is
// open, and whether something is over its board (the "My levels" popup, the
// name being typed), with the way to close that. The editor scene supplies
// them when it is registered; unset, there is no editor.
#include <functional>

namespace editor {

struct EditorView {
  static inline std::function<bool()> open, overlay;
  static inline std::function<void()> closeOverlay;
};

}  // namespace editor
