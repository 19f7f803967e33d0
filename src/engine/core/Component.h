// The base of every behaviour attached to a scene object, and the lifecycle the engine drives.
//
// Lifecycle (driven by Scene and Engine, in the creation order of components):
//   awake()          "created": once, when the component is added or copied and its object is active
//                    in the hierarchy; for an object that is inactive then, at its first activation.
//   onEnable()       after awake(), and each time the component becomes enabled and active again.
//   start()          "before first frame": once, just before the first fixedUpdate() or update()
//                    that the component receives. A component created during a phase (a fixed
//                    step, the update) starts at the beginning of the next phase.
//   fixedUpdate()    every fixed step (0.02 s), before the physics step of that step.
//   onTriggerEnter() / onCollisionEnter()   contact reports of the physics step just taken.
//   update()         every frame, after the fixed steps and the input phase.
//   onDisable()      when the component is disabled or its object leaves the active hierarchy.
//   onDestroy()      once, when the component or its object is destroyed (only if it was awake).
// Only enabled components on objects active in the hierarchy receive start, updates and contacts.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Collider;
class CloneMap;
class Engine;
class PhysicsWorld;
class Scene;
class SceneObject;
struct Collision;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *m_object; }
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return m_enabled; }
  void setEnabled(bool enabled);
  /// Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return m_destroyed; }

  /// The first component of type T on this component's object, or nullptr.
  template <class T>
  T* getComponent() const;

  const AliveToken& aliveToken() const { return m_alive; }

  // -- Delayed calls by name (game time). A call is dropped when its component is destroyed.
  template <class C>
  void invoke(std::string name, float delaySeconds, void (C::*method)()) {
    scheduleInvoke(std::move(name), delaySeconds, -1.0f,
                   [method](Component& c) { (static_cast<C&>(c).*method)(); });
  }
  /// Calls `method` after `delaySeconds`, then every `repeatSeconds` (> 0) until cancelled.
  template <class C>
  void invokeRepeating(std::string name, float delaySeconds, float repeatSeconds, void (C::*method)()) {
    scheduleInvoke(std::move(name), delaySeconds, repeatSeconds,
                   [method](Component& c) { (static_cast<C&>(c).*method)(); });
  }
  /// Cancels the pending calls of `name`, or every pending call of this component when empty.
  void cancelInvoke(std::string_view name = {});
  bool isInvoking(std::string_view name) const;

  // -- Delayed routines. They run while this component's object stays active; deactivating or
  // destroying the object drops them. Returns 0 (and logs) when the object is inactive.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

 protected:
  /// Copies only what the author set (the enabled flag and the subclass's fields), never the
  /// owner, liveness or lifecycle state; clone() relies on it.
  Component(const Component& other) : m_enabled(other.m_enabled) {}

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 public:
  /// A deep copy for template copies: the same type with the same authored fields.
  virtual std::unique_ptr<Component> clone() const = 0;
  /// After a template copy, points references into the copied hierarchy at the copies
  /// (references to objects outside it stay). Override when the component holds references.
  virtual void remapReferences(const CloneMap& /*map*/) {}

 private:
  friend class Scene;
  friend class SceneObject;
  friend class PhysicsWorld;  // delivers the contact reports

  void scheduleInvoke(std::string name, float delay, float repeat, std::function<void(Component&)> fn);

  SceneObject* m_object = nullptr;
  AliveToken m_alive = std::make_shared<const char>('c');
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_enabledCalled = false;  ///< onEnable() was called and onDisable() not yet.
  bool m_destroyed = false;
  bool m_startPending = false;   ///< Waiting in the scene's start queue.
  std::size_t m_registryIndex = 0;  ///< Place in the scene's creation-order list.
};

/// Implements clone() for a component type by its copy constructor: derive as
/// `class Foo : public ComponentOf<Foo> {...}`, or `ComponentOf<FakeFoo, Foo>` for a test double.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
template <class T>
T* Component::getComponent() const {
  return m_object->getComponent<T>();
}
}  // namespace engine
