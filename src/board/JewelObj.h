#pragma once
// The component of a jewel scene object. The root carries this component, a
// touch area and the animation used by straight-line moves; the first child
// (the picture) carries the sprite renderer `render` and the animation with
// the clips "bounce", "Enable", "Disable", "Suggesttion" and "MoveBack_*".
//
// Movement, looks and the hint live in board/JewelObj.cpp; the line search,
// the landing check, the removal and the powers live in match/JewelObjMatch.cpp.
#include <string_view>
#include <vector>

#include "board/Jewel.h"
#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Physics2D.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

class JewelObj;
// An ordered list of jewels (a line, a cross, a group to clear).
using JewelList = std::vector<engine::Ref<JewelObj>>;

class JewelObj : public engine::ComponentOf<JewelObj> {
 public:
  Jewel jewel;
  engine::Ref<engine::SpriteRenderer> render;  // on the first child
  // Seconds of the short waits and moves of a jewel.
  static constexpr float DELAY = 0.2f;
  bool Checked = false;
  bool isMove = false;  // true while falling
  // Set once the removal or merge of this jewel has begun: Destroy and
  // ReGroup then do nothing.
  bool isLeaving = false;
  // Counts the falls begun on this jewel: a fall that a later one has
  // replaced (a new pass found more room below) stops where it is.
  int fallCount = 0;

  // --- movement and looks (board) ---
  // Finds the fall target, moves the jewel there in the board arrays and starts its fall.
  void getNewPosition();
  void Bounce();
  void JewelEnable();
  void JewelDisable();
  // Puts the picture back at (0, 0, 0) with no rotation.
  void ResetRenderer();
  // Spring-back of a refused swap towards the partner Obj.
  void SetBackAnimation(engine::GameObject* Obj);
  // --- hint (board) ---
  void JewelSuggesttion();
  void JewelStopSuggesttion();
  // The animation component of the picture (first child), or none.
  engine::Animation* PictureAnimation() const;
  // The touch area on the root, or none.
  engine::Collider2D* Collider() const;

  // --- line search (match) ---
  // Runs of equal jewels next to Pos in one direction, nearest first.
  JewelList GetLeft(engine::Vec2 Pos, int type);
  JewelList GetRight(engine::Vec2 Pos, int type);
  JewelList GetTop(engine::Vec2 Pos, int type);
  JewelList GetBot(engine::Vec2 Pos, int type);
  // The line through Pos without the jewel at Pos; empty unless it has at least 2 members.
  JewelList GetRow(engine::Vec2 Pos, int type, JewelObj* bonus);
  JewelList GetCollumn(engine::Vec2 Pos, int type, JewelObj* bonus);
  // This jewel's own cross: row line, the jewel, column line.
  int getListcount();
  JewelList getList();
  // The landing check.
  void RuleChecker();
  // Picks the group to clear after a landing.
  void listProcess(JewelList list);

  // --- removal (match) ---
  // Removes the jewel from the board and starts _Destroy; once only.
  void Destroy();
  // Clears (x, y) in both jewel arrays and switches the touch area off.
  void RemoveFromList(int x, int y);
  // Starts the merge _ReGroup(pos); once only.
  void ReGroup(engine::Vec2 pos);
  // (the design's names for the two sequences)
  engine::Sequence _ReGroup(engine::Vec2 pos);  // NOLINT(bugprone-reserved-identifier)
  engine::Sequence _Destroy();                  // NOLINT(bugprone-reserved-identifier)
  // Restarts the crash piece of the jewel's cell.
  void JewelCrash();
  // --- powers (match) ---
  void PowerProcess(int power);

  bool OnMessage(std::string_view operation) override;
  // A jewel above the board (a refill on its way in) stays out of sight
  // until it reaches the top row.
  void LateUpdate() override;
  static constexpr float SHOW_BELOW = 8.5f;  // local y of the board's top edge

 private:
  bool hiddenAbove_ = false;
};
