// A physics component's place in the physics world: the world it joined when it woke, its
// creation order there, and whether it takes part now. Collider and Rigidbody each hold one, so
// joining, taking part and leaving are written once.
#pragma once

#include <cstdint>

namespace engine {

class PhysicsWorld;

class PhysicsMembership {
 public:
  PhysicsMembership() = default;
  /// Runtime state, never copied: a copy of a component joins a world of its own when it wakes.
  PhysicsMembership(const PhysicsMembership&) {}
  PhysicsMembership& operator=(const PhysicsMembership&) { return *this; }

  /// The world while the component is in it (from awake() until onDestroy(), or until the world
  /// goes first); nullptr otherwise.
  PhysicsWorld* joined() const { return m_registered ? m_world : nullptr; }
  /// Between onEnable() and onDisable().
  bool live() const { return m_live; }
  /// Creation order within the world; orders contact reports.
  std::uint64_t serial() const { return m_serial; }

  // For a Collider or a Rigidbody, from its lifecycle hooks.
  /// awake(): joins the engine's physics world, when it has one.
  template <class C>
  void join(C& component);
  /// onEnable() and onDisable(): takes part in the simulation and its contacts, or stops.
  template <class C>
  void setLive(C& component, bool live);
  /// onDestroy(): leaves the world.
  template <class C>
  void leave(C& component);

 private:
  friend class PhysicsWorld;

  PhysicsWorld* m_world = nullptr;
  std::uint64_t m_serial = 0;
  bool m_registered = false;
  bool m_live = false;
};

}  // namespace engine
