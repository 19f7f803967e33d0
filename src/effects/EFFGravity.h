// An effect that lets its object fall for two seconds from an initial push, frame by frame.
#pragma once

#include "effects/Effect.h"
#include "engine/core/Math.h"

class EFFGravity : public Effect {
 public:
  /// Pushes up by (0, 0.2, 0) per frame at first.
  EFFGravity();
  /// `velocity`: world units added to the position each frame at first.
  explicit EFFGravity(const engine::Vec3& velocity);

  /// While running: the velocity gains (0, -0.5, 0) per second of frame time, then the world
  /// position moves by the velocity once per frame (not scaled by the frame's length).
  void Update() override;

 private:
  engine::Vec3 mVelocity{0.0f, 0.2f, 0.0f};
};
