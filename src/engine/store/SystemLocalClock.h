// The system's clock, read in the system's time zone.
#pragma once

#include "engine/store/LocalClock.h"

namespace engine {

class SystemLocalClock : public LocalClock {
 public:
  LocalTime now() const override;
};

}  // namespace engine
