// Colliders: authored settings and their hand-over to the physics world.
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

Collider::Collider(const Collider& other)
    : Component(other), m_trigger(other.m_trigger), m_friction(other.m_friction), m_bounciness(other.m_bounciness) {}

void Collider::setTrigger(bool trigger) {
  if (trigger == m_trigger) {
    return;
  }
  m_trigger = trigger;
  if (m_registered) {
    m_world->colliderFilterChanged(*this);
  }
}

void Collider::setFriction(float friction) {
  m_friction = std::max(friction, 0.0f);
  if (m_registered) {
    m_world->colliderMaterialChanged(*this);
  }
}

void Collider::setBounciness(float bounciness) {
  m_bounciness = std::clamp(bounciness, 0.0f, 1.0f);
  if (m_registered) {
    m_world->colliderMaterialChanged(*this);
  }
}

Rigidbody* Collider::attachedRigidbody() const { return getComponent<Rigidbody>(); }

void Collider::shapeChanged() {
  if (m_registered) {
    m_world->colliderShapeChanged(*this);
  }
}

void Collider::awake() {
  m_world = engine().system<PhysicsWorld>();
  if (m_world != nullptr) {
    m_registered = true;
    m_world->registerCollider(*this);
  }
}

void Collider::onEnable() {
  m_live = true;
  if (m_registered) {
    m_world->colliderLiveChanged(*this);
  }
}

void Collider::onDisable() {
  m_live = false;
  if (m_registered) {
    m_world->colliderLiveChanged(*this);
  }
}

void Collider::onDestroy() {
  if (m_registered) {
    m_registered = false;
    m_world->unregisterCollider(*this);
  }
}

}  // namespace engine
