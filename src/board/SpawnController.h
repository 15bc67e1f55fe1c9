#pragma once
// The drop-and-refill controller: after a clear, every jewel above a gap falls,
// new jewels drop in from above the board, and the board is checked for a move.
// Switched off while no pass is pending.
#include <string_view>

#include "engine/Component.h"
#include "engine/Sequence.h"

class SpawnController : public engine::ComponentOf<SpawnController> {
 public:
  float DELAY = 0;  // seconds left before the next pass

  // Local y of the first new jewel of a column.
  static constexpr float REFILL_HEIGHT = 10;
  static constexpr float TIME_JEWEL_CHANCE = 0.99f;
  static constexpr float MOVE_CHECK_DELAY = 0.5f;

  void Update() override;
  engine::Sequence DropAndSpawn();
  void Drop();
  void Spawn();
  void BonusPower();
  void ShowStar();
  engine::Sequence checkNomoremove();
  engine::Sequence ReSpawnGrib();
  // Whether the level has been won or lost: the no-move check and the
  // reshuffle then leave the board and the input blocker to the ending.
  static bool LevelOver();
};
