// The rigid-body simulation (on Bullet): one world per Engine, stepped once per fixed step.
//
// Add it to the engine before building the scene; components find it with
// `engine().system<PhysicsWorld>()`:
//
//   engine.addSystem(std::make_unique<engine::PhysicsWorld>());
//
// Each fixed step, after the components' fixedUpdate():
//   1. bodies are fed from their transforms (kinematic ones, static colliders that moved, dynamic
//      ones whose transform was changed from outside) and pending movePosition() calls apply;
//   2. one simulation step of exactly dt (no substeps, so no time is dropped or carried);
//   3. dynamic bodies write their pose back to their objects;
//   4. contacts that began during the step are reported: onTriggerEnter() when either collider is
//      a trigger, onCollisionEnter() when both are solid; once per begin, to the components of
//      both objects (lower creation order first), in a stable order (by the colliders' creation
//      order). A handler may destroy or deactivate objects, or disable colliders (a smash
//      disables a whole figure's): the step's later reports to or about them are dropped.
//      A touch lasts while Bullet keeps contact points for the pair; disabling, re-enabling or
//      turning a collider into a trigger (or back) starts its touches afresh.
// Fast dynamic bodies are also swept along their step, so they report what they passed through
// (a thin trigger) even when no step ended inside it.
//
// Determinism: the same scene built in the same order and driven by the same calls gives the same
// poses, run after run. A world is never reset; a new run makes a new Engine and a new world.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

class PhysicsWorld : public EngineSystem {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  /// The mask bit of one collision layer (0..31).
  static constexpr std::uint32_t layerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Metres per second squared; (0, -9.81, 0) by default.
  Vec3 gravity() const { return m_gravity; }
  void setGravity(const Vec3& gravity);

  /// The layer collision matrix: whether colliders on layers a and b meet (symmetric; every pair
  /// meets by default). Applies to contacts, not to ray casts (they take a mask).
  bool layersCollide(int a, int b) const;
  void setLayersCollide(int a, int b, bool collide);

  /// Whether ray casts hit trigger colliders (true by default).
  bool queriesHitTriggers() const { return m_queriesHitTriggers; }
  void setQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }

  /// The first enabled collider on a layer in `layerMask` that the ray from `origin` along
  /// `direction` (any length, not zero) meets within `maxDistance` metres. Sees the poses of the
  /// last step and Rigidbody::setPosition()/setRotation() calls since; other transform moves
  /// reach it at the next step.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    std::uint32_t layerMask = kAllLayers) const;

  /// Bodies currently simulated (static colliders included).
  std::size_t bodyCount() const;

  /// One step of `dt` seconds: feed, simulate, write back, report (see above). The engine calls it.
  void fixedStep(Engine& engine, float dt) override;

  // Opaque to everything but PhysicsWorld.cpp, where Bullet lives.
  struct Actor;
  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class PhysicsMembership;

  // -- Called by the components (see PhysicsMembership.cpp, Collider.cpp and Rigidbody.cpp).
  /// Joining the world (awake), leaving it (onDestroy), taking part or not (onEnable, onDisable).
  void add(Collider& c);
  void remove(Collider& c);
  void liveChanged(Collider& c);
  void add(Rigidbody& rb);
  void remove(Rigidbody& rb);
  void liveChanged(Rigidbody& rb);
  void colliderFilterChanged(Collider& c);
  void colliderShapeChanged(Collider& c);
  void colliderMaterialChanged(Collider& c);
  void rigidbodySettingsChanged(Rigidbody& rb);
  bool simulates(const Rigidbody& rb) const;
  Vec3 velocity(const Rigidbody& rb) const;
  void setVelocity(Rigidbody& rb, const Vec3& v);
  Vec3 angularVelocity(const Rigidbody& rb) const;
  void setAngularVelocity(Rigidbody& rb, const Vec3& w);
  void teleported(Rigidbody& rb);
  void requestMove(Rigidbody& rb, const Vec3* position, const Quat* rotation);
  /// Finds the contacts that began in the step just taken and calls the components' handlers.
  void reportContacts();

  std::unique_ptr<Impl> m_impl;
  Vec3 m_gravity{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, kLayerCount> m_layerMasks{};  ///< Row a: the layers a meets.
  bool m_queriesHitTriggers = true;
};

}  // namespace engine
