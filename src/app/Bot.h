#pragma once
// The autoplay bot: plays a level through the real game, headless. Whenever
// the board is at rest and the level is being played it picks a swap by its
// policy and drags it with the pointer, as a player would; it closes the
// information popups, never uses a booster, and reports one result line when
// the level ends. Its pace makes it play like a person: it takes a while to
// find each move (counted in game time from the board at rest, so the combo
// window closes and the hint shows as they would for a player) and now and
// then makes a random legal swap instead of its best one.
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

  // How fast and how well the bot plays.
  struct Pace {
    double think = 0;     // seconds to find a move, from the board at rest (±30 % at random)
    double mistakes = 0;  // the share of moves that is a random legal swap
  };
  // fast: the bot's own speed, the proof that a level can be won; player: a
  // person's pace (2.0 s a move, 15 % mistakes); slow: 2.5 s a move, 15 %.
  static constexpr Pace kFast{0, 0}, kPlayer{2.0, 0.15}, kSlow{2.5, 0.15};

  Bot(Policy policy, uint64_t seed, int level, Pace pace = kFast);

  static std::optional<Policy> ParsePolicy(const std::string& name);
  // "fast", "player" or "slow".
  static std::optional<Pace> ParsePace(const std::string& name);

  // Feeds this frame's input; call after Input::BeginFrame, before the step.
  void BeforeFrame(engine::World& world);
  // The level has been won or lost.
  bool Finished() const { return finished_; }
  // The level's ending has run as for a player: its result panel is shown,
  // and with it the progress saved. The run stops here.
  bool Done() const { return done_; }
  // "autoplay level=12 seed=5 policy=greedy result=won score=... time_left=... stars=1 moves=23
  // seconds=61.5": result won, lost or unfinished.
  std::string ResultLine(const engine::World& world) const;

  // The swaps that the board allows now, each valued by the policy's one-move look ahead.
  std::vector<Move> Moves() const;

 private:
  bool AtRest(const engine::World& world) const;
  void ClosePopups(engine::World& world);
  uint64_t Draw();
  double DrawUnit();  // a uniform number in [0, 1)

  Policy policy_;
  Pace pace_;
  uint64_t seed_, rng_;
  int level_;
  int moves_ = 0;
  bool finished_ = false;
  bool done_ = false;
  bool panelShown_ = false;
  int endingFrames_ = 0;
  double seconds_ = -1;  // game time at the end of play (the ending not counted); -1 until then
  std::string result_ = "unfinished";
  int score_ = 0, timeLeft_ = 0;
  int restFrames_ = 0;    // consecutive frames the board has been at rest
  double restSince_ = 0;  // game time when the board came to rest
  double thinkFor_ = 0;   // seconds this move takes to find
  int cooldown_ = 0;      // frames to wait after a move before looking again
  // the drag in progress: 0 none, 1 pressed, 2 held on the partner
  int dragStep_ = 0;
  Move drag_;
};

}  // namespace app
