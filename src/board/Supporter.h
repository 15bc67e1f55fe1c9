#pragma once
// The move finder: finds a swap that makes a line, plays the idle hint on it,
// and tells the fill and the no-move check whether the board offers a move.
#include <array>
#include <vector>

#include "board/JewelObj.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class Supporter : public engine::ComponentOf<Supporter> {
 public:
  static inline engine::Ref<Supporter> sp;

  bool isNomove = false;
  std::array<engine::Vec2, 2> AvaiableMove{};
  std::array<engine::Ref<JewelObj>, 2> AvaiableObj;
  float SP_DELAY = 3.0f;
  std::vector<engine::Vec2> vtmplist;
  engine::Ref<JewelObj> obj;

  static constexpr float FIRST_HINT = 3.0f;
  static constexpr float HINT_REPEAT = 2.5f;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // True when the board offers a move (and stores it as the hint pair).
  bool isNoMoreMove();
  JewelObj* MoveChecker(int x, int y, JewelObj* o);
  std::vector<engine::Vec2> getListPos(int x, int y);
  void RefreshTime();
  void PlaySuggestionAnim();
  void StopSuggestionAnim();
};
