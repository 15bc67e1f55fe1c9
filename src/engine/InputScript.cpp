/*
 * Turns text lines such as "120 press 300 450" into input events, plays them back by frame number,
 * and records live input in the same format. Parse checks a whole script before any of it runs and
 * keeps the events in frame order; Apply then feeds one frame's events to Input, the audio and the
 * world. Positions given as a UI object or a registered target are resolved only at playback, so
 * they follow the layout of that moment. The recorder writes one line per event and holds back a
 * write failure until Close.
 */
#include "engine/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <sstream>

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {
namespace {
// A function-local static is built on first use, so targets can be registered during static
// initialisation too.
std::map<std::string, InputScript::Resolver>& Targets() {
  static std::map<std::string, InputScript::Resolver> t;
  return t;
}
}  // namespace

// Gives nothing when there is no world, no such object, no RectTransform or no canvas. A rectangle
// at x 100 with width 50 has its centre at x 125.
std::optional<Vec2> InputScript::UICentre(const std::string& name) {
  World* w = World::current();
  if (!w) return std::nullopt;
  GameObject* obj = w->FindObject(name);
  if (!obj) return std::nullopt;
  auto* rt = obj->GetComponent<RectTransform>();
  if (!rt || !rt->canvas()) return std::nullopt;
  UIRect r = rt->ScreenRect();
  return Vec2{r.x + r.w / 2, r.y + r.h / 2};
}

std::optional<Vec2> InputScript::Place(const InputEvent& e) {
  if (e.target.empty()) {
    if (e.args.size() < 2) return std::nullopt;
    return Vec2{e.args[0], e.args[1]};
  }
  // Tested before the registry, so a resolver registered under the name "ui" is not reached from
  // here.
  if (e.target == "ui") return UICentre(e.name);
  auto it = Targets().find(e.target);
  if (it == Targets().end()) return std::nullopt;
  return it->second(e.args);
}

void InputScript::RegisterTarget(const std::string& name, Resolver r) {
  Targets()[name] = std::move(r);
}
void InputScript::ClearTargets() {
  Targets().clear();
}

// Stops at the first bad line and returns no script at all. A text with only blank lines and
// comments gives a valid, empty script.
std::optional<InputScript> InputScript::Parse(const std::string& text, std::string* error) {
  InputScript s;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  auto fail = [&](const std::string& what) -> std::optional<InputScript> {
    if (error) *error = "line " + std::to_string(n) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // line in the file.
    ++n;
    // The comment sign cuts the line wherever it stands, even inside a word, so no argument can
    // contain it.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    std::vector<std::string> tok;
    for (std::string t; ls >> t;) tok.push_back(t);
    if (tok.empty()) continue;
    InputEvent e;
    text::NumberFault fault;
    // Two kinds of failure are told apart: text that is no number, or a value below 1, gets the
    // first message; a number that does not fit, or lies above MAX_FRAME, gets the second.
    auto frame = text::ToLong(tok[0], &fault);
    if (fault == text::NumberFault::NotANumber || (frame && *frame < 1))
      return fail("the frame number must be a whole number from 1");
    if (!frame || *frame > MAX_FRAME)
      return fail("the frame number " + tok[0] + " is out of range (1 to " +
                  std::to_string(MAX_FRAME) + ")");
    e.frame = *frame;
    if (tok.size() < 2) return fail("an event is missing");
    const std::string& kind = tok[1];
    if (kind == "key") {
      e.kind = InputEvent::Kind::Key;
      Key k;
      if (tok.size() != 3 || !KeyFromName(tok[2], &k))
        return fail(
            "a key event needs one key name (Left, Right, Up, Down, Space, Return, Tab, "
            "Escape)");
      // The key is looked up here only to reject a bad name early. The event stores the name, and
      // Apply looks it up again.
      e.target = tok[2];
    } else if (kind == "type") {
      e.kind = InputEvent::Kind::Type;
      if (tok.size() != 3) return fail("a type event needs one word of text");
      e.target = tok[2];
    } else if (kind == "pad") {
      e.kind = InputEvent::Kind::Pad;
      PadButton b;
      if (tok.size() != 3 || !PadButtonFromName(tok[2], &b))
        return fail(
            "a pad event needs one button name (A, B, X, Y, Back, Start, Up, Down, Left, Right)");
      e.target = tok[2];
    } else if (kind == "back" || kind == "appPause" || kind == "appResume") {
      e.kind = kind == "back"       ? InputEvent::Kind::Back
               : kind == "appPause" ? InputEvent::Kind::AppPause
                                    : InputEvent::Kind::AppResume;
      if (tok.size() > 2) return fail("'" + kind + "' takes nothing more");
    } else if ((kind == "press" || kind == "hold" || kind == "release") && tok.size() > 2 &&
               tok[2] == "ui") {
      // This branch has to come before the general pointer branch, which would look for "ui" in
      // the registry and try to read the object's name as a number.
      e.kind = kind == "press"  ? InputEvent::Kind::Press
               : kind == "hold" ? InputEvent::Kind::Hold
                                : InputEvent::Kind::Release;
      e.target = "ui";
      if (tok.size() != 4) return fail("a ui target needs one object name");
      e.name = tok[3];
    } else if (kind == "press" || kind == "hold" || kind == "release") {
      e.kind = kind == "press"  ? InputEvent::Kind::Press
               : kind == "hold" ? InputEvent::Kind::Hold
                                : InputEvent::Kind::Release;
      size_t i = 2;
      // A leading letter marks a target name; otherwise the numbers start at once. A first word
      // like "nan" is therefore taken as a target and not as a coordinate.
      if (i < tok.size() && !tok[i].empty() &&
          (std::isalpha(static_cast<unsigned char>(tok[i][0])))) {
        e.target = tok[i++];
        // Targets must be registered before the script is parsed, not just before it is played.
        if (!Targets().count(e.target)) return fail("unknown target '" + e.target + "'");
      }
      for (; i < tok.size(); ++i) {
        char* end = nullptr;
        float v = std::strtof(tok[i].c_str(), &end);
        // `end` must have moved and must have reached the end of the word, so "12px" is refused
        // instead of being read as 12.
        if (*end || end == tok[i].c_str()) return fail("'" + tok[i] + "' is not a number");
        // nan, inf and huge values would be undefined once made whole pixels or levels
        if (!(v >= -MAX_COORDINATE && v <= MAX_COORDINATE))
          return fail("the number " + tok[i] + " is out of range (-1000000 to 1000000)");
        // NaN is refused above because it fails both comparisons, and the test is written as a
        // negation for that reason.
        e.args.push_back(v);
      }
      // Only a bare pointer event has a fixed count. The numbers after a target are left to its
      // resolver, which may refuse them at playback.
      if (e.target.empty() && e.args.size() != 2) return fail("a pointer event needs X and Y");
    } else {
      return fail("unknown event '" + kind + "'");
    }
    // Apply's binary search relies on this order. Equal frames are allowed and keep the order of
    // their lines.
    if (!s.events_.empty() && e.frame < s.events_.back().frame)
      return fail("frames must not go backwards");
    s.events_.push_back(std::move(e));
  }
  return s;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  platform::ReadFault fault;
  auto text = platform::ReadFile(path, platform::kScriptFileLimit, &fault);
  if (!text) {
    if (error) *error = path + " " + fault.reason;
    return std::nullopt;
  }
  return Parse(*text, error);
}

// Call this after Input::BeginFrame, which would otherwise wipe the presses before the game reads
// them. No playback position is kept, so applying the same frame twice feeds its events twice.
void InputScript::Apply(int64_t frame) const {
  // The events are in frame order: only this frame's run is visited.
  auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                [](const InputEvent& e, int64_t f) { return e.frame < f; });
  // With events at frames 5, 9, 9 and 12, frame 9 starts at the second event and stops before the
  // fourth; frame 7 also starts there but runs nothing.
  for (auto it = first; it != events_.end() && it->frame == frame; ++it) {
    const InputEvent& e = *it;
    if (e.kind == InputEvent::Kind::Back) {
      Input::KeyDown(Key::Escape);
      // Releasing at once leaves the key marked as pressed for this frame but not held, so the
      // next tap counts as a new press. Key and pad events do the same.
      Input::KeyUp(Key::Escape);
      continue;
    }
    if (e.kind == InputEvent::Kind::Type) {
      Input::TextTyped(e.target);
      continue;
    }
    if (e.kind == InputEvent::Kind::Pad) {
      PadButton b;
      if (PadButtonFromName(e.target, &b)) {
        Input::PadDown(b);
        Input::PadUp(b);
      }
      continue;
    }
    if (e.kind == InputEvent::Kind::Key) {
      Key k;
      if (KeyFromName(e.target, &k)) {
        Input::KeyDown(k);
        Input::KeyUp(k);
      }
      continue;
    }
    if (e.kind == InputEvent::Kind::AppPause || e.kind == InputEvent::Kind::AppResume) {
      const bool paused = e.kind == InputEvent::Kind::AppPause;
      Audio::SetPaused(paused);
      if (World* w = World::current()) w->SetApplicationPaused(paused);
      continue;
    }
    // An event that cannot be placed is logged and skipped; the rest of the frame's events still
    // run.
    auto placed = Place(e);
    if (!placed) {
      if (e.target == "ui")
        Debug::Warning("Input script: no active UI object '" + e.name + "' at frame " +
                       std::to_string(frame));
      else
        Debug::Warning("Input script: target '" + e.target + "' could not be placed at frame " +
                       std::to_string(frame));
      continue;
    }
    Vec2 p = *placed;
    switch (e.kind) {
      case InputEvent::Kind::Press:
        Input::PointerDown(p.x, p.y);
        break;
      case InputEvent::Kind::Hold:
        Input::PointerMove(p.x, p.y);
        break;
      case InputEvent::Kind::Release:
        Input::PointerUp(p.x, p.y);
        break;
      default:
        break;
    }
  }
}

bool InputRecorder::Open(const std::string& path, std::string* why) {
  // Ends a recording still in progress; its result is dropped here, so call Close first if it
  // matters.
  Close();
  f_ = platform::OpenForWriting(path, false, why);
  // The heading starts with the comment sign, so Parse skips it when the recording is played back.
  if (f_) Line("# Pelmora input recording");
  // Tested after the heading is written, because Line gives up the file when a write fails.
  return f_ != nullptr;
}
void InputRecorder::Line(const std::string& s) {
  if (!f_) return;
  // Flushed after each line, so what was recorded so far is handed to the system even if the game
  // ends abruptly.
  if (std::fputs(s.c_str(), f_) == EOF || std::fputc('\n', f_) == EOF || std::fflush(f_) != 0) {
    platform::CloseWritten(f_, &fault_);
    // The reason must not stay empty, since Close recognises an earlier failure by it. With f_
    // cleared, later lines are ignored.
    if (fault_.empty()) fault_ = "cannot be written";
    f_ = nullptr;
  }
}
static std::string Fmt(int64_t frame, const char* kind, float x, float y) {
  char buf[96];
  // %g keeps six significant digits, so 1234.567 is written as 1234.57. The cast matches %lld on
  // platforms where int64_t is a plain long.
  std::snprintf(buf, sizeof buf, "%lld %s %g %g", static_cast<long long>(frame), kind, x, y);
  return buf;
}
void InputRecorder::Press(int64_t f, float x, float y) {
  Line(Fmt(f, "press", x, y));
}
void InputRecorder::Hold(int64_t f, float x, float y) {
  Line(Fmt(f, "hold", x, y));
}
void InputRecorder::Release(int64_t f, float x, float y) {
  Line(Fmt(f, "release", x, y));
}
void InputRecorder::Back(int64_t f) {
  Line(std::to_string(f) + " back");
}
// The name must be one that KeyFromName knows, or the recording will not parse.
void InputRecorder::KeyPress(int64_t f, const char* name) {
  Line(std::to_string(f) + " key " + name);
}
void InputRecorder::Type(int64_t f, const std::string& text) {
  // a script word holds no space: the spaces typed are not kept
  std::string word;
  // The comment sign is dropped as well, since Parse would cut the line there: "a b#c" is recorded
  // as "abc".
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)) && c != '#') word += c;
  if (!word.empty()) Line(std::to_string(f) + " type " + word);
}
void InputRecorder::PadPress(int64_t f, const char* name) {
  Line(std::to_string(f) + " pad " + name);
}
bool InputRecorder::Close(std::string* why) {
  bool ok = platform::CloseWritten(f_, why);
  f_ = nullptr;
  // A failure during recording takes precedence over the result of closing, and is cleared
  // afterwards so that the next recording starts without it.
  if (!fault_.empty()) {
    if (why) *why = fault_;
    ok = false;
  }
  fault_.clear();
  return ok;
}

}  // namespace engine
