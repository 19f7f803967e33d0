// Spins its object about the vertical axis at a constant rate, from the time since start.
#pragma once

#include "engine/core/Component.h"

class RotateComponent : public engine::ComponentOf<RotateComponent> {
 public:
  /// Turning rate, radians per second; positive turns counter-clockwise seen from above.
  float m_speed = 0.0f;

 protected:
  /// Sets the world rotation to (time since start * m_speed) about up, with no tilt: absolute,
  /// so frames that were missed or took long leave no drift.
  void update() override;
};
