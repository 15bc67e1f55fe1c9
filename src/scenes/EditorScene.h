#pragma once
// The level editor scene ("EditorScene"): the board drawn with the play
// scene's cell pictures, the palette, the level kind, and the buttons to
// undo, play, estimate, save, open, copy and paste a level. The work itself
// is editor::EditModel; this scene draws it and routes input to it.
#include <optional>
#include <string>

#include "engine/Math.h"

namespace scenes {

void RegisterEditorScene();

// --edit [N|FILE]: opens the editor on shipped level N, a map file or (with
// "") an empty board, and returns the scene to start in.
std::string FirstEditScene(const std::string& what);

// The window pixel at the centre of the editor's cell (x, y) (the "cell"
// target of input scripts while the editor is open); none without it.
std::optional<engine::Vec2> EditorCellToScreen(float x, float y);

}  // namespace scenes
