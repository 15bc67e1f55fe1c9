#include "platform/RedrawPolicy.h"

namespace platform {

bool RedrawPolicy::CalmAt(int64_t frame) const {
  const bool quiet = frame - lastInputFrame_ > 60;  // before any touch too
  return quiet && frame > 60 && frame - lastBigFrame_ > 2 * kIdleFrames;
}

bool RedrawPolicy::Look(int64_t frame, bool touched, bool forced) {
  if (touched) lastInputFrame_ = frame;
  quiet_ = frame - lastInputFrame_ > 60;
  calm_ = CalmAt(frame);
  if (calm_ && frame - lastLookFrame_ < kIdleFrames && !forced) return false;
  lastLookFrame_ = frame;
  return true;
}

int64_t RedrawPolicy::FramesUntilLook(int64_t frame) const {
  // nobody touching the game, the frames ahead only grow calmer until looked at
  int64_t next = frame + 1;
  while (CalmAt(next) && next - lastLookFrame_ < kIdleFrames) ++next;
  return next - frame;
}

RedrawPolicy::Redraw RedrawPolicy::Decide(int64_t frame, const Change& change,
                                          const std::function<bool()>& onlyNudged) {
  bool partial = !change.forced && change.area <= MaxChangedArea(change.window, change.direct);
  bool small = partial && change.area * 100 <= change.window * 8;
  // a small change waits while idle, and while calls only move by a pixel
  // since the picture was last drawn (a figure breathing, the last steps of
  // a landing), nobody touching the game, even just after a big change
  if (small && ((calm_ && frame - lastDrawFrame_ < kIdleFrames) ||
                (quiet_ && frame - lastDrawFrame_ < kDriftFrames && onlyNudged())))
    return Redraw::Leave;
  if (!small) lastBigFrame_ = frame;
  lastDrawFrame_ = frame;
  return partial ? Redraw::Changes : Redraw::Whole;
}

std::optional<Uint32> BackBufferProbe::Mark(std::optional<Uint32> corner) {
  if (!corner) {
    state_ = State::No;
    return std::nullopt;
  }
  Uint32 px = *corner;
  Uint32 r = ((px >> 16) & 0xff) ^ 1;  // a step no eye sees, for one frame
  mark_ = 0xff000000u | r << 16 | (px & 0xffffu);
  state_ = State::Marked;
  return mark_;
}

void BackBufferProbe::Check(std::optional<Uint32> corner) {
  if (state_ != State::Marked) return;
  bool same = corner && (*corner | 0xff000000u) == mark_;
  state_ = same ? State::Yes : State::No;
  cornerOff_ = same;  // put right with the changed rectangles
}

}  // namespace platform
