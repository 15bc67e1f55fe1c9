/*
 * Holds the input state of the current frame in one static record that the feeding calls write and
 * the game's queries read. BeginFrame must come before a frame's events are fed, because it wipes
 * the one-frame flags and the typed text while held buttons, held keys and the pointer position
 * carry over. Gamepad buttons have no state of their own: they are translated through a table into
 * keys and then follow the keyboard's path.
 */
#include "engine/Input.h"

#include <array>

namespace engine {
namespace {
struct State {
  bool down = false, held = false, up = false, secondary = false;
  float x = 0, y = 0;
  std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{}, keyDown{};
  std::string typed;
};
State& S() {
  static State s;
  return s;
}
// Used as an array index without a range check, so Key::Count must not be passed.
size_t K(Key k) {
  return static_cast<size_t>(k);
}
}  // namespace

bool Input::GetMouseButtonDown(int b) {
  return b == 0 ? S().down : b == 1 && S().secondary;
}
bool Input::GetMouseButton(int b) {
  return b == 0 && S().held;
}
bool Input::GetMouseButtonUp(int b) {
  return b == 0 && S().up;
}
float Input::mouseX() {
  return S().x;
}
float Input::mouseY() {
  return S().y;
}
bool Input::GetKeyDown(Key k) {
  return S().keyDown[K(k)];
}
bool Input::GetKey(Key k) {
  return S().keyHeld[K(k)];
}

void Input::BeginFrame() {
  S().down = false;
  S().up = false;
  S().secondary = false;
  S().typed.clear();
  S().keyDown.fill(false);
}
// Down and up are separate flags, so a press and release fed within one frame are both seen,
// although `held` is already false by then.
void Input::PointerDown(float x, float y) {
  S().down = true;
  S().held = true;
  S().x = x;
  S().y = y;
}
void Input::PointerMove(float x, float y) {
  S().x = x;
  S().y = y;
}
void Input::PointerUp(float x, float y) {
  S().up = true;
  S().held = false;
  S().x = x;
  S().y = y;
}
void Input::SecondaryPress(float x, float y) {
  S().secondary = true;
  S().x = x;
  S().y = y;
}
// A reference to the live buffer, which BeginFrame empties; copy the text to keep it longer.
const std::string& Input::typedText() {
  return S().typed;
}
// Appends, because several pieces of text may arrive in one frame.
void Input::TextTyped(const std::string& utf8) {
  S().typed += utf8;
}
void Input::KeyDown(Key k) {
  // Only the change from released to held counts as a press, so the repeats sent while a key stays
  // down do not set keyDown again.
  if (!S().keyHeld[K(k)]) S().keyDown[K(k)] = true;
  S().keyHeld[K(k)] = true;
}
void Input::KeyUp(Key k) {
  // keyDown is left alone, so a key tapped within one frame still reads as pressed in that frame.
  S().keyHeld[K(k)] = false;
}
void Input::PadDown(PadButton b) {
  if (auto k = KeyForPad(b)) KeyDown(*k);
}
void Input::PadUp(PadButton b) {
  if (auto k = KeyForPad(b)) KeyUp(*k);
}
namespace {
struct KeyNameEntry {
  const char* name;
  Key key;
};
// Searched from the top in both directions. Key::Enter has two names, both accepted when reading,
// but KeyName answers "Return" because it comes first.
constexpr KeyNameEntry kKeyNames[] = {
    {"Escape", Key::Escape}, {"Back", Key::Back},
    {"Left", Key::Left},     {"Right", Key::Right},
    {"Up", Key::Up},         {"Down", Key::Down},
    {"Space", Key::Space},   {"Return", Key::Enter},
    {"Enter", Key::Enter},   {"Tab", Key::Tab},
    {"0", Key::Digit0},      {"1", Key::Digit1},
    {"2", Key::Digit2},      {"3", Key::Digit3},
    {"4", Key::Digit4},      {"5", Key::Digit5},
    {"6", Key::Digit6},      {"7", Key::Digit7},
    {"8", Key::Digit8},      {"9", Key::Digit9},
    {"Delete", Key::Delete}, {"Backspace", Key::Backspace},
    {"Z", Key::Z},           {"Y", Key::Y},
    {"M", Key::M},           {"Pause", Key::Pause},
};

struct PadEntry {
  const char* name;
  PadButton button;
  std::optional<Key> key;
};
// The name "Back" belongs to the pad's Back button, which plays no key; it is B that plays
// Key::Back.
constexpr PadEntry kPadButtons[] = {
    {"A", PadButton::A, Key::Enter},         {"B", PadButton::B, Key::Back},
    {"X", PadButton::X, std::nullopt},       {"Y", PadButton::Y, std::nullopt},
    {"Back", PadButton::Back, std::nullopt}, {"Start", PadButton::Start, Key::Pause},
    {"Up", PadButton::Up, Key::Up},          {"Down", PadButton::Down, Key::Down},
    {"Left", PadButton::Left, Key::Left},    {"Right", PadButton::Right, Key::Right},
};
}  // namespace

// `*out` is written only on success, so the caller must check the result before using it.
bool PadButtonFromName(const std::string& name, PadButton* out) {
  for (const auto& e : kPadButtons)
    if (name == e.name) {
      *out = e.button;
      return true;
    }
  return false;
}

const char* PadButtonName(PadButton b) {
  for (const auto& e : kPadButtons)
    if (e.button == b) return e.name;
  return "?";
}

// Empty both for a button that plays no key, such as X, and for a value outside the table.
std::optional<Key> KeyForPad(PadButton b) {
  for (const auto& e : kPadButtons)
    if (e.button == b) return e.key;
  return std::nullopt;
}

bool KeyFromName(const std::string& name, Key* out) {
  for (const auto& e : kKeyNames)
    if (name == e.name) {
      *out = e.key;
      return true;
    }
  return false;
}

const char* KeyName(Key k) {
  for (const auto& e : kKeyNames)
    if (e.key == k) return e.name;
  return "?";
}

void Input::Reset() {
  S() = State{};
}

}  // namespace engine
