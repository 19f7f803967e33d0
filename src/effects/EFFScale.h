// An effect that scales its object between two local scales.
#pragma once

#include "effects/Effect.h"
#include "engine/core/Math.h"

class EFFScale : public Effect {
 public:
  /// Uniform scales: each value is spread to all three axes.
  EFFScale(float fromScale, float toScale, float fxTime, bool _next);
  EFFScale(const engine::Vec3& fromScale, const engine::Vec3& toScale, float fxTime, bool _next);

  void Update() override;

 private:
  engine::Vec3 _from{1.0f};
  engine::Vec3 _to{1.0f};
};
