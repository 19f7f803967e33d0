// An effect that turns its object about its local Y axis between two Euler angles, keeping the
// other two angles.
#pragma once

#include "effects/Effect.h"

class EFFRotateY : public Effect {
 public:
  /// Angles in degrees.
  EFFRotateY(float from, float to, float fxTime, bool _next);

  void Update() override;

 private:
  float _from = 0.0f;  ///< Degrees.
  float _to = 0.0f;    ///< Degrees.
};
