// What a ray cast answers: the first collider the ray met, where, and which way the surface faced.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class SceneObject;

struct RaycastHit {
  Collider* collider = nullptr;   ///< The collider that was hit.
  SceneObject* object = nullptr;  ///< The collider's scene object.
  Vec3 point{0.0f};               ///< World-space hit point, metres.
  Vec3 normal{0.0f, 1.0f, 0.0f};  ///< World-space unit surface normal at the hit, facing the ray's origin.
  float distance = 0.0f;          ///< From the ray's origin to the point, metres.
};

}  // namespace engine
