// The shadow casters' grid: where the map certainly holds a depth, and the test of a caster's box
// against it.
#include "engine/render/ShadowCasterGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

/// What a cell holds while nothing is known over it: farther than any depth.
constexpr float kNone = 2.0f;
constexpr double kCells = ShadowCasterGrid::kCells;

/// A depth over the light's square, z = z0 + gx * x + gy * y (x, y in cells, z in window depth).
struct Plane {
  double z0 = 0.0, gx = 0.0, gy = 0.0;
  /// The most and least it reaches over cell (column, row).
  double highestOver(int column, int row) const { return centre(column, row) + 0.5 * (std::abs(gx) + std::abs(gy)); }
  double lowestOver(int column, int row) const { return centre(column, row) - 0.5 * (std::abs(gx) + std::abs(gy)); }
  double centre(int column, int row) const { return z0 + gx * (column + 0.5) + gy * (row + 0.5); }
};

/// Where the lines from the light enter and leave a box: for each pair of its opposite faces
/// not parallel to the lines, the plane of the face they cross first and of the one they cross
/// last. A line is in the box between the last of the first and the first of the last.
struct Slabs {
  std::array<Plane, 3> enter{};
  std::array<Plane, 3> leave{};
  int count = 0;
  std::array<glm::dvec3, 8> corners{};  ///< In cells and window depth.
};

Slabs slabsOf(const ShadowCasterGrid::Box& box) {
  Slabs s;
  const glm::dvec3 c{box.corner};
  const glm::dvec3 o{(c.x + 1.0) * 0.5 * kCells, (c.y + 1.0) * 0.5 * kCells, (c.z + 1.0) * 0.5};
  glm::dmat3 edges{};
  for (int i = 0; i < 3; ++i) {
    const glm::dvec3 e{box.edges[static_cast<std::size_t>(i)]};
    edges[i] = glm::dvec3{e.x * 0.5 * kCells, e.y * 0.5 * kCells, e.z * 0.5};
  }
  for (std::size_t k = 0; k < s.corners.size(); ++k) {
    s.corners[k] = o + ((k & 1) != 0 ? edges[0] : glm::dvec3{0.0}) + ((k & 2) != 0 ? edges[1] : glm::dvec3{0.0}) +
                   ((k & 4) != 0 ? edges[2] : glm::dvec3{0.0});
  }
  if (std::abs(glm::determinant(edges)) < 1e-12) {
    return s;  // flat: no slabs to bound the lines
  }
  // Row i of the inverse gives the box's own coordinate i (0 .. 1 across the box) of a point.
  const glm::dmat3 inverse = glm::inverse(edges);
  for (int i = 0; i < 3; ++i) {
    const glm::dvec3 n{inverse[0][i], inverse[1][i], inverse[2][i]};
    if (std::abs(n.z) < 1e-9) {
      continue;
    }
    // Coordinate t is reached at z = o.z + (t - n.x (x - o.x) - n.y (y - o.y)) / n.z.
    const double gx = -n.x / n.z;
    const double gy = -n.y / n.z;
    const double at0 = o.z + (n.x * o.x + n.y * o.y) / n.z;
    const Plane zero{at0, gx, gy};
    const Plane one{at0 + 1.0 / n.z, gx, gy};
    s.enter[static_cast<std::size_t>(s.count)] = n.z > 0.0 ? zero : one;
    s.leave[static_cast<std::size_t>(s.count)] = n.z > 0.0 ? one : zero;
    ++s.count;
  }
  return s;
}

/// Where the horizontal line at height `y` enters and leaves the convex polygon `pts` (lo > hi:
/// it misses).
std::pair<double, double> spanAt(const std::vector<glm::dvec2>& pts, double y) {
  double lo = std::numeric_limits<double>::max();
  double hi = std::numeric_limits<double>::lowest();
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const glm::dvec2& a = pts[i];
    const glm::dvec2& b = pts[(i + 1) % pts.size()];
    if (std::min(a.y, b.y) > y || std::max(a.y, b.y) < y) {
      continue;
    }
    const double x0 = a.y == b.y ? std::min(a.x, b.x) : a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
    const double x1 = a.y == b.y ? std::max(a.x, b.x) : x0;
    lo = std::min(lo, x0);
    hi = std::max(hi, x1);
  }
  return {lo, hi};
}

/// The convex hull of `pts`, counter-clockwise.
std::vector<glm::dvec2> hullOf(std::vector<glm::dvec2> pts) {
  std::sort(pts.begin(), pts.end(), [](const glm::dvec2& a, const glm::dvec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (pts.size() < 3) {
    return pts;
  }
  const auto turn = [](const glm::dvec2& o, const glm::dvec2& a, const glm::dvec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::dvec2> hull(pts.size() * 2);
  std::size_t k = 0;
  for (const glm::dvec2& p : pts) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0.0) {
      --k;
    }
    hull[k++] = p;
  }
  for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0.0) {
      --k;
    }
    hull[k++] = pts[i];
  }
  hull.resize(k - 1);
  return hull;
}

}  // namespace

ShadowCasterGrid::Box ShadowCasterGrid::boxOf(const Mat4& toClip, const Vec3& lo, const Vec3& hi) {
  const Vec3 size = hi - lo;
  return {Vec3{toClip * Vec4{lo, 1.0f}}, {Vec3{toClip[0]} * size.x, Vec3{toClip[1]} * size.y, Vec3{toClip[2]} * size.z}};
}

void ShadowCasterGrid::reset() {
  std::fill(m_depth.begin(), m_depth.end(), kNone);
  m_any = false;
}

void ShadowCasterGrid::addCaster(const std::vector<Vec3>& solidCorners, const Box& box) {
  const Slabs slabs = slabsOf(box);
  if (slabs.count == 0 || solidCorners.size() < 4) {
    return;
  }
  // The back it writes could be clipped away where the box leaves the depth range.
  for (const glm::dvec3& c : slabs.corners) {
    if (!(c.z > 0.0 && c.z < 1.0)) {
      return;
    }
  }
  std::vector<glm::dvec2> pts;
  pts.reserve(solidCorners.size());
  for (const Vec3& corner : solidCorners) {
    const glm::dvec2 c{corner.x, corner.y};
    pts.emplace_back((c.x + 1.0) * 0.5 * kCells, (c.y + 1.0) * 0.5 * kCells);
  }
  const std::vector<glm::dvec2> outline = hullOf(std::move(pts));
  if (outline.size() < 3) {
    return;
  }
  double ymin = std::numeric_limits<double>::max();
  double ymax = std::numeric_limits<double>::lowest();
  for (const glm::dvec2& p : outline) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  const int first = std::max(static_cast<int>(std::ceil(ymin)), 0);
  const int end = std::min(static_cast<int>(std::floor(ymax)), kCells);
  // The outline is convex: a row of cells lies within it wherever both its edges do.
  auto [lo0, hi0] = spanAt(outline, first);
  for (int row = first; row < end; ++row) {
    const auto [lo1, hi1] = spanAt(outline, row + 1);
    const int from = std::max(static_cast<int>(std::ceil(std::max(lo0, lo1))), 0);
    const int to = std::min(static_cast<int>(std::floor(std::min(hi0, hi1))), kCells);
    for (int column = from; column < to; ++column) {
      // The nearest of the planes where the lines leave the box, at its highest over the cell.
      double leaves = std::numeric_limits<double>::max();
      for (int i = 0; i < slabs.count; ++i) {
        leaves = std::min(leaves, slabs.leave[static_cast<std::size_t>(i)].highestOver(column, row));
      }
      // A little farther, so the float is never nearer (its step is below 1e-7 over depths).
      float& cell = m_depth[static_cast<std::size_t>(row * kCells + column)];
      cell = std::min(cell, static_cast<float>(leaves + 1e-7));
      m_any = true;
    }
    lo0 = lo1;
    hi0 = hi1;
  }
}

bool ShadowCasterGrid::hides(const Box& box) const {
  if (!m_any) {
    return false;
  }
  const Slabs slabs = slabsOf(box);
  if (slabs.count == 0) {
    return false;
  }
  std::vector<glm::dvec2> pts;
  pts.reserve(slabs.corners.size());
  for (const glm::dvec3& c : slabs.corners) {
    pts.emplace_back(c.x, c.y);
  }
  const std::vector<glm::dvec2> outline = hullOf(std::move(pts));
  double x0 = std::numeric_limits<double>::max();
  double y0 = x0;
  double x1 = std::numeric_limits<double>::lowest();
  double y1 = x1;
  for (const glm::dvec2& p : outline) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  if (x1 < 0.0 || y1 < 0.0 || x0 > kCells || y0 > kCells) {
    return true;
  }
  // Every cell the outline reaches, row by row: across a row's band, the outline spans from
  // the least to the most of its spans at the band's edges and of its corners within the band.
  const int r0 = std::clamp(static_cast<int>(std::floor(y0)), 0, kCells - 1);
  const int r1 = std::clamp(static_cast<int>(std::floor(y1)), 0, kCells - 1);
  for (int row = r0; row <= r1; ++row) {
    const double bottom = std::max(static_cast<double>(row), y0);
    const double top = std::min(static_cast<double>(row + 1), y1);
    const auto [lo0, hi0] = spanAt(outline, bottom);
    const auto [lo1, hi1] = spanAt(outline, top);
    double lo = std::min(lo0, lo1);
    double hi = std::max(hi0, hi1);
    for (const glm::dvec2& p : outline) {
      if (p.y >= bottom && p.y <= top) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
      }
    }
    if (lo > hi) {
      continue;
    }
    const int c0 = std::clamp(static_cast<int>(std::floor(lo)), 0, kCells - 1);
    const int c1 = std::clamp(static_cast<int>(std::floor(hi)), 0, kCells - 1);
    for (int column = c0; column <= c1; ++column) {
      // The farthest of the planes where the lines enter the box, at its lowest over the cell.
      double enters = std::numeric_limits<double>::lowest();
      for (int i = 0; i < slabs.count; ++i) {
        enters = std::max(enters, slabs.enter[static_cast<std::size_t>(i)].lowestOver(column, row));
      }
      if (!(static_cast<double>(depthAt(column, row)) + kDepthMargin < enters)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace engine
