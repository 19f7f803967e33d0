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
// somewhere farther, but no farther than where it leaves the mesh's box. So over a cell wholly
// inside the outline of a caster's solid, the map holds at most the depth at which the lines
// through the cell leave the caster's box. What another caster writes lies no nearer than where
// the lines enter its own box. A caster is left out only where the second lies beyond the first,
// over every cell its box reaches, by a margin.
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

  /// A box in the light's clip coordinates (an orthographic view: w = 1), as one corner and its
  /// three edges.
  struct Box {
    Vec3 corner{0.0f};
    std::array<Vec3, 3> edges{};
  };
  /// The box lo..hi in a mesh's units, taken by `toClip` (the light's view and projection times
  /// the model).
  static Box boxOf(const Mat4& toClip, const Vec3& lo, const Vec3& hi);

  /// Nothing known.
  void reset();
  /// Whether any cell has a known depth.
  bool any() const { return m_any; }

  /// Takes in a caster drawn into the map with its front faces culled, whose mesh is closed (every
  /// edge shared by two faces wound alike) and fills the convex solid with `solidCorners` (clip
  /// coordinates of the light), and lies within `box`. Nothing is learnt where the box reaches
  /// outside the map's depth range (what it writes there could be clipped away).
  void addCaster(const std::vector<Vec3>& solidCorners, const Box& box);

  /// Whether a caster within `box` certainly changes no texel: over every cell the box's outline
  /// reaches, the map certainly holds a depth nearer than where the box is entered, by
  /// kDepthMargin. A box wholly outside the light's square writes nothing and counts as hidden.
  bool hides(const Box& box) const;

  /// The depth known over cell (column, row from the bottom); above 1: none.
  float depthAt(int column, int row) const { return m_depth[static_cast<std::size_t>(row * kCells + column)]; }

 private:
  std::vector<float> m_depth = std::vector<float>(static_cast<std::size_t>(kCells) * kCells, 2.0f);
  bool m_any = false;
};

}  // namespace engine
