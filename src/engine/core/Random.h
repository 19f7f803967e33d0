// The engine's random source: seeded, uniform integer and float draws.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// Integer draws are uniform with an exclusive upper bound; float draws are uniform with both
/// bounds included. The same seed gives the same sequence on every build: the generator's output
/// is fixed by the C++ standard, and the mapping of its output onto a range is our own (the
/// library's distributions differ between C++ libraries, so a seed would build other levels in
/// the browser than on the desktop).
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

  /// The same float mapping for a caller with a small generator of its own: `v` of 0..max (max
  /// below 2^53, so the fraction is exact in a double) onto lo <= result <= hi.
  static float closed(std::uint64_t v, std::uint64_t max, float lo, float hi);

 private:
  std::mt19937_64 m_gen;
};

}  // namespace engine
