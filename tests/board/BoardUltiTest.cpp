// The straight-line move, the list join, and a fall whose jewel goes away.
#include "BoardFixture.h"
#include "board/Ulti.h"

using namespace boardtest;

// Checks that moves made from animation clips end on the exact target and clean up after
// themselves, that two jewel lists join in a fixed order, and that destroying a falling jewel
// leaves the rest of its column to land. Moves advance only as frames are stepped.
class BoardUlti : public BoardTest {};

TEST_F(BoardUlti, MoveToEndsExactlyThereAndSwitchesItselfOff) {
  ASSERT_TRUE(Load(PlainMap(), StillLayout()));
  engine::GameObject* obj = J(1, 1)->gameObject();
  auto* anim = obj->GetComponent<engine::Animation>();
  Ulti::MoveTo(obj, {2, 1}, 0.2f);
  EXPECT_TRUE(anim->enabled());
  Frames(6);  // 0.1 s: half way
  // A frame covers 1/12 of a cell here, about 0.083, so the tolerance of 0.02 does not let the
  // move run a frame early or late.
  EXPECT_NEAR(obj->localPosition.x, 1.5f, 0.02f);
  // Makes 14 frames in all, about 0.23 s, just past the 0.2 s of the move.
  Frames(8);
  EXPECT_EQ(obj->localPosition, engine::Vec3(2, 1, 0));
  EXPECT_FALSE(anim->enabled());
  Frames(2);
  EXPECT_FALSE(anim->GetClip("Moveto")) << "the clip goes when the move is over";

  // from a given start, holding z; a later move replaces an unfinished one
  Ulti::MoveTo(obj, {0, 0}, {4, 4}, 0.5f, -0.3f);
  Frames(6);
  Ulti::MoveTo(obj, {1, 8}, 0.2f, 0);
  // 20 frames outlast the new 0.2 s move but not the rest of the old 0.5 s one. Ending at z 0
  // instead of -0.3 shows that the old clip no longer writes.
  Frames(20);
  EXPECT_EQ(obj->localPosition, engine::Vec3(1, 8, 0));
  EXPECT_FALSE(anim->GetClip("Moveto"));

  // the first form switches the object on, the others do not
  obj->SetActive(false);
  Ulti::MoveTo(obj, {3, 3}, 0.2f, 0);
  EXPECT_FALSE(obj->activeSelf());
  Ulti::MoveTo(obj, {3, 3}, 0.2f);
  EXPECT_TRUE(obj->activeSelf());
}

TEST_F(BoardUlti, ListPlusReversesTheFirstListThenBonusThenTheSecond) {
  ASSERT_TRUE(Load(PlainMap(), StillLayout()));
  JewelList l1 = {J(0, 0), J(1, 0), J(2, 0)}, l2 = {J(0, 5), J(0, 6)};
  JewelList out = Ulti::ListPlus(l1, l2, J(4, 4));
  JewelList expect = {J(2, 0), J(1, 0), J(0, 0), J(4, 4), J(0, 5), J(0, 6)};
  ASSERT_EQ(out.size(), expect.size());
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].get(), expect[i].get()) << i;
  // An empty second list and a null bonus add no entries: 3 + 0 + 0 = 3.
  EXPECT_EQ(Ulti::ListPlus(l1, {}, nullptr).size(), 3u);
}

TEST_F(BoardUlti, JewelDestroyedWhileFallingNeverLands) {
  std::string layout = Board([](int x, int y) {
    return x == 3 && y <= 4 ? std::string("-") : std::to_string(Still(x, y));
  });
  ASSERT_TRUE(Load(PlainMap(), layout));
  RequestDrop();
  Seconds(0.5);
  Frames(4);
  // The grid already lists the jewel at its target while it is still falling. A Ref is used
  // because it reads as null once the object is destroyed, where a plain pointer would dangle.
  engine::Ref<JewelObj> falling = J(3, 0);
  ASSERT_TRUE(falling && falling->isMove);
  engine::Destroy(falling->gameObject());
  Seconds(1);
  EXPECT_FALSE(falling);
  EXPECT_TRUE(J(3, 1) && J(3, 3)) << "the others land";
  EXPECT_EQ(J(3, 1)->gameObject()->localPosition.y, 1);
}
