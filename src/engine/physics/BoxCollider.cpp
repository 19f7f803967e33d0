// Box colliders: size and centre, described to the physics world as a shape.
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::setSize(const Vec3& size) {
  m_size = size;
  shapeChanged();
}

void BoxCollider::setCenter(const Vec3& center) {
  m_center = center;
  shapeChanged();
}

Collider::Shape BoxCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::Box;
  s.center = m_center;
  s.halfExtents = m_size * 0.5f;
  return s;
}

}  // namespace engine
