// An effect that moves its object's physics body to a world position through the physics step, so
// that the body meets what lies on its way instead of jumping there.
#pragma once

#include "effects/Effect.h"
#include "engine/core/Math.h"

class EFFMoveRigidTo : public Effect {
 public:
  /// `pos`: world position.
  EFFMoveRigidTo(const engine::Vec3& pos, float fxTime, bool _next);

  /// Asks the target's body to move to start + (end - start) * coefficient at the next physics
  /// step; the start is the world position on the first frame. A target without a body is left
  /// alone.
  void Update() override;

  const engine::Vec3& endPos() const { return toPos; }
  /// The position captured on the first frame.
  const engine::Vec3& startPos() const { return fromPos; }

 private:
  bool first = true;
  engine::Vec3 toPos{0.0f};
  engine::Vec3 fromPos{0.0f};
};
