#pragma once
// The engine's random generator. Seeded once (--seed) so that a seed and an
// input script replay a game exactly. The draws are our own arithmetic, so the
// sequence is the same with every compiler and standard library.
#include <cstdint>

namespace engine {

struct Random {
  static void Seed(uint64_t seed);
  static uint64_t seed();
  static int Range(int minInclusive, int maxExclusive);  // uniform; min when the range is empty
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // uniform in [0, 1]
  static uint64_t NextU64();
};

}  // namespace engine
