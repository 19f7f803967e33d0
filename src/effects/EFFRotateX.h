// An effect that turns its object about its local X axis between two Euler angles, keeping the
// other two angles.
#pragma once

#include "effects/Effect.h"

class EFFRotateX : public Effect {
 public:
  /// Angles in degrees.
  EFFRotateX(float from, float to, float fxTime, bool _next);

  void Update() override;

 private:
  float _from = 0.0f;  ///< Degrees.
  float _to = 0.0f;    ///< Degrees.
};
