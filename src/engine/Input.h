#pragma once
// Input for this frame: the primary pointer (left mouse button or first
// finger), the back key and the keyboard. Positions are window pixels with the
// origin at the top-left corner. The platform layer (or a test) feeds it
// before each frame.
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
  Count
};

// Key names as input scripts write them ("Left", "Return", "Tab", …); none
// for an unknown name.
bool KeyFromName(const std::string& name, Key* out);
const char* KeyName(Key k);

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

  // --- fed by the platform layer or a test ---
  static void BeginFrame();  // clears the this-frame flags
  static void PointerDown(float x, float y);
  static void PointerMove(float x, float y);
  static void PointerUp(float x, float y);
  static void SecondaryPress(float x, float y);  // a right click
  static void KeyDown(Key k);
  static void KeyUp(Key k);
  static void Reset();
};

}  // namespace engine
