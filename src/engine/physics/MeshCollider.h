// A collider shaped as the convex hull of a mesh's positions (in the object's own space).
// Concave meshes are filled in: author concave obstacles as several convex pieces.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public ComponentOf<MeshCollider, Collider> {
 public:
  MeshCollider() = default;
  explicit MeshCollider(MeshPtr mesh) : m_mesh(std::move(mesh)) {}

  /// The mesh the hull is built from; a missing or empty mesh gives no contacts (and a warning).
  const MeshPtr& mesh() const { return m_mesh; }
  void setMesh(MeshPtr mesh);

  Shape shape() const override;

 private:
  MeshPtr m_mesh;
};

}  // namespace engine
