/*
 * Keeps the one estimate runner in a function-local static and cancels the old runner before
 * another replaces it.
 */
#include "editor/Estimate.h"

namespace editor {
namespace {
std::unique_ptr<EstimateRunner>& Slot() {
  static std::unique_ptr<EstimateRunner> runner;
  return runner;
}
}  // namespace

EstimateRunner* Estimator() {
  return Slot().get();
}

void SetEstimator(std::unique_ptr<EstimateRunner> runner) {
  if (Slot()) Slot()->Cancel();
  Slot() = std::move(runner);
}

}  // namespace editor
