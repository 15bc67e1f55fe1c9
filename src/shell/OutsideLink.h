#pragma once
// Outside addresses opened from the game's buttons (rate, privacy policy,
// more games, the share sheet's store page, a house ad's call to action), with
// a short note on screen that says what became of them: "Opened in your
// browser", or, when no browser took the address, "Could not open a browser —
// link copied" with the address on the clipboard.
#include <string>

namespace engine {
class World;
}

namespace shell {

inline constexpr const char* kLinkOpenedNote = "Opened in your browser";
inline constexpr const char* kLinkCopiedNote = "Could not open a browser — link copied";
inline constexpr const char* kShareCopiedNote = "Link copied";

// Opens `url` through engine::Application::OpenURL and shows the note.
// Returns whether the address was handed to a browser.
bool OpenLink(const std::string& url);

// A note for a moment over the lower part of the window (above the home
// screen's round buttons), on an object named `name` (a newer note of that
// name replaces it). It takes no touches and pauses nothing; it goes after a
// while in real seconds.
void ShowNote(const std::string& name, const std::string& text);

// A switched-off copy of the note a link or a share may put up, in `w`:
// never drawn, gone with the scene, it only tells the scene's preparation
// about the note's pill, so that it is not made in the middle of the scene.
// Built by each scene with a button or an ad that opens a link.
void KeepNoteLooks(engine::World& w);

// Puts `text` on the system's clipboard (and keeps it for lastCopied()).
void CopyText(const std::string& text);
const std::string& lastCopied();

}  // namespace shell
