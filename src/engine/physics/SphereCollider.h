// A sphere-shaped collider; the object's scale grows it by its largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, const Vec3& center = Vec3{0.0f}) : m_radius(radius), m_center(center) {}

  /// In the object's own units (before its scale), > 0.
  float radius() const { return m_radius; }
  void setRadius(float radius);
  const Vec3& center() const { return m_center; }
  void setCenter(const Vec3& center);

  Shape shape() const override;

 private:
  float m_radius = 0.5f;
  Vec3 m_center{0.0f};
};

}  // namespace engine
