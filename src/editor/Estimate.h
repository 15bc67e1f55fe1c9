#pragma once
// The editor's win-rate estimate: the bot plays the board on 16 seeds at a
// person's pace, away from the game's frames, and reports as plays finish.
// The app supplies the runner (it owns the bot); without one the estimate is
// not offered.
#include <memory>
#include <string>

namespace editor {

struct EstimateProgress {
  int done = 0, total = 0, wins = 0;
  long timeLeftSum = 0;  // seconds left, summed over the finished plays (a loss leaves 0)
  int failed = 0;        // plays that gave no result line
  bool running = false;
  double winRate() const { return done ? static_cast<double>(wins) / done : 0; }
  double meanTimeLeft() const { return done ? static_cast<double>(timeLeftSum) / done : 0; }
};

class EstimateRunner {
 public:
  static constexpr int kSeeds = 16;  // seeds 1 to 16, as the level report uses
  virtual ~EstimateRunner() = default;
  // Starts plays of the map text (a shipped level's number when the board is
  // that level unchanged: then the plays are exactly the report's); stops any
  // earlier estimate. False with the reason when nothing could start.
  virtual bool Start(const std::string& mapText, int shippedLevel, std::string* why) = 0;
  // Collects finished plays; call once a frame (never waits).
  virtual EstimateProgress Poll() = 0;
  virtual void Cancel() = 0;
};

// The one runner of this run (none: no estimate here).
EstimateRunner* Estimator();
void SetEstimator(std::unique_ptr<EstimateRunner> runner);

}  // namespace editor
