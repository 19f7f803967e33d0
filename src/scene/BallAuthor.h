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
  /// Radius of the ball, world units.
  static constexpr float kBallRadius = 0.12f;

  /// Makes the ball and its templates, sets refs.ball, refs.mover and refs.body, and adds the
  /// "ball" and "fire" snapshot keys.
  static void build(engine::Engine& engine, SceneRefs& refs);
};
