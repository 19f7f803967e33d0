// Uniform draws over the engine's generator. The float draw maps 53 random bits onto the closed
// interval so both bounds can come out, as callers of range(lo, hi) expect.
#include "engine/core/Random.h"

namespace engine {

int Random::range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) {
    return lo;
  }
  std::uniform_int_distribution<int> d(lo, hiExclusive - 1);
  return d(m_gen);
}

float Random::range(float lo, float hi) {
  constexpr std::uint64_t kMax = (std::uint64_t{1} << 53) - 1;
  const double u = static_cast<double>(m_gen() >> 11) / static_cast<double>(kMax);
  return static_cast<float>(static_cast<double>(lo) + (static_cast<double>(hi) - static_cast<double>(lo)) * u);
}

}  // namespace engine
