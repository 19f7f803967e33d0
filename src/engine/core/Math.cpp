// Euler-angle conversions for authored rotations.
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quat eulerDegrees(const Vec3& degrees) {
  const Vec3 r = degrees * kDegToRad;
  const Quat qx = glm::angleAxis(r.x, Vec3{1.0f, 0.0f, 0.0f});
  const Quat qy = glm::angleAxis(r.y, Vec3{0.0f, 1.0f, 0.0f});
  const Quat qz = glm::angleAxis(r.z, Vec3{0.0f, 0.0f, 1.0f});
  return glm::normalize(qy * qx * qz);
}

Vec3 toEulerDegrees(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Inverse of y * x * z: pitch from the rotated forward axis, yaw and roll from the rest.
  const float sinX = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
  }
  auto wrap = [](float rad) {
    float d = rad * kRadToDeg;
    d = std::fmod(d, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

}  // namespace engine
