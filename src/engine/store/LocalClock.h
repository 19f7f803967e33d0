// The local date and time as the player's clock shows it, and the clock that tells it.
#pragma once

#include <chrono>

namespace engine {

/// A local date and time to the microsecond, with no time zone attached. The difference of two
/// is the difference of what the clock showed: a daylight-saving shift is not taken out.
using LocalTime = std::chrono::local_time<std::chrono::microseconds>;

/// Tells the local date and time. The engine's is the system's; tests and replays set their own.
class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalTime now() const = 0;
};

}  // namespace engine
