// The impact-mark spawner: at each touch-down, a splash mark laid on the surface under the ball.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
class SceneObject;
}  // namespace engine

/// Sits on a child of the ball; casts down from there. Marks go on collision layers 14 (the
/// finish) and 15 (figure parts). A figure takes one mark in a row; the finish takes any number.
class BasicBulletHoles : public engine::ComponentOf<BasicBulletHoles> {
 public:
  /// Layers a mark can land on.
  static constexpr int kFinishLayer = 14;
  static constexpr int kPartLayer = 15;
  /// Longest distance below the spawner that takes a mark, world units.
  static constexpr float kRayLength = 1.0f;
  /// Marks off the finish are scaled by a factor drawn from this range.
  static constexpr float kScaleMin = 0.4f;
  static constexpr float kScaleMax = 0.54f;

  /// The mark's template: carries DecalControl and a child "PROC_PLANE" with the mark's renderer.
  /// Set by the scene author.
  engine::SceneObject* DecalPrefab = nullptr;

  /// Places at most one mark on the surface below (see the class comment).
  virtual void ShootRayDecal();
  /// Colours the template's shared "PROC_PLANE" material, so every later mark starts in `color`.
  void SetColor(const engine::Color& color);

  int ShotCount() const { return number; }

 protected:
  void start() override;

 private:
  engine::Material* _material = nullptr;
  int number = 0;
  /// The figure (or other receiver) that took the last mark; empty once it is gone.
  engine::Handle<engine::SceneObject> m_lastReceiver;
};
