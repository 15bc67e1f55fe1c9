#pragma once
// Scripted input: one event a line, the frame number first.
//   12 press 270 450      pointer pressed at window pixel (270, 450)
//   13 hold 300 450       pointer held, moved to (300, 450)
//   14 release 300 450    pointer released
//   20 back               the back key
//   21 key Left           a key pressed and let go (Left Right Up Down Space Return Tab Escape)
//   22 pad A              a gamepad button pressed and let go (A B X Y Back Start Up Down
//                         Left Right), playing the key it stands for
//   23 type my-level      text typed (one word, no spaces)
//   30 appPause           the app goes to the background
//   90 appResume          and comes back
//   40 press ui NAME      pointer pressed at the centre of the active UI object NAME
//   41 release ui NAME    (hold too)
//   # a comment
// The game may add named targets so scripts survive layout changes:
//   12 press cell 3 4     (a target "cell" resolving "3 4" to a window pixel)
// A recorder writes the same format from a game played by hand.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct InputEvent {
  enum class Kind { Press, Hold, Release, Back, AppPause, AppResume, Key, Type, Pad };
  int64_t frame = 0;
  Kind kind = Kind::Press;
  std::string target;  // "" for window pixels; the key's or pad button's name
  std::vector<float> args;
  std::string name;  // the object of a "ui" target
};

class InputScript {
 public:
  // Parses a script; on a bad line returns none and sets `error` ("line N: …").
  static std::optional<InputScript> Parse(const std::string& text, std::string* error);
  static std::optional<InputScript> Load(const std::string& path, std::string* error);

  using Resolver = std::function<std::optional<Vec2>(const std::vector<float>&)>;
  static void RegisterTarget(const std::string& name, Resolver r);
  static void ClearTargets();
  // The window pixel at the centre of the active UI object `name` (none if
  // there is no such object on a canvas).
  static std::optional<Vec2> UICentre(const std::string& name);
  // The window pixel a pointer event is aimed at (none when its target
  // cannot be placed now).
  static std::optional<Vec2> Place(const InputEvent& e);

  // The latest frame a script may name (over 500 years at 60 frames a second),
  // so that frame arithmetic never overflows.
  static constexpr int64_t MAX_FRAME = 1'000'000'000'000;
  // The largest coordinate or target number a script may give (either sign).
  static constexpr float MAX_COORDINATE = 1'000'000;

  // Feeds Input with the events of `frame` (call before the frame's Step).
  // Events are kept in frame order, so this costs the frame's own events only.
  void Apply(int64_t frame) const;
  const std::vector<InputEvent>& events() const { return events_; }
  int64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  std::vector<InputEvent> events_;
};

// Writes what the player does, in the script format.
class InputRecorder {
 public:
  // A new file or a regular one, opened without blocking; `why` on failure.
  bool Open(const std::string& path, std::string* why = nullptr);
  void Press(int64_t frame, float x, float y);
  void Hold(int64_t frame, float x, float y);
  void Release(int64_t frame, float x, float y);
  void Back(int64_t frame);
  void KeyPress(int64_t frame, const char* name);
  void PadPress(int64_t frame, const char* name);
  void Type(int64_t frame, const std::string& text);  // a word of letters, digits, - and _
  // False, with `why`, when the recording did not all reach the file.
  bool Close(std::string* why = nullptr);
  ~InputRecorder() { Close(); }

 private:
  void Line(const std::string& s);
  std::FILE* f_ = nullptr;
  std::string fault_;  // why a line did not reach the file
};

}  // namespace engine
