// Camera matrices.
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 Camera::viewMatrix() const {
  // The object's rotation and position only: a scaled rig must not stretch the view.
  const Mat4 world = glm::translate(Mat4{1.0f}, object().position()) * glm::mat4_cast(object().rotation());
  return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  return glm::perspective(fieldOfView * kDegToRad, aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world, float aspect) const {
  const Vec4 view = viewMatrix() * Vec4{world, 1.0f};
  const Vec4 clip = projectionMatrix(aspect) * view;
  if (clip.w == 0.0f) {
    return {0.5f, 0.5f, 0.0f};
  }
  const Vec3 ndc = Vec3{clip} / clip.w;
  return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f, -view.z};
}

}  // namespace engine
