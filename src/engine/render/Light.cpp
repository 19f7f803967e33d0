// Light direction.
#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"

namespace engine {

// Takes local -z through the object's transform and rescales it to unit length.
Vec3 Light::direction() const { return glm::normalize(object().transformDirection(Vec3{0.0f, 0.0f, -1.0f})); }

}  // namespace engine
