#pragma once
// The autoplay bot: plays a level through the real game, headless. Whenever
// the board is at rest and the level is being played it picks a swap by its
// policy and drags it with the pointer, as a player would; it closes the
// information popups, never uses a booster, and reports one result line when
// the level ends.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

class Bot {
 public:
  enum class Policy { Greedy, Random };

  // A swap of two neighbouring cells and what the bot expects of it.
  struct Move {
    int ax = 0, ay = 0, bx = 0, by = 0;
    double value = 0;
  };

  Bot(Policy policy, uint64_t seed, int level);

  static std::optional<Policy> ParsePolicy(const std::string& name);

  // Feeds this frame's input; call after Input::BeginFrame, before the step.
  void BeforeFrame(engine::World& world);
  // The level has been won or lost.
  bool Finished() const { return finished_; }
  // "autoplay level=12 seed=5 policy=greedy result=won score=... time_left=... stars=1 moves=23
  // seconds=61.5": result won, lost or unfinished.
  std::string ResultLine(const engine::World& world) const;

  // The swaps that the board allows now, each valued by the policy's one-move look ahead.
  std::vector<Move> Moves() const;

 private:
  bool AtRest(const engine::World& world) const;
  void ClosePopups(engine::World& world);
  uint64_t Draw();

  Policy policy_;
  uint64_t seed_, rng_;
  int level_;
  int moves_ = 0;
  bool finished_ = false;
  std::string result_ = "unfinished";
  int score_ = 0, timeLeft_ = 0;
  int restFrames_ = 0;  // consecutive frames the board has been at rest
  int cooldown_ = 0;    // frames to wait after a move before looking again
  // the drag in progress: 0 none, 1 pressed, 2 held on the partner
  int dragStep_ = 0;
  Move drag_;
};

}  // namespace app
