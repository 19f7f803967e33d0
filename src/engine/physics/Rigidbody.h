// A simulated body on a scene object. It takes its shape, its contacts and its trigger flag from
// the first collider on the same object (none: it moves but never touches anything).
//
// Two ways to move:
//   dynamic    velocity, gravity and contacts move it; after each physics step its pose is written
//              back to the object's transform;
//   kinematic  (isKinematic, or every axis frozen) the object's transform moves it; before each step
//              the body is fed the transform's pose, and the motion gives it a velocity for contacts.
// Either way game code may move the object through the scene graph: a dynamic body whose transform
// was changed from outside (by a parent turning, say) is put at the new pose before the next step.
//
// A disabled Rigidbody, like one on an inactive object, is out of the simulation. Non-finite
// positions and velocities are refused with a warning.
//
// Without a PhysicsWorld in the engine every setter still stores its value, velocity reads back
// what was set, and setPosition()/setRotation() move the transform; nothing is simulated.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMembership.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;

/// Axes a body may not move along (world axes) or turn about. FreezeAll makes it follow its
/// transform like a kinematic body until the constraints are released (None).
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
/// True when every flag of `flags` is set in `c`.
constexpr bool hasAll(RigidbodyConstraints c, RigidbodyConstraints flags) { return (c & flags) == flags; }

class Rigidbody : public ComponentOf<Rigidbody> {
 public:
  Rigidbody() = default;
  /// Copies the authored settings and the velocities; never the world or its body.
  Rigidbody(const Rigidbody& other);

  // -- Settings (take effect at once)
  /// Kilograms, > 0. Only matters against other dynamic bodies.
  float mass() const { return m_mass; }
  void setMass(float kilograms);
  bool useGravity() const { return m_useGravity; }
  void setUseGravity(bool on);
  bool isKinematic() const { return m_kinematic; }
  void setKinematic(bool on);
  RigidbodyConstraints constraints() const { return m_constraints; }
  /// setConstraints(RigidbodyConstraints::None) releases every axis.
  void setConstraints(RigidbodyConstraints constraints);
  /// Fraction of the linear velocity lost per second, 0..1 (0: none).
  float linearDamping() const { return m_linearDamping; }
  void setLinearDamping(float fraction);
  /// Fraction of the angular velocity lost per second, 0..1.
  float angularDamping() const { return m_angularDamping; }
  void setAngularDamping(float fraction);
  /// Radians per second; faster spins are clamped to this (a spin of many turns per frame reads
  /// as noise on screen).
  float maxAngularVelocity() const { return m_maxAngularVelocity; }
  void setMaxAngularVelocity(float radiansPerSecond);
  /// Moved by its transform rather than by the simulation: kinematic, or every axis frozen.
  bool followsTransform() const;

  // -- Pose
  /// World position of the body (its object's world position).
  Vec3 position() const;
  /// Puts the body and its object there now, keeping the velocity (no sweep, no contacts on the way).
  void setPosition(const Vec3& world);
  Quat rotation() const;
  void setRotation(const Quat& world);
  /// Moves the body to `world` at the next physics step (kinematic: with the velocity that motion
  /// implies, so it pushes what it meets; dynamic: as a teleport). The transform follows after it.
  void movePosition(const Vec3& world);
  void moveRotation(const Quat& world);

  // -- Motion (dynamic bodies; frozen axes read and stay 0)
  /// Metres per second, world space.
  Vec3 velocity() const;
  void setVelocity(const Vec3& metresPerSecond);
  /// Radians per second about world axes, clamped to maxAngularVelocity().
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& radiansPerSecond);

  /// True while a physics world simulates this body (a world exists and the object is active).
  bool isSimulated() const;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;

  bool accept(const Vec3& v, const char* what) const;
  Vec3 clampAngular(const Vec3& w) const;
  Vec3 maskLinear(const Vec3& v) const;
  Vec3 maskAngular(const Vec3& w) const;
  void settingsChanged();

  float m_mass = 1.0f;
  bool m_useGravity = true;
  bool m_kinematic = false;
  RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
  float m_linearDamping = 0.0f;
  float m_angularDamping = 0.05f;
  float m_maxAngularVelocity = 7.0f;
  Vec3 m_velocity{0.0f};         ///< Kept while no world simulates the body.
  Vec3 m_angularVelocity{0.0f};  ///< Likewise.
  PhysicsMembership m_physics;
};

}  // namespace engine
