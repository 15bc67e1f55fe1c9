#pragma once
// Movement and list utilities: the fall of a jewel, the straight-line move and
// the join of two jewel lists.
#include "board/JewelObj.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

struct Ulti {
  // Landing distance: a falling jewel closer than this to its target snaps onto it.
  static constexpr float LANDING = 0.1f;

  // The fall of one jewel to NewPos at `speed` board units per second.
  static engine::Sequence IEDrop(engine::Ref<engine::GameObject> obj, engine::Vec2 NewPos,
                                 float speed);
  // Straight-line move of obj's local x and y to NewPos; switches obj on first.
  static void MoveTo(engine::GameObject* obj, engine::Vec2 NewPos, float duration);
  // The same without switching obj on, holding local z at z.
  static void MoveTo(engine::GameObject* obj, engine::Vec2 NewPos, float duration, float z);
  // The same from startpos.
  static void MoveTo(engine::GameObject* obj, engine::Vec2 startpos, engine::Vec2 NewPos,
                     float duration, float z);
  // l1 reversed, then bonus (if any), then l2 in order.
  static JewelList ListPlus(const JewelList& l1, const JewelList& l2, JewelObj* bonus);
};
