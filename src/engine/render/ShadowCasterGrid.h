// What the shadow map's casters certainly write, seen from the light: the light's square cut into
// cells, each holding a depth that the map certainly holds or nearer over the whole cell. A caster
// whose every fragment lies farther than that over every cell it reaches changes no texel of the
// map (its fragments only fail the depth test, wherever it comes in the order), so the shadow pass
// need not draw it.
//
// Front faces are culled in the map, so what a caster writes is its back: the faces turned away
// from the light, where each line from the light leaves the mesh. A solid inside a closed mesh
// therefore says where the mesh is entered, not where it is left: a line through the solid is
// inside the mesh when it leaves the solid, and leaves the mesh (through a drawn back face) only
// somewhere farther, but no farther than where it leaves a convex prism around the mesh. So over
// a cell wholly inside the outline of a caster's solid, the map holds at most the depth at which
// the lines through the cell leave the caster's prism. What another caster writes lies no nearer
// than where the lines enter its own prism. A caster is left out only where the second lies
// beyond the first, over every cell its prism reaches, by a margin.
#pragma once

#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace engine {

class ShadowCasterGrid {
 public:
  /// Cells on a side of the light's square (its clip coordinates -1..1 across and up).
  static constexpr int kCells = 64;
  /// How much farther than the map's certain depth a caster must lie, in window depth (0..1):
  /// far above the rounding of the driver's depth values (24 bits) and of the two ways of
  /// projecting a point.
  static constexpr double kDepthMargin = 1e-5;

  /// Sides an outer prism may have; a mesh whose hull across has more is taken by its box.
  static constexpr std::size_t kMaxSides = 24;
  /// The corners of an upright prism around `positions`: their convex hull across x and z
  /// (counter-clockwise seen from above, at most kMaxSides corners, else their box across), first
  /// at their least y, then the same at their most. Every point of a mesh with those positions
  /// lies within it.
  static std::vector<Vec3> prismAround(const std::vector<Vec3>& positions);

  /// Nothing known.
  void reset();
  /// Whether any cell has a known depth.
  bool any() const { return m_any; }

  /// The corners of a solid or prism (its units) taken by `toClip` into the light's clip
  /// coordinates, in doubles so that the planes found from them keep their place far within
  /// kDepthMargin.
  static void toClip(const Mat4& toClip, const std::vector<Vec3>& corners, std::vector<glm::dvec3>& out);

  /// Takes in a caster drawn into the map with its front faces culled, whose mesh is closed (every
  /// edge shared by two faces wound alike), fills the convex solid with `solidCorners` and lies
  /// within the prism `outer` (as prismAround lays it out), both in the light's clip coordinates
  /// (an orthographic view: w = 1). The solid must lie within the map's depth range, and only
  /// cells over which the lines leave the prism within it learn anything.
  void addCaster(const std::vector<glm::dvec3>& solidCorners, const std::vector<glm::dvec3>& outer);

  /// Whether a caster within the prism `outer` (light's clip coordinates) certainly changes no
  /// texel: over every cell its outline reaches, the map certainly holds a depth nearer than where
  /// the lines enter the prism, by kDepthMargin. One wholly outside the light's square writes
  /// nothing and counts as hidden.
  bool hides(const std::vector<glm::dvec3>& outer) const;

  /// The depth known over cell (column, row from the bottom); above 1: none.
  float depthAt(int column, int row) const { return m_depth[static_cast<std::size_t>(row * kCells + column)]; }

 private:
  std::vector<float> m_depth = std::vector<float>(static_cast<std::size_t>(kCells) * kCells, 2.0f);
  bool m_any = false;
};

}  // namespace engine
