#pragma once
// When and how much of a frame is drawn; it only decides (the painter draws):
// - idle: when nobody has touched the game for a second (and it has run for
//   one) and lately nothing but small changes were drawn (a hint's wobble, a
//   figure breathing, the clock), the calls are listed only every 4th frame
//   and drawn at 15 frames a second; a big change is seen at most 3 frames
//   late and is then drawn every frame;
// - a change up to 90 % of a window known to keep its last picture, or up to
//   half of it otherwise, is drawn only where it is; more is drawn whole;
// - while calls only move by a pixel since the picture was last drawn and
//   nobody touches the game, the picture waits up to 16 frames (3.75 a
//   second), so no call is ever more than a pixel off.
// BackBufferProbe finds out whether the window keeps its last picture.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

class RedrawPolicy {
 public:
  // Idle animations are drawn every this many frames (15 a second), calls
  // only nudged by a pixel every kDriftFrames (3.75 a second).
  static constexpr int64_t kIdleFrames = 4;
  static constexpr int64_t kDriftFrames = 16;

  // Before frame `frame`'s calls are listed: touched by the player this
  // frame, forced to be drawn. False: it is left as it was, not even listed.
  bool Look(int64_t frame, bool touched, bool forced);

  enum class Redraw : uint8_t { Leave, Whole, Changes };
  // A frame whose calls differ from those last drawn.
  struct Change {
    bool forced = false;   // drawn whole whatever changed
    long long area = 0;    // of the changed rectangles (not needed when forced)
    long long window = 0;  // pixels of the window
    bool direct = false;   // the window keeps its last picture: changes go straight there
  };
  // How frame `frame` (just looked at) is drawn; `onlyNudged` (its calls moved
  // by a pixel at most since the last frame drawn) is asked only when it
  // matters. Unless left, the frame counts as drawn.
  Redraw Decide(int64_t frame, const Change& change, const std::function<bool()>& onlyNudged);

  // The largest changed area drawn only where it changed.
  static long long MaxChangedArea(long long window, bool direct) {
    return direct ? window * 9 / 10 : window / 2;
  }
  // After frame `frame`: how many frames on the calls are next listed unless
  // somebody touches the game or a redraw is forced (1 but while idle).
  int64_t FramesUntilLook(int64_t frame) const;
  // Somebody has touched the game since frame `frame`.
  bool TouchedSince(int64_t frame) const { return lastInputFrame_ >= frame; }

 private:
  // Frame `frame` is idle: nobody has touched the game for a second (and it
  // has run for one) and lately only small changes were drawn.
  bool CalmAt(int64_t frame) const;

  int64_t lastInputFrame_ = -1000;  // nobody has touched the game yet
  int64_t lastLookFrame_ = 0;       // the last frame whose calls were listed
  int64_t lastBigFrame_ = 0;        // the last frame drawn with more than a small change
  int64_t lastDrawFrame_ = 0;
  bool quiet_ = false;  // this frame: nobody has touched the game for a second
  bool calm_ = false;   // and lately only small changes were drawn
};

// Whether the window still holds the picture last presented is up to the
// driver (a copy keeps it, a flip between buffers does not). It is found out
// without a visible probe: the window's corner pixel of a picture drawn whole
// is presented one step off its colour, and the next frame drawn reads it
// back. Only that exact value proves the window kept the last picture; either
// way the corner is drawn again right away.
class BackBufferProbe {
 public:
  enum class State : uint8_t { Unknown, Marked, Yes, No };
  State state() const { return state_; }
  bool kept() const { return state_ == State::Yes; }
  // Asked again (a new size or a lost window).
  void Forget() { state_ = State::Unknown; }
  // A frame drawn whole (or through the kept picture) is to be marked
  // before it is presented.
  bool WantsMark(bool keepPicture) const { return keepPicture && state_ == State::Unknown; }
  // The corner pixel (ARGB) as read before the present, none when it could
  // not be read: the colour to paint there instead, none when not marked.
  std::optional<Uint32> Mark(std::optional<Uint32> corner);
  // The corner as read back by the next frame drawn (while marked).
  void Check(std::optional<Uint32> corner);
  // The corner is still one step off: drawn again with the changed rectangles.
  bool cornerOff() const { return cornerOff_; }
  void CornerDrawn() { cornerOff_ = false; }

 private:
  State state_ = State::Unknown;
  Uint32 mark_ = 0;
  bool cornerOff_ = false;
};

}  // namespace platform
