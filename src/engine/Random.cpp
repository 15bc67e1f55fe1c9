/*
 * Keeps one generator for the whole program and derives integers and floats from its 64-bit
 * output. Draws advance the shared state, so the number and order of calls decide what later
 * callers get; Seed restarts the sequence.
 */
#include "engine/Random.h"

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64: small, fast and the same everywhere.
struct Gen {
  uint64_t s[4];
  uint64_t seed = 0;
  static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  void Seed(uint64_t v) {
    seed = v;
    uint64_t x = v;
    // SplitMix is one-to-one and x differs at each step, so the four words differ. The state
    // therefore cannot be all zero, from which Next would never leave zero.
    for (auto& w : s) w = SplitMix(x);
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    uint64_t r = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return r;
  }
  Gen() { Seed(0x5EED); }
};
Gen& G() {
  static Gen g;
  return g;
}
}  // namespace

void Random::Seed(uint64_t seed) {
  G().Seed(seed);
}
uint64_t Random::seed() {
  return G().seed;
}
uint64_t Random::NextU64() {
  return G().Next();
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since INT_MIN to INT_MAX would overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // rejection keeps the draw uniform
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = G().Next();
  while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::value() {
  // 24 random bits over [0, 2^24] inclusive of both ends
  uint64_t r = G().Next() >> 40;  // 0 .. 2^24 - 1
  // Dividing by 2^24 - 1 makes the largest draw exactly 1.
  return static_cast<float>(static_cast<double>(r) / 16777215.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
