// When a frame is drawn and how much of it: idle frames left as they were,
// small changes drawn where they are, pixel nudges held back, and the probe
// that finds out whether the window keeps its last picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/RedrawPolicy.h"

namespace {

using platform::BackBufferProbe;
using platform::RedrawPolicy;
using Redraw = RedrawPolicy::Redraw;

constexpr long long kWindow = 1000 * 1000;

const char* Name(Redraw r) {
  return r == Redraw::Leave ? "left" : r == Redraw::Whole ? "whole" : "changes";
}

// The frames of [from, to] whose calls are listed, nobody touching the game
// but at `touchAt`, each drawn with a small change.
std::vector<int64_t> LookedAt(RedrawPolicy& p, int64_t from, int64_t to, int64_t touchAt = -1) {
  std::vector<int64_t> looked;
  for (int64_t f = from; f <= to; ++f) {
    if (!p.Look(f, f == touchAt, false)) continue;
    looked.push_back(f);
    p.Decide(f, {false, 100, kWindow, false}, [] { return false; });
  }
  return looked;
}

TEST(RedrawPolicy, AnIdleGameIsLookedAtEveryFourthFrameUntilTouched) {
  RedrawPolicy p;
  std::vector<int64_t> first = LookedAt(p, 1, 60);
  EXPECT_EQ(first.size(), 60u) << "every frame of the first second";
  EXPECT_EQ(LookedAt(p, 61, 76), (std::vector<int64_t>{64, 68, 72, 76})) << "idle: 15 a second";
  std::vector<int64_t> touched = LookedAt(p, 77, 161, 100);
  EXPECT_EQ(touched.front(), 80);
  // from the touch on, every frame for a second, then idle again
  for (int64_t f = 100; f <= 160; ++f)
    EXPECT_NE(std::find(touched.begin(), touched.end(), f), touched.end()) << f;
  EXPECT_EQ(touched.back(), 160);
  EXPECT_EQ(LookedAt(p, 162, 170), (std::vector<int64_t>{164, 168}));
  EXPECT_TRUE(p.Look(169, false, true)) << "a forced frame is always looked at";
}

// What a page's loop sleeps by: after each frame, the frames until the next
// one looked at, nobody touching the game (a touch at 100 wakes it early).
TEST(RedrawPolicy, FramesUntilLookNamesTheNextFrameLookedAt) {
  RedrawPolicy p;
  int64_t due = 1;  // the frame the last answer named
  int slept = 0;
  for (int64_t f = 1; f <= 200; ++f) {
    const bool touched = f == 100;
    const bool looked = p.Look(f, touched, false);
    if (looked) p.Decide(f, {false, 100, kWindow, false}, [] { return false; });
    if (!touched) {
      EXPECT_EQ(looked, f == due) << "frame " << f;
    }
    const int64_t ahead = p.FramesUntilLook(f);
    ASSERT_GE(ahead, 1);
    ASSERT_LE(ahead, RedrawPolicy::kIdleFrames);
    slept += static_cast<int>(ahead - 1);
    due = f + ahead;
  }
  EXPECT_GT(slept, 100) << "idle frames are slept through";
}

TEST(RedrawPolicy, DecidesHowMuchOfAChangedFrameIsDrawn) {
  // Frame 200 is drawn whole; frame 300 changes (a small change, or a big
  // one), touched or not; the frame `since` later changes as the case says.
  struct Case {
    const char* name;
    bool touched;  // at frame 300
    bool big;      // the change at frame 300
    int since;
    long long area;
    bool direct;
    bool nudged;
    bool forced;
    Redraw want;
  };
  const Case cases[] = {
      {"idle: a small change waits for the 4th frame", false, false, 2, 1000, false, false, false,
       Redraw::Leave},
      {"idle: and is drawn where it is then", false, false, 4, 1000, false, false, false,
       Redraw::Changes},
      {"touched: a small change is drawn at once", true, false, 1, 1000, false, false, false,
       Redraw::Changes},
      {"a big change is drawn whole at once", false, false, 4, 600'000, false, false, false,
       Redraw::Whole},
      {"after a big change a pixel nudge waits", false, true, 5, 1000, false, true, false,
       Redraw::Leave},
      {"but a call moved further is drawn", false, true, 5, 1000, false, false, false,
       Redraw::Changes},
      {"a nudge waits 16 frames at most", false, true, 16, 1000, false, true, false,
       Redraw::Changes},
      {"touched: a nudge is drawn at once", true, true, 5, 1000, false, true, false,
       Redraw::Changes},
      {"up to 90 % straight into a window that keeps its picture", true, false, 1, 850'000, true,
       false, false, Redraw::Changes},
      {"up to half through the kept picture", true, false, 1, 850'000, false, false, false,
       Redraw::Whole},
      {"half is still drawn where it changed", true, false, 1, kWindow / 2, false, false, false,
       Redraw::Changes},
      {"forced: whole, whatever changed", true, false, 1, 10, true, false, true, Redraw::Whole},
  };
  for (const Case& c : cases) {
    RedrawPolicy p;
    ASSERT_TRUE(p.Look(200, false, true));
    ASSERT_EQ(p.Decide(200, {true, 0, kWindow, false}, [] { return false; }), Redraw::Whole);
    ASSERT_TRUE(p.Look(300, c.touched, false));
    ASSERT_NE(p.Decide(300, {false, c.big ? 600'000 : 1000, kWindow, false}, [] { return false; }),
              Redraw::Leave);
    const int64_t f = 300 + c.since;
    bool askedNudge = false;
    Redraw got = Redraw::Leave;
    if (p.Look(f, false, c.forced))
      got = p.Decide(f, {c.forced, c.area, kWindow, c.direct}, [&] {
        askedNudge = true;
        return c.nudged;
      });
    EXPECT_EQ(got, c.want) << c.name << ": " << Name(got);
    if (c.touched) {
      EXPECT_FALSE(askedNudge) << c.name << ": a touched game never waits";
    }
  }
}

TEST(RedrawPolicy, TouchedSinceCountsFromTheFrameGiven) {
  RedrawPolicy p;
  EXPECT_FALSE(p.TouchedSince(0)) << "nobody has touched a new game";
  p.Look(10, true, false);
  EXPECT_TRUE(p.TouchedSince(10));
  EXPECT_FALSE(p.TouchedSince(11));
}

TEST(BackBufferProbe, OnlyTheExactMarkReadBackProvesTheWindowKeptItsPicture) {
  struct Case {
    const char* name;
    std::optional<Uint32> corner;  // read before the present
    std::optional<Uint32> paint;   // painted instead
    std::optional<Uint32> back;    // read by the next frame drawn
    BackBufferProbe::State want;
  };
  const Case cases[] = {
      {"kept", 0xff102030u, 0xff112030u, 0xff112030u, BackBufferProbe::State::Yes},
      {"kept, read without alpha", 0xff102030u, 0xff112030u, 0x00112030u,
       BackBufferProbe::State::Yes},
      {"a full red channel steps down", 0xffff0000u, 0xfffe0000u, 0xfffe0000u,
       BackBufferProbe::State::Yes},
      {"flipped: the older picture is back", 0xff102030u, 0xff112030u, 0xff102030u,
       BackBufferProbe::State::No},
      {"flipped: something else entirely", 0xff102030u, 0xff112030u, 0xff000000u,
       BackBufferProbe::State::No},
      {"unreadable afterwards", 0xff102030u, 0xff112030u, std::nullopt, BackBufferProbe::State::No},
      {"unreadable: never marked", std::nullopt, std::nullopt, 0xff112030u,
       BackBufferProbe::State::No},
  };
  for (const Case& c : cases) {
    BackBufferProbe probe;
    EXPECT_TRUE(probe.WantsMark(true)) << c.name;
    EXPECT_FALSE(probe.WantsMark(false)) << c.name << ": no kept picture, no probe";
    EXPECT_EQ(probe.Mark(c.corner), c.paint) << c.name;
    probe.Check(c.back);
    EXPECT_EQ(probe.state(), c.want) << c.name;
    EXPECT_EQ(probe.kept(), c.want == BackBufferProbe::State::Yes) << c.name;
    // the corner, left one step off, is drawn again with the next changes
    EXPECT_EQ(probe.cornerOff(), probe.kept()) << c.name;
    probe.CornerDrawn();
    EXPECT_FALSE(probe.cornerOff()) << c.name;
    EXPECT_FALSE(probe.WantsMark(true)) << c.name << ": known now";
    probe.Forget();
    EXPECT_TRUE(probe.WantsMark(true)) << c.name << ": asked again after a forced frame";
  }
}

}  // namespace
