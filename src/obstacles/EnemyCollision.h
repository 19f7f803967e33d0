// One part of an obstacle figure and its contact rules with the ball: a breakable part lets the ball
// through and is smashed with its figure; a wall part stops the ball, which may kill it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine
class Enemy;

class EnemyCollision : public engine::ComponentOf<EnemyCollision> {
 public:
  /// A wall part: solid and in the wall colour. Set once by SetBossEnemy(), never cleared.
  bool isBoss = false;

  /// Colours this part alone (its renderer's own material instance); no renderer, no change.
  void SetColor(const engine::Color& c);
  /// Makes this a wall part: its collider stops being a trigger.
  void SetBossEnemy();
  /// The figure this part belongs to (the Enemy on its parent), or nullptr.
  Enemy* Figure() const;

 protected:
  /// The ball entered the part: the figure is smashed, unless the ball is broken.
  void onTriggerEnter(engine::Collider& other) override;
  /// The ball met a wall part: in fire mode a smash, otherwise a bump and a wall contact.
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  /// The smash of this part's figure by the ball on `ball`, if it carries the ball's mover.
  void TriggerRule(engine::SceneObject& ball);
};
