// An effect that moves its object by an offset from where it stands when the effect starts.
#pragma once

#include "effects/Effect.h"
#include "engine/core/Math.h"

class EFFMove : public Effect {
 public:
  EFFMove(const engine::Vec3& _offset, float fxTime, bool _next);

  /// Local position = start + offset * coefficient; the start is taken on the first frame.
  void Update() override;

  /// The displacement, in the parent's units.
  engine::Vec3 offset{0.0f};

 private:
  bool first = true;
  engine::Vec3 fromPos{0.0f};
};
