// Gravity and refill: falls through holes, locks that hold their jewel and
// stop the fall, ice that does not, the refill heights, and the play state.
#include <cmath>
#include <map>

#include "BoardFixture.h"

using namespace boardtest;

class BoardGravity : public BoardTest {
 protected:
  // The jewel objects of a column, by row.
  static std::map<int, engine::Ref<JewelObj>> Column(int x) {
    std::map<int, engine::Ref<JewelObj>> out;
    for (int y = 0; y < kBoardHeight; ++y)
      if (JewelObj* j = J(x, y)) out[y] = j;
    return out;
  }
  static float LocalY(JewelObj* j) { return j->gameObject()->localPosition.y; }
};

TEST_F(BoardGravity, JewelsFallThroughAHoleIntoTheCellsBelow) {
  std::string map = Board([](int x, int y) { return std::string(x == 0 && y == 3 ? "0" : "1"); });
  std::string layout = Board([](int x, int y) {
    return x == 0 && y <= 3 ? std::string("-") : std::to_string(Still(x, y));
  });
  ASSERT_TRUE(Load(map, layout));
  auto before = Column(0);
  RequestDrop();
  Seconds(0.5);
  Frames(2);  // the pass: gravity, then the refill at the end of the frame
  // the board arrays show the settled board at once
  EXPECT_EQ(J(0, 0), before[4]);
  EXPECT_EQ(J(0, 1), before[5]);
  EXPECT_EQ(J(0, 2), before[6]);
  EXPECT_EQ(J(0, 4), before[7]);
  EXPECT_EQ(J(0, 5), before[8]);
  EXPECT_EQ(before[4]->jewel.JewelPosition, engine::Vec2(0, 0));
  EXPECT_TRUE(before[4]->isMove);
  EXPECT_GT(LocalY(before[4]), 3);  // still on its way
  Seconds(1);
  EXPECT_EQ(before[4]->gameObject()->localPosition, engine::Vec3(0, 0, 0));
  EXPECT_EQ(LocalY(before[8]), 5);
  EXPECT_TRUE(J(0, 6) && J(0, 7) && J(0, 8)) << "refilled from above";
  EXPECT_FALSE(before[4]->isMove);
  EXPECT_TRUE(before[4]->Collider()->enabled()) << "pickable again 0.2 s after landing";
}

TEST_F(BoardGravity, LockHoldsItsJewelAndStopsTheFallIceDoesNot) {
  std::string map = CellMap({
      "------I",
      "-------",
      "L------",
      "------I",
      "-------",
  });
  std::string layout = JewelLayout({
      ".------",
      ".------",
      "------.",
      ".-----.",
      ".-----.",
  });
  ASSERT_TRUE(Load(map, layout));
  auto lockColumn = Column(0), iceColumn = Column(6);
  RequestDrop();
  Seconds(0.5);
  Frames(2);
  EXPECT_EQ(J(0, 2), lockColumn[2]) << "a locked jewel never falls";
  EXPECT_FALSE(J(0, 0));
  EXPECT_FALSE(J(0, 1)) << "nothing passes the lock, and the refill starts above it";
  EXPECT_EQ(J(0, 3), lockColumn[5]);
  EXPECT_EQ(J(0, 6), lockColumn[8]);
  ASSERT_TRUE(J(0, 7) && J(0, 8));
  // new jewels start at 10 and 11 (and have fallen for a few frames)
  EXPECT_NEAR(LocalY(J(0, 7)), 10, 0.5f);
  EXPECT_FLOAT_EQ(LocalY(J(0, 8)) - LocalY(J(0, 7)), 1);
  // ice: the jewel on the iced cell falls out of it, another falls into it
  EXPECT_EQ(J(6, 0), iceColumn[3]);
  EXPECT_EQ(J(6, 1), iceColumn[4]);
  EXPECT_EQ(J(6, 4), iceColumn[7]);
  Seconds(0.8);  // (this board has no move: the reshuffle comes 1.2 s after the refill)
  EXPECT_FALSE(J(0, 1));
  EXPECT_EQ(LocalY(lockColumn[2]), 2);
  EXPECT_EQ(LocalY(lockColumn[5]), 3);
  EXPECT_EQ(LocalY(iceColumn[7]), 4);
}

TEST_F(BoardGravity, RefillStartsAtTenElevenTwelveAndNeverOvertakes) {
  std::string layout = Board([](int x, int y) {
    return x == 2 && y >= 6 ? std::string("-") : std::to_string(Still(x, y));
  });
  ASSERT_TRUE(Load(PlainMap(), layout));
  RequestDrop();
  int frames = 0;
  while (!J(2, 6) && frames < 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 30, 1) << "the pass starts 0.5 s after the request";
  engine::Ref<JewelObj> a = J(2, 6), b = J(2, 7), c = J(2, 8);
  ASSERT_TRUE(a && b && c);
  // started at 10, 11, 12 and moved by one frame of fall
  EXPECT_NEAR(LocalY(a), 10 - 8.0f / 60, 0.01f);
  EXPECT_FLOAT_EQ(LocalY(b) - LocalY(a), 1);
  EXPECT_FLOAT_EQ(LocalY(c) - LocalY(b), 1);
  EXPECT_FLOAT_EQ(a->gameObject()->localPosition.x, 2);
  EXPECT_TRUE(a->render->enabled());
  int landedA = -1, landedB = -1, landedC = -1;
  for (int f = 0; f < 60 && landedC < 0; ++f) {
    Frames(1);
    EXPECT_LT(LocalY(a), LocalY(b));
    EXPECT_LT(LocalY(b), LocalY(c));
    if (landedA < 0 && LocalY(a) == 6) landedA = f;
    if (landedB < 0 && LocalY(b) == 7) landedB = f;
    if (landedC < 0 && LocalY(c) == 8) landedC = f;
  }
  EXPECT_GT(landedA, 25);  // four units at 8 units a second
  EXPECT_LE(landedA, landedB);
  EXPECT_LE(landedB, landedC);
}

TEST_F(BoardGravity, FallsFreezeWhilePausedAndNoRefillOutsidePlay) {
  std::string layout = Board([](int x, int y) {
    return x == 4 && y <= 2 ? std::string("-") : std::to_string(Still(x, y));
  });
  ASSERT_TRUE(Load(PlainMap(), layout));
  JewelObj* top = J(4, 8);
  RequestDrop();
  Seconds(0.5);
  Frames(3);
  EXPECT_EQ(J(4, 5), top);
  float y = LocalY(top);
  ASSERT_GT(y, 6);
  Timer::timer->Pause();  // time scale 0
  Seconds(1);
  EXPECT_EQ(LocalY(top), y) << "falls stand still while the time scale is 0";
  Timer::timer->Resume();
  Seconds(1);
  EXPECT_EQ(LocalY(top), 5);

  // in a won (or lost, or paused) game the pass makes no new jewels; falls go on
  ASSERT_TRUE(Load(PlainMap(), layout));
  top = J(4, 8);
  GC().SetGameState(Timer::WIN);
  RequestDrop();
  Seconds(1.5);
  EXPECT_EQ(J(4, 5), top);
  EXPECT_EQ(LocalY(top), 5);
  EXPECT_FALSE(J(4, 6) || J(4, 7) || J(4, 8));
}

TEST_F(BoardGravity, BounceOnlyInPlayWithAMove) {
  // a move at the bottom left keeps the board "with a move"
  std::string layout = JewelLayout({
      "-----.-",
      "-------",
      "-------",
      "--1----",
      "11-----",
  });
  ASSERT_TRUE(Load(PlainMap(), layout));
  ASSERT_FALSE(Supporter::sp->isNomove);
  JewelObj* j = J(5, 5);
  RequestDrop();
  Seconds(0.5);
  Frames(2);
  bool bounced = false;
  for (int f = 0; f < 20; ++f) {
    Frames(1);
    bounced = bounced || j->PictureAnimation()->IsPlaying("bounce");
  }
  EXPECT_TRUE(bounced);

  // the same fall on a board without a move plays no bounce
  ASSERT_TRUE(Load(PlainMap(), Board([](int x, int y) {
                     return x == 5 && y == 4 ? std::string("-") : std::to_string(Still(x, y));
                   })));
  ASSERT_TRUE(Supporter::sp->isNomove);
  j = J(5, 5);
  RequestDrop();
  Seconds(0.5);
  Frames(2);
  bounced = false;
  for (int f = 0; f < 20; ++f) {
    Frames(1);
    bounced = bounced || j->PictureAnimation()->IsPlaying("bounce");
  }
  EXPECT_FALSE(bounced);
}

TEST_F(BoardGravity, TimeJewelsOnlyInLevelMode) {
  for (int mode : {1, 0}) {
    ASSERT_TRUE(Load(PlainMap(), "", mode, 4));
    int time = 0, clocks = 0, made = 0;
    for (int round = 0; round < 20; ++round) {
      JewelSpawner::spawn->RemakeGrib();
      GC().drop->Spawn();
      for (int x = 0; x < kBoardWidth; ++x)
        for (int y = 0; y < kBoardHeight; ++y) {
          JewelObj* j = J(x, y);
          ++made;
          if (j->jewel.JewelPower != 4) continue;
          ++time;
          clocks += j->gameObject()->child(0)->childCount() > 0;
        }
    }
    if (mode == 1) {
      EXPECT_GE(time, 3) << "about one in a hundred of " << made;
      EXPECT_LE(time, 30);
      EXPECT_EQ(clocks, time) << "every time jewel carries its clock mark";
    } else {
      EXPECT_EQ(time, 0);
    }
  }
}

TEST_F(BoardGravity, JewelStillFallingWhenTheNextPassComesFallsOnAtOneSpeed) {
  // column 3 is empty up to row 4: the jewel of row 8 falls five rows to row 3
  std::string layout = Board([](int x, int y) {
    return x == 3 && y <= 4 ? std::string("-") : std::to_string(Still(x, y));
  });
  ASSERT_TRUE(Load(PlainMap(), layout));
  auto before = Column(3);
  engine::Ref<JewelObj> top = before[8];
  RequestDrop();
  Seconds(0.5);
  Frames(2);
  ASSERT_EQ(J(3, 3), top.get());
  Frames(20);
  ASSERT_TRUE(top->isMove);
  ASSERT_GT(LocalY(top), 4);
  // a clear at the bottom of the column, and the next pass comes while it falls
  engine::Ref<JewelObj> bottom = J(3, 0);
  bottom->RemoveFromList(3, 0);
  engine::Destroy(bottom->gameObject());
  GC().drop->Drop();
  ASSERT_EQ(J(3, 2), top.get()) << "entered at its new target at once";
  float last = LocalY(top);
  for (int f = 0; f < 90 && LocalY(top) > 2; ++f) {
    Frames(1);
    float y = LocalY(top);
    if (y > 2) {
      EXPECT_NEAR(last - y, 8.0f / 60, 0.01f) << "frame " << f << ": one fall at 8 units a second";
      EXPECT_FALSE(top->Collider()->enabled()) << "frame " << f << ": not pickable while falling";
      EXPECT_TRUE(top->isMove) << "frame " << f;
    }
    last = y;
  }
  EXPECT_EQ(LocalY(top), 2);
  Seconds(0.3);
  EXPECT_TRUE(top->Collider()->enabled());
  EXPECT_FALSE(top->isMove);
}

TEST_F(BoardGravity, RefillComesInAboveJewelsStillOnTheirWayIn) {
  // column 1 empty from row 2: seven new jewels start at 10 to 16
  std::string layout = Board([](int x, int y) {
    return x == 1 && y >= 2 ? std::string("-") : std::to_string(Still(x, y));
  });
  ASSERT_TRUE(Load(PlainMap(), layout));
  RequestDrop();
  Seconds(0.5);
  Frames(2);
  engine::Ref<JewelObj> last = J(1, 8);
  ASSERT_TRUE(last);
  Frames(30);  // half a second later the last one is still above the board
  ASSERT_GT(LocalY(last), 11);
  // a clear at the bottom of the column and the next pass
  engine::Ref<JewelObj> bottom = J(1, 0);
  bottom->RemoveFromList(1, 0);
  engine::Destroy(bottom->gameObject());
  GC().drop->Drop();
  GC().drop->Spawn();
  engine::Ref<JewelObj> added = J(1, 8);
  ASSERT_TRUE(added && added != last);
  // one above the highest jewel on its way in (and already one frame into its fall)
  EXPECT_NEAR(LocalY(added) - LocalY(last), 1 - 8.0f / 60, 0.01f);
  // no two jewels of the column ever share a place on the way down
  for (int f = 0; f < 150; ++f) {
    Frames(1);
    for (int a = 0; a < 9; ++a)
      for (int b = a + 1; b < 9; ++b) {
        if (!J(1, a) || !J(1, b)) continue;
        ASSERT_GT(std::fabs(LocalY(J(1, a)) - LocalY(J(1, b))), 0.85f) << "frame " << f;
      }
  }
  EXPECT_EQ(LocalY(added), 8);
  // with nothing above the board the refill starts at 10 again
  J(1, 8)->RemoveFromList(1, 8);
  GC().drop->Spawn();
  EXPECT_NEAR(LocalY(J(1, 8)), 10 - 8.0f / 60, 0.01f);
}
