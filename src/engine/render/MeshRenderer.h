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
  /// A coarser mesh used from `minDistance` (world units from the camera) on.
  struct Lod {
    Lod() = default;
    Lod(float from, MeshPtr coarser, std::vector<std::uint32_t> pieces = {})
        : minDistance(from), mesh(std::move(coarser)), pieceEnds(std::move(pieces)) {}
    float minDistance = 0.0f;
    MeshPtr mesh;
    std::vector<std::uint32_t> pieceEnds;  ///< As the renderer's own pieceEnds, for this mesh.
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
  /// The full-detail mesh's indices cut into pieces, each of which the view leaves out on its own
  /// where nearer solids certainly hide it (a wide face mostly hidden but showing at its edge):
  /// where each piece ends, rising, the last at the index count. Empty: the mesh is tested
  /// whole. The shadow pass draws it whole.
  std::vector<std::uint32_t> pieceEnds;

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
  /// Where the pieces of `drawn` (the mesh or one of the coarser ones) end; null: none.
  const std::vector<std::uint32_t>* piecesFor(const MeshPtr& drawn) const {
    if (drawn == mesh) {
      return pieceEnds.empty() ? nullptr : &pieceEnds;
    }
    for (const Lod& l : lods) {
      if (l.mesh == drawn) {
        return l.pieceEnds.empty() ? nullptr : &l.pieceEnds;
      }
    }
    return nullptr;
  }
};

}  // namespace engine
