// A clock that shows what it is set to: for tests, replays and bots that need a known date.
#pragma once

#include "engine/store/LocalClock.h"

namespace engine {

class ManualLocalClock : public LocalClock {
 public:
  explicit ManualLocalClock(LocalTime start) : m_now(start) {}

  LocalTime now() const override { return m_now; }
  void set(LocalTime t) { m_now = t; }
  void advance(std::chrono::microseconds by) { m_now += by; }

 private:
  LocalTime m_now;
};

}  // namespace engine
