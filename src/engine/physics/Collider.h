// The base of the collision shapes a scene object carries: box, sphere and convex mesh.
//
// A collider on an object with a Rigidbody gives that body its shape (the first collider does;
// further ones on the same object follow the object's pose). A collider without a Rigidbody is
// static; moved through its transform (a child of a turning holder, say) it follows, without
// pushing anything: give moving obstacles a kinematic Rigidbody instead. A collider on a child
// object is a body of its own, never part of an ancestor's Rigidbody.
//
// Contacts: the collider takes part while it is enabled and its object is active in the hierarchy,
// on the object's collision layer (SceneObject::layer()), as the world's layer matrix allows. A
// trigger reports entries (onTriggerEnter) and lets bodies through; two solid colliders report a
// collision begin (onCollisionEnter) and push each other apart. At least one of the two must be
// a dynamic body for anything to be reported. The trigger flag may change at any time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/physics/PhysicsMembership.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  /// The shape in the object's own space, before the object's scale is applied.
  struct Shape {
    enum class Kind { Box, Sphere, ConvexHull };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};           ///< Offset from the object's origin (box and sphere).
    Vec3 halfExtents{0.5f};      ///< Box.
    float radius = 0.5f;         ///< Sphere; scaled by the largest axis of the object's scale.
    MeshPtr mesh;                ///< ConvexHull: the hull of these positions.
  };

  bool isTrigger() const { return m_trigger; }
  /// Trigger: reports entries and lets bodies through. Solid: collides. Takes effect at once; a
  /// contact under way starts afresh (an overlap becomes a new entry or begin).
  void setTrigger(bool trigger);
  /// Coulomb friction coefficient, >= 0.
  float friction() const { return m_friction; }
  void setFriction(float friction);
  /// Restitution, 0 (no bounce) .. 1 (elastic).
  float bounciness() const { return m_bounciness; }
  void setBounciness(float bounciness);

  /// The Rigidbody on the same object, or nullptr (a static collider).
  Rigidbody* attachedRigidbody() const;

  virtual Shape shape() const = 0;

 protected:
  Collider() = default;
  /// Copies the authored settings only, never the world or its body.
  Collider(const Collider& other);

  /// Subclasses call this after changing their geometry; the world rebuilds the shape.
  void shapeChanged();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;

  bool m_trigger = false;
  float m_friction = 0.5f;
  float m_bounciness = 0.0f;
  PhysicsMembership m_physics;
};

}  // namespace engine
