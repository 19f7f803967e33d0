// Sphere colliders: radius and centre, described to the physics world as a shape.
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
  m_radius = radius;
  shapeChanged();
}

void SphereCollider::setCenter(const Vec3& center) {
  m_center = center;
  shapeChanged();
}

Collider::Shape SphereCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Sphere;
  s.center = m_center;
  s.radius = m_radius;
  return s;
}

}  // namespace engine
