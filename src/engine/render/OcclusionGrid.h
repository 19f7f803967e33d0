// What the opaque surfaces of a frame certainly hide: the view cut into small square cells, each
// holding the farthest window depth (0 near .. 1 far) that something drawn certainly lies at over
// the whole cell. A surface whose box lies farther than that over every cell it reaches would
// only fail the depth test there, so the view need not draw it.
#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class OcclusionGrid {
 public:
  /// Pixels on a cell's side.
  static constexpr int kCell = 8;
  /// How much nearer than a box an occluder must be, in window depth: far more than the
  /// rounding of the driver's depth values and of the two ways of projecting a point.
  static constexpr double kDepthMargin = 1e-5;
  /// Corners a solid may have.
  static constexpr std::size_t kMaxCorners = 32;

  /// Sized for a width x height view (pixels), nothing known.
  void reset(int width, int height);
  /// Whether any cell has an occluder.
  bool any() const { return m_any; }

  /// A face of a convex solid: its corners' indices, in order counter-clockwise seen from
  /// outside.
  using Face = std::vector<std::uint8_t>;
  /// The faces of the convex hull of `corners` (at most kMaxCorners), found once for a solid.
  static std::vector<Face> facesOf(const std::vector<Vec3>& corners);

  /// Takes in the convex solid with `corners` (clip coordinates, each in front of the near plane
  /// and within the depth range; at most kMaxCorners) and `faces`, whose surface, or something
  /// nearer, is certainly drawn on every pixel inside its outline: each cell wholly inside that
  /// outline learns the farthest depth the solid's front has over it. The front is the faces turned towards the
  /// eye, cut into triangles of corners, which lie within the solid; its depth is convex over
  /// the view, so over a cell it is at most the farthest of the cell's corners'. Corners
  /// outside the depth range give nothing.
  void addSolid(const std::vector<Vec4>& corners, const std::vector<Face>& faces);

  /// Whether whatever lies within the hull of `corners` (clip coordinates: a box's eight, or a
  /// face's own, the last repeated) is certainly hidden: it lies wholly in front of the camera,
  /// and over every cell its outline on screen (the hull of the corners' points) reaches,
  /// something lies nearer by kDepthMargin than it can come there: than its nearest corner, and
  /// than the plane through its corners less the farthest any corner lies off it (for a flat
  /// face, its own depth). Anything wholly beside the view draws nothing and counts as hidden.
  bool hides(const std::array<Vec4, 8>& corners) const;

  /// The farthest depth known drawn over cell (column, row from the bottom); above 1: none.
  float nearestAt(int column, int row) const { return m_depth[static_cast<std::size_t>(row * m_columns + column)]; }
  int columns() const { return m_columns; }
  int rows() const { return m_rows; }

 private:
  int m_width = 0;
  int m_height = 0;
  int m_columns = 0;
  int m_rows = 0;
  bool m_any = false;
  std::vector<float> m_depth;  ///< rows x columns, bottom row first; kNone where nothing is known.
  /// The grid points' depths while a solid is taken in, one row after another, and the columns
  /// each row's points took a depth in (first, last).
  std::vector<float> m_points;
  std::vector<std::pair<int, int>> m_spans;
};

}  // namespace engine
