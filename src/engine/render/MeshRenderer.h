// Draws a triangle mesh with the object's transform and the renderer's material, picking a less
// detailed mesh by distance when the author gave some.
#pragma once

#include "engine/core/Mesh.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer, Renderer> {
 public:
  /// The same surface as a mesh, cut into pieces the view may leave out one by one where nearer
  /// solids certainly hide them (a wide face mostly hidden but showing at its edge): where some
  /// of them are hidden, the view draws the runs of those that may show instead of the mesh.
  /// `ends` are where its pieces end (runs of its indices, rising; any indices after the last are
  /// one more piece). The shadow pass always draws the mesh itself.
  struct Pieced {
    MeshPtr mesh;
    std::vector<std::uint32_t> ends;
  };
  /// A coarser mesh used from `minDistance` (world units from the camera) on.
  struct Lod {
    Lod() = default;
    Lod(float from, MeshPtr coarser, Pieced cut = {})
        : minDistance(from), mesh(std::move(coarser)), pieced(std::move(cut)) {}
    float minDistance = 0.0f;
    MeshPtr mesh;
    Pieced pieced;  ///< As the renderer's own, for this mesh.
  };

  MeshRenderer() = default;
  explicit MeshRenderer(MeshPtr m, MaterialPtr mat = nullptr) : mesh(std::move(m)) {
    setSharedMaterial(std::move(mat));
  }

  /// The full-detail mesh (shared; never changed in place).
  MeshPtr mesh;
  /// Coarser meshes by rising minDistance; empty when the mesh has one detail level.
  std::vector<Lod> lods;

  /// A cylinder about the mesh's own y axis that the mesh (and each coarser one) fills solid:
  /// drawn opaque, it certainly covers that cylinder's outline on screen, which full-view
  /// backdrops then leave out. Radius 0: none.
  struct SolidCore {
    float radius = 0.0f;
    float bottom = 0.0f;  ///< The y range it spans, in the mesh's units.
    float top = 0.0f;
  };
  SolidCore solidCore;
  /// The corners of a convex solid that the mesh (and each coarser one) fills, in the mesh's
  /// units: drawn opaque, it certainly covers the hull of those corners on screen, which
  /// full-view backdrops then leave out. Empty: none.
  std::vector<Vec3> solidHull;
  /// The full-detail mesh in pieces; none (no mesh): it is tested whole.
  Pieced pieced;

  /// The mesh to draw at `distance` world units from the camera; `bias` > 1 picks coarser ones
  /// sooner (lower quality levels).
  const MeshPtr& meshAt(float distance, float bias = 1.0f) const {
    const float d = distance * bias;
    const MeshPtr* pick = &mesh;
    for (const Lod& l : lods) {
      if (d >= l.minDistance && l.mesh) {
        pick = &l.mesh;
      }
    }
    return *pick;
  }
  /// `drawn` (the mesh or one of the coarser ones) in pieces; null: none.
  const Pieced* piecedFor(const MeshPtr& drawn) const {
    const Pieced* found = drawn == mesh ? &pieced : nullptr;
    for (const Lod& l : lods) {
      found = found == nullptr && l.mesh == drawn ? &l.pieced : found;
    }
    return found != nullptr && found->mesh ? found : nullptr;
  }
};

}  // namespace engine
