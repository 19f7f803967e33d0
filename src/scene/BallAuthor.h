// Authors the ball: its body, physics, skins, trail, fire and puff particles, the broken-ball and
// mark templates, and the ball's keys of the state snapshot.
#pragma once

#include "scene/SceneRefs.h"

namespace engine {
class Engine;
}

class BallAuthor {
 public:
  /// Collision layer of the broken ball's pieces; they do not collide with one another.
  static constexpr int kPieceLayer = 13;
  /// Radius of the ball as drawn, world units.
  static constexpr float kBallRadius = 0.12f;
  /// Half the edge of the ball's box collider. Smaller than the drawn ball: after a press that
  /// smashed nothing the ball settles 0.06 below its rest height, 0.08 below the origin of the
  /// figure under it, whose parts' tops lie 0.135 (at the smallest figure scale) to 0.165 below
  /// that origin; the box must stay clear of them there, or a harmless tap would end on a wall.
  static constexpr float kColliderHalfSize = 0.05f;

  /// Makes the ball and its templates, sets refs.ball, refs.mover and refs.body, and adds the
  /// "ball" and "fire" snapshot keys.
  static void build(engine::Engine& engine, SceneRefs& refs);
};
