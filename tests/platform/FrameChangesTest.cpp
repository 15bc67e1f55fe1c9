// Where two frames' drawing calls differ: the rectangles drawn again, the box
// of a turned picture, and which changes count as a picture only nudged.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/FrameChanges.h"

namespace {

using Op = platform::DrawOp;

Op Copy(int x, int y, int w, int h) {
  Op op;
  std::memset(&op, 0, sizeof op);
  op.kind = Op::Kind::Copy;
  op.r = op.g = op.b = op.a = 255;
  op.dst = {x, y, w, h};
  return op;
}

// Turned by `deg` about (cx, cy) from its corner, drawn at a fractional place.
Op Turned(float x, float y, float w, float h, float cx, float cy, double deg) {
  Op op = Copy(0, 0, 0, 0);
  op.kind = Op::Kind::CopyExF;
  op.fdst = {x, y, w, h};
  op.centre = {cx, cy};
  op.angle = deg;
  return op;
}

const SDL_Rect kWindow{0, 0, 400, 400};

TEST(FrameChanges, ATurnedPictureIsBoundedByItsTurnedCorners) {
  struct Case {
    const char* name;
    Op op;
    SDL_Rect box;
  };
  const Case cases[] = {
      {"unturned", Turned(10, 20, 40, 10, 0, 0, 0), {10, 20, 40, 10}},
      // a bar hanging from its top-left corner, turned a quarter clockwise:
      // it points down, to the left of its pivot
      {"a quarter about its corner", Turned(100, 100, 40, 10, 0, 0, 90), {90, 100, 10, 40}},
      {"half about its corner", Turned(100, 100, 40, 10, 0, 0, 180), {60, 90, 40, 10}},
      {"a quarter about its middle", Turned(100, 100, 40, 10, 20, 5, 90), {115, 85, 10, 40}},
      // an arm hanging from its shoulder, swung 30 degrees to the right
      {"a limb about its shoulder", Turned(50, 50, 10, 30, 5, 0, -30), {50, 47, 25, 32}},
  };
  for (const Case& c : cases) {
    SDL_Rect b = platform::OpBounds(c.op);
    EXPECT_TRUE(b.x == c.box.x && b.y == c.box.y && b.w == c.box.w && b.h == c.box.h)
        << c.name << ": " << b.x << "," << b.y << " " << b.w << "x" << b.h;
  }
  EXPECT_EQ(platform::OpBounds(Copy(5, 5, 0, 3)).w, 0) << "a call that draws nothing";
}

TEST(FrameChanges, ACallThatComesOrGoesChangesOnlyItsOwnPlace) {
  std::vector<Op> before = {Copy(0, 0, 400, 400), Copy(10, 10, 20, 20), Copy(300, 300, 20, 20)};
  std::vector<Op> after = before;
  after.insert(after.begin() + 2, Copy(100, 100, 30, 30));  // a popup between the two
  std::vector<SDL_Rect> dirty;
  for (int way = 0; way < 2; ++way) {
    long long area = way == 0 ? platform::ChangedRects(before, after, kWindow, 8, &dirty)
                              : platform::ChangedRects(after, before, kWindow, 8, &dirty);
    ASSERT_EQ(dirty.size(), 1u) << (way == 0 ? "comes" : "goes");
    EXPECT_EQ(dirty[0].x, 98);  // its rectangle and a pixel of filtering around
    EXPECT_EQ(dirty[0].w, 34);
    EXPECT_EQ(area, 34 * 34);
  }
  // a call that moves: its old and new place, merged where they touch
  after = before;
  after[2].dst.x = 310;
  platform::ChangedRects(before, after, kWindow, 8, &dirty);
  ASSERT_EQ(dirty.size(), 1u);
  EXPECT_EQ(dirty[0].x, 298);
  EXPECT_EQ(dirty[0].w, 34);
  // and only within the window
  after[2].dst.x = 395;
  platform::ChangedRects(before, after, kWindow, 8, &dirty);
  ASSERT_EQ(dirty.size(), 2u);
  EXPECT_EQ(dirty[1].x + dirty[1].w, 400);
  // many changes far apart become the one box around them
  std::vector<Op> many, moved;
  for (int i = 0; i < 12; ++i) {
    many.push_back(Copy(i * 30, i * 30, 10, 10));
    moved.push_back(Copy(i * 30 + 1, i * 30, 10, 10));
  }
  platform::ChangedRects(many, moved, kWindow, 8, &dirty);
  ASSERT_EQ(dirty.size(), 1u);
  EXPECT_EQ(dirty[0].x, 0);
  EXPECT_EQ(dirty[0].y, 0);
  EXPECT_EQ(dirty[0].w, 11 * 30 + 11 + 2);
  platform::ChangedRects(many, many, kWindow, 8, &dirty);
  EXPECT_TRUE(dirty.empty()) << "nothing changed";
}

TEST(FrameChanges, OnlyAMoveByAPixelAtMostIsANudge) {
  struct Case {
    const char* name;
    void (*change)(Op& copy, Op& turned);
    bool nudged;
  };
  const Case cases[] = {
      {"an edge a pixel further", [](Op& c, Op&) { c.dst.w += 1; }, true},
      {"a pixel up and a pixel left",
       [](Op& c, Op&) {
         c.dst.x -= 1;
         c.dst.y -= 1;
       },
       true},
      {"half a pixel at a fractional place", [](Op&, Op& t) { t.fdst.y += 0.5f; }, true},
      {"a whole pixel at a fractional place", [](Op&, Op& t) { t.fdst.x -= 1; }, true},
      {"two pixels", [](Op& c, Op&) { c.dst.x += 2; }, false},
      {"a pixel and a half at a fractional place", [](Op&, Op& t) { t.fdst.x += 1.5f; }, false},
      {"a little bigger at a fractional place", [](Op&, Op& t) { t.fdst.w += 0.5f; }, false},
      {"turned", [](Op&, Op& t) { t.angle += 2; }, false},
      {"faded", [](Op& c, Op&) { c.a = 250; }, false},
      {"another picture", [](Op& c, Op&) { c.texture = reinterpret_cast<SDL_Texture*>(&c); },
       false},
  };
  std::vector<Op> before = {Copy(0, 0, 400, 400), Copy(40, 40, 20, 20),
                            Turned(60.25f, 70.5f, 12, 30, 6, 0, 10)};
  for (const Case& c : cases) {
    std::vector<Op> now = before;
    c.change(now[1], now[2]);
    EXPECT_EQ(platform::OnlyNudged(before, now), c.nudged) << c.name;
  }
  std::vector<Op> more = before;
  more.push_back(Copy(1, 1, 1, 1));
  EXPECT_FALSE(platform::OnlyNudged(before, more)) << "a call more";

  // a picture placed at a fractional place but not turned (the kept part of
  // a trimmed raster) may grow by a pixel as a rectangle on whole pixels may
  const std::vector<Op> placed = {Turned(60.25f, 70.5f, 12, 30, 0, 0, 0)};
  std::vector<Op> grown = placed;
  grown[0].fdst.w += 0.75f;
  grown[0].fdst.x -= 0.5f;
  EXPECT_TRUE(platform::OnlyNudged(placed, grown)) << "grown by under a pixel";
  grown[0].fdst.h += 1.5f;
  EXPECT_FALSE(platform::OnlyNudged(placed, grown)) << "grown by more";
}

}  // namespace
