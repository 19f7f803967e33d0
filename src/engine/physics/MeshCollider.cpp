// Convex mesh colliders: the mesh whose hull the physics world builds.
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::setMesh(MeshPtr mesh) {
  m_mesh = std::move(mesh);
  shapeChanged();
}

Collider::Shape MeshCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::ConvexHull;
  s.mesh = m_mesh;
  return s;
}

}  // namespace engine
