// Builds meshes: combining several placed meshes into one, and the primitive shapes the scene is
// made of (boxes, spheres, cylinders, ring sectors, flat quads). Every mesh comes with normals and
// texture coordinates; curved shapes take a segment count so the author can make coarser levels of
// detail.
#pragma once

#include "engine/core/Mesh.h"

#include <string>
#include <vector>

namespace engine {

/// One mesh with the placement to apply to it when combining.
struct MeshInstance {
  MeshPtr mesh;
  Mat4 transform{1.0f};
};

class MeshFactory {
 public:
  /// One mesh holding every instance's triangles with its placement applied (normals by the
  /// inverse transpose). Missing meshes are skipped; the winding is kept right under mirroring.
  static Mesh combine(const std::vector<MeshInstance>& parts, std::string name);

  /// A box of `size` centred on the origin.
  static Mesh box(std::string name, const Vec3& size);
  /// A sphere of `radius` with `segments` around (>= 3) and segments / 2 rings.
  static Mesh sphere(std::string name, float radius, int segments);
  /// A closed cylinder along y, centred on the origin, `height` tall.
  static Mesh cylinder(std::string name, float radius, float height, int segments);
  /// A sector of a thick ring about the y axis, between radii `inner` and `outer`, from angle
  /// `startDeg` sweeping `sweepDeg` (degrees, counter-clockwise seen from above, 0 on +x),
  /// `height` tall and centred on y = 0. `bevel` (world units, 0 for none) rounds the top and
  /// bottom outer edges with one chamfer, which catches highlights; `segments` >= 1 along the arc.
  /// The top face is left open between radii `openFrom` and `openTo` when they lie within it
  /// (where something drawn over the ring certainly covers it), or cut in two bands along its
  /// own plane where they are equal; the other faces stay as they are. The triangles come face
  /// by face (the top's bands first, then round the cross-section to the inner side, then the
  /// end caps), two to a segment in sweep order.
  static Mesh ringSector(std::string name, float inner, float outer, float height, float startDeg,
                         float sweepDeg, int segments, float bevel, float openFrom = 0.0f, float openTo = 0.0f);
  /// A unit square in the x-z plane facing +y, centred on the origin (decals, floors).
  static Mesh quadXZ(std::string name);
  /// A unit square in the x-y plane facing +z, centred on the origin (cards).
  static Mesh quadXY(std::string name);
};

/// A shared, immutable copy of `mesh` for renderers and colliders.
inline MeshPtr share(Mesh mesh) { return std::make_shared<const Mesh>(std::move(mesh)); }

/// Combines `parts` into one shared mesh called `name`.
inline MeshPtr combineMeshes(const std::vector<MeshInstance>& parts, std::string name) {
  return share(MeshFactory::combine(parts, std::move(name)));
}

}  // namespace engine
