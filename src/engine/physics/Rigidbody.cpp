// Rigid bodies: settings, pose and motion, handed to the physics world when there is one.
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Floor for setMass(): a zero or negative mass is stored as this value, so the stored mass stays
// above zero for such input.
constexpr float kMinMass = 1e-4f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

/// A non-finite value would poison the simulation (and every body it touches); it is refused.
bool Rigidbody::accept(const Vec3& v, const char* what) const {
  // One NaN or infinite component is enough to refuse the whole vector. Callers return at once on
  // false, so the previous value stays in place.
  if (finite(v)) {
    return true;
  }
  engine().log().warn("physics: '{}' refused a non-finite {}", object().name(), what);
  return false;
}

// Copies settings and the stored velocities but not m_physics, so the copy does not take over the
// source's place in the world; it joins through its own awake().
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other),
      m_mass(other.m_mass),
      m_useGravity(other.m_useGravity),
      m_kinematic(other.m_kinematic),
      m_constraints(other.m_constraints),
      m_linearDamping(other.m_linearDamping),
      m_angularDamping(other.m_angularDamping),
      m_maxAngularVelocity(other.m_maxAngularVelocity),
      m_velocity(other.m_velocity),
      m_angularVelocity(other.m_angularVelocity) {}

// Without a joined world this does nothing; the setters have already stored their values in the
// fields.
void Rigidbody::settingsChanged() {
  if (PhysicsWorld* world = m_physics.joined()) {
    world->rigidbodySettingsChanged(*this);
  }
}

void Rigidbody::setMass(float kilograms) {
  m_mass = std::max(kilograms, kMinMass);
  settingsChanged();
}

void Rigidbody::setUseGravity(bool on) {
  m_useGravity = on;
  settingsChanged();
}

void Rigidbody::setKinematic(bool on) {
  m_kinematic = on;
  settingsChanged();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
  m_constraints = constraints;
  // Stored motion along newly frozen axes is dropped before the world is told of the change.
  m_velocity = maskLinear(m_velocity);
  m_angularVelocity = maskAngular(m_angularVelocity);
  settingsChanged();
}

void Rigidbody::setLinearDamping(float fraction) {
  m_linearDamping = std::clamp(fraction, 0.0f, 1.0f);
  settingsChanged();
}

void Rigidbody::setAngularDamping(float fraction) {
  m_angularDamping = std::clamp(fraction, 0.0f, 1.0f);
  settingsChanged();
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
  m_maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
  // Passing the current spin back through the setter applies the new limit at once: a spin of 10
  // rad/s under a new limit of 5 becomes 5.
  setAngularVelocity(angularVelocity());
}

bool Rigidbody::followsTransform() const {
  // Freezing only some axes is not enough; every FreezeAll flag must be set.
  return m_kinematic || hasAll(m_constraints, RigidbodyConstraints::FreezeAll);
}

bool Rigidbody::isSimulated() const {
  const PhysicsWorld* world = m_physics.joined();
  // True implies a joined world, which is why the methods below use joined() without a null check
  // after testing this.
  return world != nullptr && world->simulates(*this);
}

Vec3 Rigidbody::position() const { return object().position(); }

void Rigidbody::setPosition(const Vec3& world) {
  if (!accept(world, "position")) {
    return;
  }
  // The object's transform is written first, so it already holds the new pose when the world hears
  // of the teleport.
  object().setPosition(world);
  if (isSimulated()) {
    m_physics.joined()->teleported(*this);
  }
}

Quat Rigidbody::rotation() const { return object().rotation(); }

void Rigidbody::setRotation(const Quat& world) {
  object().setRotation(world);
  if (isSimulated()) {
    m_physics.joined()->teleported(*this);
  }
}

void Rigidbody::movePosition(const Vec3& world) {
  if (!accept(world, "position")) {
    return;
  }
  if (isSimulated()) {
    // The null rotation marks a position-only request. The object's transform is not touched here;
    // the world applies the move in its next step.
    m_physics.joined()->requestMove(*this, &world, nullptr);
  } else {
    object().setPosition(world);
  }
}

void Rigidbody::moveRotation(const Quat& world) {
  if (isSimulated()) {
    m_physics.joined()->requestMove(*this, nullptr, &world);
  } else {
    object().setRotation(world);
  }
}

Vec3 Rigidbody::velocity() const { return isSimulated() ? m_physics.joined()->velocity(*this) : m_velocity; }

void Rigidbody::setVelocity(const Vec3& metresPerSecond) {
  if (!accept(metresPerSecond, "velocity")) {
    return;
  }
  // Stored even when not simulated, so velocity() can return it until the world supplies the live
  // value.
  m_velocity = maskLinear(metresPerSecond);
  if (isSimulated()) {
    m_physics.joined()->setVelocity(*this, m_velocity);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  return isSimulated() ? m_physics.joined()->angularVelocity(*this) : m_angularVelocity;
}

void Rigidbody::setAngularVelocity(const Vec3& radiansPerSecond) {
  if (!accept(radiansPerSecond, "angular velocity")) {
    return;
  }
  // Masking comes first so frozen axes use up none of the limit. With X frozen and a limit of 5,
  // (12, 3, 4) becomes (0, 3, 4) and is kept whole; clamping first would shrink Y and Z too.
  m_angularVelocity = clampAngular(maskAngular(radiansPerSecond));
  if (isSimulated()) {
    m_physics.joined()->setAngularVelocity(*this, m_angularVelocity);
  }
}

Vec3 Rigidbody::clampAngular(const Vec3& w) const {
  const float len = glm::length(w);
  // Scales the whole vector, keeping the spin axis: with a limit of 5, (0, 6, 8) has length 10 and
  // becomes (0, 3, 4). A limit of 0 stops all spin.
  return len > m_maxAngularVelocity && len > 0.0f ? w * (m_maxAngularVelocity / len) : w;
}

Vec3 Rigidbody::maskLinear(const Vec3& v) const {
  using C = RigidbodyConstraints;
  return {hasAll(m_constraints, C::FreezePositionX) ? 0.0f : v.x,
          hasAll(m_constraints, C::FreezePositionY) ? 0.0f : v.y,
          hasAll(m_constraints, C::FreezePositionZ) ? 0.0f : v.z};
}

Vec3 Rigidbody::maskAngular(const Vec3& w) const {
  using C = RigidbodyConstraints;
  return {hasAll(m_constraints, C::FreezeRotationX) ? 0.0f : w.x,
          hasAll(m_constraints, C::FreezeRotationY) ? 0.0f : w.y,
          hasAll(m_constraints, C::FreezeRotationZ) ? 0.0f : w.z};
}

void Rigidbody::awake() { m_physics.join(*this); }

void Rigidbody::onEnable() { m_physics.setLive(*this, true); }

void Rigidbody::onDisable() { m_physics.setLive(*this, false); }

void Rigidbody::onDestroy() { m_physics.leave(*this); }

}  // namespace engine
