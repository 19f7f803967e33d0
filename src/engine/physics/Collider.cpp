// Colliders: authored settings and their hand-over to the physics world.
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

// Holds a collider's settings and passes changes on to the physics world it has joined. Setters
// store the value first and then notify the world; while there is none, the value is just kept. A
// copy takes over the settings but not m_physics, so it has to join through its own awake().
// Enabling and disabling switch its live state, and destruction makes it leave.
Collider::Collider(const Collider& other)
    : Component(other), m_trigger(other.m_trigger), m_friction(other.m_friction), m_bounciness(other.m_bounciness) {}

void Collider::setTrigger(bool trigger) {
  if (trigger == m_trigger) {
    return;
  }
  m_trigger = trigger;
  if (PhysicsWorld* world = m_physics.joined()) {
    world->colliderFilterChanged(*this);
  }
}

void Collider::setFriction(float friction) {
  // Friction has a floor but no upper limit: -0.2 becomes 0, and 1.5 stays.
  m_friction = std::max(friction, 0.0f);
  if (PhysicsWorld* world = m_physics.joined()) {
    world->colliderMaterialChanged(*this);
  }
}

void Collider::setBounciness(float bounciness) {
  m_bounciness = std::clamp(bounciness, 0.0f, 1.0f);
  if (PhysicsWorld* world = m_physics.joined()) {
    world->colliderMaterialChanged(*this);
  }
}

Rigidbody* Collider::attachedRigidbody() const { return getComponent<Rigidbody>(); }

// For subclasses to call after storing new dimensions, as BoxCollider's setters do.
void Collider::shapeChanged() {
  if (PhysicsWorld* world = m_physics.joined()) {
    world->colliderShapeChanged(*this);
  }
}

void Collider::awake() { m_physics.join(*this); }

void Collider::onEnable() { m_physics.setLive(*this, true); }

void Collider::onDisable() { m_physics.setLive(*this, false); }

void Collider::onDestroy() { m_physics.leave(*this); }

}  // namespace engine
