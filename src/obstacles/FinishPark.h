// The finish platform at the bottom of the column: the first landing of the ball completes the
// level, releases a burst of pieces and wobbles the platform; a ball in fire mode is turned back to
// normal first so that it lands instead of passing through.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
class MeshRenderer;
struct Collision;
}  // namespace engine

class FinishPark : public engine::ComponentOf<FinishPark> {
 public:
  /// The burst released on landing (a template). Cleared after its first use: the finish happens
  /// once per platform.
  engine::SceneObject* m_prefParts = nullptr;
  /// The body that wobbles; carries the effect queue of the wobble.
  engine::SceneObject* m_coreObj = nullptr;
  /// The top surface, tinted by SetColor().
  engine::MeshRenderer* m_topObj = nullptr;

  /// Tints the top surface (its own material instance); nothing without one.
  void SetColor(const engine::Color& col);
  /// The wobble: four squashes of the body with the landing sound, unless one is already running.
  void ScaleEffect();
  /// Whether the platform has had its landing.
  bool Finished() const { return m_prefParts == nullptr; }

  void remapReferences(const engine::CloneMap& map) override;

 protected:
  /// The landing of the ball.
  void onCollisionEnter(const engine::Collision& collision) override;
  /// A ball in fire mode entering the platform leaves fire mode, so that it lands.
  void onTriggerEnter(engine::Collider& other) override;
};
