// Uniform draws over the engine's generator, written out here rather than taken from the C++
// library so that every build draws the same numbers from the same seed.
#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

int Random::range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) {
    return lo;
  }
  // Rejection keeps the draw unbiased: of the 2^64 outputs, the lowest 2^64 mod n are dropped so
  // that each remainder below n is left with the same number of outputs.
  const auto n = static_cast<std::uint64_t>(static_cast<std::int64_t>(hiExclusive) - lo);
  const std::uint64_t threshold = (0 - n) % n;
  std::uint64_t x = m_gen();
  while (x < threshold) {
    x = m_gen();
  }
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(x % n));
}

float Random::range(float lo, float hi) {
  constexpr std::uint64_t kMax = (std::uint64_t{1} << 53) - 1;
  return closed(m_gen() >> 11, kMax, lo, hi);
}

float Random::closed(std::uint64_t v, std::uint64_t max, float lo, float hi) {
  // A fraction of the largest value, so that both bounds can come out.
  const double u = max == 0 ? 0.0 : static_cast<double>(std::min(v, max)) / static_cast<double>(max);
  return static_cast<float>(static_cast<double>(lo) + (static_cast<double>(hi) - static_cast<double>(lo)) * u);
}

}  // namespace engine
