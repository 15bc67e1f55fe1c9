#pragma once
// Input for this frame: the primary pointer (left mouse button or first
// finger), the back key, the keyboard and gamepads (whose buttons play keys). Positions are window
// pixels with the origin at the top-left corner. The platform layer (or a test) feeds it before
// each frame.
#include <optional>
#include <string>

namespace engine {

enum class Key {
  Escape,
  Back,
  Left,
  Right,
  Up,
  Down,
  Space,
  Enter,
  Tab,
  // the level editor's keys: the number keys pick from its palette
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Delete,
  Backspace,
  Z,
  Y,
  M,
  // a gamepad's Start (or the keyboard's Pause key): pauses and resumes a level
  Pause,
  Count
};

// Key names as input scripts write them ("Left", "Return", "Tab", …); none
// for an unknown name.
bool KeyFromName(const std::string& name, Key* out);
const char* KeyName(Key k);

// A gamepad's buttons (SDL's game-controller layout; Up…Right the d-pad, which
// the left stick pushes too).
enum class PadButton { A, B, X, Y, Back, Start, Up, Down, Left, Right, Count };
// Names as input scripts write them ("A", "Start", "Left", …).
bool PadButtonFromName(const std::string& name, PadButton* out);
const char* PadButtonName(PadButton b);
// The key a pad button plays, so that a pad walks the keyboard's paths: the
// d-pad the arrows (the board cursor, the focus ring, the map), A Enter (picks
// a jewel, presses the focused button), B Back, Start Pause; none for the rest.
std::optional<Key> KeyForPad(PadButton b);

struct Input {
  // --- read by the game ---
  static bool GetMouseButtonDown(int button = 0);  // pressed in this frame
  static bool GetMouseButton(int button = 0);      // held
  static bool GetMouseButtonUp(int button = 0);    // released in this frame
  // GetMouseButtonDown(1): the secondary (right) button went down this frame,
  // at the pointer's position; it is never held and moves nothing.
  static float mouseX();
  static float mouseY();
  static bool GetKeyDown(Key k);
  static bool GetKey(Key k);
  static bool backPressed() { return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back); }
  // The text typed this frame (UTF-8; the keyboard's own layout, as the
  // system gives it), for a text field.
  static const std::string& typedText();

  // --- fed by the platform layer or a test ---
  static void BeginFrame();  // clears the this-frame flags
  static void PointerDown(float x, float y);
  static void PointerMove(float x, float y);
  static void PointerUp(float x, float y);
  static void SecondaryPress(float x, float y);  // a right click
  static void TextTyped(const std::string& utf8);
  static void KeyDown(Key k);
  static void KeyUp(Key k);
  static void PadDown(PadButton b);  // the key it plays goes down
  static void PadUp(PadButton b);
  static void Reset();
};

}  // namespace engine
