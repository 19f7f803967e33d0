// The engine's random source: seeded, uniform integer and float draws.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// Integer draws are uniform with an exclusive upper bound; float draws are uniform with both
/// bounds included. The same seed gives the same sequence on every run of the same binary.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : m_gen(seed) {}

  void seed(std::uint64_t s) { m_gen.seed(s); }
  /// lo <= result < hi; lo when hi <= lo.
  int range(int lo, int hiExclusive);
  /// lo <= result <= hi.
  float range(float lo, float hi);
  /// 0 <= result <= 1.
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 m_gen;
};

}  // namespace engine
