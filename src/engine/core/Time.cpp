// Frame timing and the count of fixed steps each frame owes.
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

int Time::beginFrame(double realSeconds) {
  realSeconds = std::clamp(realSeconds, 0.0, kMaxFrame);
  m_realtime += realSeconds;
  m_delta = realSeconds * m_timeScale;
  m_time += m_delta;
  ++m_frame;
  // Fixed steps catch up with game time; the tolerance absorbs the rounding of sums like
  // 3 x (1/60) so that exactly 50 steps fall in every second of 60 frames.
  constexpr double kTolerance = 1e-9;
  int steps = 0;
  while (m_fixedTime + kFixedStep <= m_time + kTolerance) {
    m_fixedTime += kFixedStep;
    ++steps;
  }
  return steps;
}

}  // namespace engine
