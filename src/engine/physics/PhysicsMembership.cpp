// Joining and leaving the physics world, for both kinds of physics component.
#include "engine/physics/PhysicsMembership.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

template <class C>
void PhysicsMembership::join(C& component) {
  m_world = component.engine().template system<PhysicsWorld>();
  if (m_world != nullptr) {
    // Set before add(), whose rebuild gives actors only to components with a non-null joined().
    m_registered = true;
    m_world->add(component);
  }
}

template <class C>
void PhysicsMembership::setLive(C& component, bool live) {
  // Stored first, even without a world, since liveChanged() reads live() back.
  m_live = live;
  if (m_registered) {
    m_world->liveChanged(component);
  }
}

template <class C>
void PhysicsMembership::leave(C& component) {
  // Also false once the world has been destroyed first, so its dangling pointer is not followed.
  if (m_registered) {
    // Cleared before remove(), so the rebuild there skips the leaving component.
    m_registered = false;
    m_world->remove(component);
  }
}

// Template bodies are visible only here; callers in other files link against these instantiations.
template void PhysicsMembership::join(Collider&);
template void PhysicsMembership::setLive(Collider&, bool);
template void PhysicsMembership::leave(Collider&);
template void PhysicsMembership::join(Rigidbody&);
template void PhysicsMembership::setLive(Rigidbody&, bool);
template void PhysicsMembership::leave(Rigidbody&);

}  // namespace engine
