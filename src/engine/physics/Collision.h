// What a contact report tells a component: the other object, its collider, where and which way.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class SceneObject;

/// A collision begin between two solid colliders, as seen from one of the two objects.
struct Collision {
  SceneObject* other = nullptr;     ///< The other object (the owner of otherCollider).
  Collider* collider = nullptr;     ///< This object's collider that was touched.
  Collider* otherCollider = nullptr;
  Vec3 point{0.0f};                 ///< World-space contact point, metres.
  Vec3 normal{0.0f, 1.0f, 0.0f};    ///< World-space unit normal, pointing from the other object to this one.
  Vec3 relativeVelocity{0.0f};      ///< Velocity of the other body relative to this one, metres per second.
};

}  // namespace engine
