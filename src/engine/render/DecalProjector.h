// Projects a decal onto a surface: a copy of a decal template laid on a receiver object at a world
// point, facing along the surface normal, and parented to the receiver so it moves with it. The
// template's mark lies in its local x-z plane and faces its local +y (MeshFactory::quadXZ).
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Scene;
class SceneObject;

class DecalProjector {
 public:
  /// Distance the mark floats off the surface along the normal, world units.
  static constexpr float kLift = 0.004f;

  /// A copy of `decalTemplate` under `receiver`, its origin at `point` (lifted by kLift), its local
  /// +y along `normal`, with the template's own world scale whatever the receiver's scale.
  static SceneObject& project(Scene& scene, const SceneObject& decalTemplate, SceneObject& receiver,
                              const Vec3& point, const Vec3& normal);
};

}  // namespace engine
