// An effect that moves its object from where it stands when the effect starts to a set position.
#pragma once

#include "effects/Effect.h"
#include "engine/core/Math.h"

class EFFMoveTo : public Effect {
 public:
  /// `localPos`: `pos` is relative to the object's parent; otherwise a world position.
  EFFMoveTo(const engine::Vec3& pos, bool localPos, float fxTime, bool _next);

  void Update() override;

  const engine::Vec3& endPos() const { return toPos; }
  /// The position captured on the first frame.
  const engine::Vec3& startPos() const { return fromPos; }

 private:
  bool first = true;
  bool local = false;
  engine::Vec3 toPos{0.0f};
  engine::Vec3 fromPos{0.0f};
};
