// The occlusion grid: certain occluders' depths per cell, and the test of a box against them.
#include "engine/render/OcclusionGrid.h"

#include "engine/core/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace engine {

namespace {

/// What a cell holds while nothing is known over it: farther than any depth.
constexpr float kNone = 2.0f;

struct WindowPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

/// `c` (clip coordinates) in pixels of a width x height view from the bottom left, and window
/// depth.
WindowPoint toWindow(const Vec4& c, int width, int height) {
  const double w = 1.0 / static_cast<double>(c.w);
  return {(static_cast<double>(c.x) * w + 1.0) * 0.5 * width, (static_cast<double>(c.y) * w + 1.0) * 0.5 * height,
          (static_cast<double>(c.z) * w + 1.0) * 0.5};
}

/// A triangle of a solid's corners in window coordinates, as barycentric coordinates from `a`.
struct Facet {
  WindowPoint a;
  double ux = 0.0, uy = 0.0, vx = 0.0, vy = 0.0;  ///< (x, y) to (u, v): the inverse of the edges' matrix.
  double du = 0.0, dv = 0.0;                      ///< Depth along each edge.
  double ex = 0.0, ey = 0.0, fx = 0.0, fy = 0.0;  ///< The edges from `a`, on screen.
};

/// The facet from `a` over `b` and `c`; all zero when they stand edge-on.
Facet facetOf(const WindowPoint& a, const WindowPoint& b, const WindowPoint& c) {
  const double ex = b.x - a.x, ey = b.y - a.y, fx = c.x - a.x, fy = c.y - a.y;
  const double det = ex * fy - fx * ey;
  if (std::abs(det) < 1e-6) {
    return Facet{a};
  }
  return Facet{a, fy / det, -fx / det, -ey / det, ex / det, b.z - a.z, c.z - a.z, ex, ey, fx, fy};
}

}  // namespace

void OcclusionGrid::reset(int width, int height) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  m_columns = (m_width + kCell - 1) / kCell;
  m_rows = (m_height + kCell - 1) / kCell;
  m_depth.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), kNone);
  m_any = false;
}

std::vector<OcclusionGrid::Face> OcclusionGrid::facesOf(const std::vector<Vec3>& corners) {
  std::vector<Face> faces;
  const std::size_t n = std::min(corners.size(), kMaxCorners);
  std::vector<glm::dvec3> p(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(n));
  double size = 0.0;
  for (const glm::dvec3& q : p) {
    size = std::max(size, glm::length(q - p[0]));
  }
  const double onPlane = 1e-5 * size;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      for (std::size_t k = j + 1; k < n; ++k) {
        glm::dvec3 normal = glm::cross(p[j] - p[i], p[k] - p[i]);
        if (glm::length(normal) <= 1e-9 * size * size) {
          continue;
        }
        normal = glm::normalize(normal);
        double above = 0.0;
        double below = 0.0;
        for (const glm::dvec3& q : p) {
          const double d = glm::dot(normal, q - p[i]);
          above = std::max(above, d);
          below = std::min(below, d);
        }
        if (above > onPlane && below < -onPlane) {
          continue;  // corners on both sides: not a face
        }
        if (above > onPlane) {
          normal = -normal;  // outward, away from the corners
        }
        Face face;
        for (std::size_t m = 0; m < n; ++m) {
          if (std::abs(glm::dot(normal, p[m] - p[i])) <= onPlane) {
            face.push_back(static_cast<std::uint8_t>(m));
          }
        }
        // Counter-clockwise seen from outside: by angle about the outward normal.
        glm::dvec3 centre{0.0};
        for (const std::uint8_t m : face) {
          centre += p[m];
        }
        centre /= static_cast<double>(face.size());
        const glm::dvec3 u = glm::normalize(p[face[0]] - centre);
        const glm::dvec3 v = glm::cross(normal, u);
        std::sort(face.begin(), face.end(), [&](std::uint8_t a, std::uint8_t b) {
          return std::atan2(glm::dot(p[a] - centre, v), glm::dot(p[a] - centre, u)) <
                 std::atan2(glm::dot(p[b] - centre, v), glm::dot(p[b] - centre, u));
        });
        const auto same = [&](const Face& f) {
          return f.size() == face.size() && std::is_permutation(f.begin(), f.end(), face.begin());
        };
        if (std::none_of(faces.begin(), faces.end(), same)) {
          faces.push_back(std::move(face));
        }
      }
    }
  }
  return faces;
}

void OcclusionGrid::addSolid(const std::vector<Vec4>& corners, const std::vector<Face>& faces) {
  if (corners.size() < 3 || corners.size() > kMaxCorners || m_columns == 0 || m_rows == 0) {
    return;
  }
  std::array<WindowPoint, kMaxCorners> p{};
  std::size_t count = 0;
  double x0 = std::numeric_limits<double>::max();
  double y0 = x0;
  double x1 = std::numeric_limits<double>::lowest();
  double y1 = x1;
  for (const Vec4& c : corners) {
    if (!(c.w > 0.0f && c.z >= -c.w && c.z <= c.w)) {
      return;
    }
    const WindowPoint& q = p[count++] = toWindow(c, m_width, m_height);
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  // Too small to hold a whole cell.
  if (x1 - x0 < kCell || y1 - y0 < kCell) {
    return;
  }
  // The faces turned towards the eye (counter-clockwise on screen, as drawn faces are) make the
  // solid's front, each cut into a fan of triangles of its corners.
  std::array<Facet, 2 * kMaxCorners> frontFacets{};
  std::size_t fronts = 0;
  for (const Face& face : faces) {
    if (face.size() < 3 || std::any_of(face.begin(), face.end(), [&](std::uint8_t m) { return m >= count; })) {
      continue;
    }
    double area = 0.0;
    for (std::size_t m = 0; m < face.size(); ++m) {
      const WindowPoint& a = p[face[m]];
      const WindowPoint& b = p[face[(m + 1) % face.size()]];
      area += a.x * b.y - b.x * a.y;
    }
    if (area <= 0.0) {
      continue;
    }
    for (std::size_t m = 1; m + 1 < face.size(); ++m) {
      const Facet f = facetOf(p[face[0]], p[face[m]], p[face[m + 1]]);
      if ((f.ux != 0.0 || f.vy != 0.0) && fronts < frontFacets.size()) {
        frontFacets[fronts++] = f;
      }
    }
  }
  const auto front = std::span<const Facet>(frontFacets.data(), fronts);
  if (front.empty()) {
    return;
  }
  // The grid points over the outline's box, then the cells between them.
  const int c0 = std::clamp(static_cast<int>(std::ceil(x0 / kCell)), 0, m_columns);
  const int c1 = std::clamp(static_cast<int>(std::floor(x1 / kCell)), 0, m_columns);
  const int r0 = std::clamp(static_cast<int>(std::ceil(y0 / kCell)), 0, m_rows);
  const int r1 = std::clamp(static_cast<int>(std::floor(y1 / kCell)), 0, m_rows);
  if (c1 <= c0 || r1 <= r0) {
    return;
  }
  const int across = c1 - c0 + 1;
  const int down = r1 - r0 + 1;
  m_points.assign(static_cast<std::size_t>(across) * static_cast<std::size_t>(down), kNone);
  // Per row of grid points, the columns that took a depth.
  m_spans.assign(static_cast<std::size_t>(down), {c1 + 1, c0 - 1});
  // Each triangle over the grid points it holds, row by row: a point takes the nearest depth,
  // on the triangle's plane (the span is found from its edges, so a point a rounding outside
  // takes a depth a rounding beyond the triangle, far inside the margin).
  for (const Facet& f : front) {
    const std::array<WindowPoint, 3> v{f.a, WindowPoint{f.a.x + f.ex, f.a.y + f.ey, f.a.z + f.du},
                                       WindowPoint{f.a.x + f.fx, f.a.y + f.fy, f.a.z + f.dv}};
    // Depth as dzdx * x + dzdy * y + z0.
    const double dzdx = f.ux * f.du + f.vx * f.dv;
    const double dzdy = f.uy * f.du + f.vy * f.dv;
    const double z0 = f.a.z - dzdx * f.a.x - dzdy * f.a.y;
    const double ylo = std::min({v[0].y, v[1].y, v[2].y});
    const double yhi = std::max({v[0].y, v[1].y, v[2].y});
    const int rowFrom = std::max(r0, static_cast<int>(std::ceil(ylo / kCell)));
    const int rowTo = std::min(r1, static_cast<int>(std::floor(yhi / kCell)));
    for (int r = rowFrom; r <= rowTo; ++r) {
      const double y = static_cast<double>(r * kCell);
      double xlo = std::numeric_limits<double>::max();
      double xhi = std::numeric_limits<double>::lowest();
      for (std::size_t e = 0; e < 3; ++e) {
        const WindowPoint& a = v[e];
        const WindowPoint& b = v[(e + 1) % 3];
        if (std::min(a.y, b.y) > y || std::max(a.y, b.y) < y) {
          continue;
        }
        const double x = a.y == b.y ? a.x : a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
        const double xo = a.y == b.y ? b.x : x;
        xlo = std::min({xlo, x, xo});
        xhi = std::max({xhi, x, xo});
      }
      const int from = std::max(c0, static_cast<int>(std::ceil(xlo / kCell)));
      const int to = std::min(c1, static_cast<int>(std::floor(xhi / kCell)));
      if (from > to) {
        continue;
      }
      float* row = &m_points[static_cast<std::size_t>((r - r0) * across)];
      const double zRow = z0 + dzdy * y;
      for (int c = from; c <= to; ++c) {
        // A little farther, so the float is never nearer (its step is below 1e-7 over depths).
        const auto z = static_cast<float>(zRow + dzdx * static_cast<double>(c * kCell) + 1e-7);
        row[c - c0] = std::min(row[c - c0], z);
      }
      auto& span = m_spans[static_cast<std::size_t>(r - r0)];
      span = {std::min(span.first, from), std::max(span.second, to)};
    }
  }
  // A cell takes the farthest of its four corners, when all four took a depth within range.
  for (int r = r0; r < r1; ++r) {
    const auto& below = m_spans[static_cast<std::size_t>(r - r0)];
    const auto& above = m_spans[static_cast<std::size_t>(r - r0 + 1)];
    const int from = std::max(below.first, above.first);
    const int to = std::min(below.second, above.second);
    const float* lower = &m_points[static_cast<std::size_t>((r - r0) * across)];
    const float* upper = lower + across;
    float* cells = &m_depth[static_cast<std::size_t>(r * m_columns)];
    for (int c = from; c < to; ++c) {
      const int k = c - c0;
      const float farthest = std::max(std::max(lower[k], lower[k + 1]), std::max(upper[k], upper[k + 1]));
      if (farthest <= 1.0f) {
        cells[c] = std::min(cells[c], farthest);
        m_any = true;
      }
    }
  }
}

bool OcclusionGrid::hides(const std::array<Vec4, 8>& corners) const {
  if (!m_any) {
    return false;
  }
  // The corners given, less the last one's repeats.
  std::size_t count = corners.size();
  while (count > 1 && corners[count - 1] == corners[count - 2]) {
    --count;
  }
  std::array<WindowPoint, 8> p;
  std::array<glm::dvec2, 8> onScreen;
  double x0 = std::numeric_limits<double>::max();
  double y0 = x0;
  double nearest = x0;
  double x1 = std::numeric_limits<double>::lowest();
  double y1 = x1;
  for (std::size_t k = 0; k < count; ++k) {
    const Vec4& c = corners[k];
    if (!(c.w > 0.0f && c.z >= -c.w)) {
      return false;  // reaching the near plane or behind the eye: its outline is unknown
    }
    const WindowPoint& q = p[k] = toWindow(c, m_width, m_height);
    onScreen[k] = {q.x, q.y};
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
    nearest = std::min(nearest, q.z);
  }
  if (x1 < 0.0 || y1 < 0.0 || x0 > m_width || y0 > m_height) {
    return true;
  }
  // Most of what shows shows at a corner: the cell under a corner in the view must hold
  // something nearer than the corner itself (no bound below can be farther there).
  for (std::size_t k = 0; k < count; ++k) {
    const WindowPoint& q = p[k];
    if (q.x >= 0.0 && q.y >= 0.0 && q.x < m_width && q.y < m_height) {
      const int c = std::min(static_cast<int>(q.x) / kCell, m_columns - 1);
      const int r = std::min(static_cast<int>(q.y) / kCell, m_rows - 1);
      if (!(m_depth[static_cast<std::size_t>(r * m_columns + c)] < static_cast<float>(q.z - kDepthMargin))) {
        return false;
      }
    }
  }
  // Most of what lies deep behind is hidden over the whole rectangle around it at its nearest
  // corner's depth, which is quick to see.
  const int r0 = std::clamp(static_cast<int>(std::floor(y0 / kCell)), 0, m_rows - 1);
  const int r1 = std::clamp(static_cast<int>(std::floor(y1 / kCell)), 0, m_rows - 1);
  {
    const int c0 = std::clamp(static_cast<int>(std::floor(x0 / kCell)), 0, m_columns - 1);
    const int c1 = std::clamp(static_cast<int>(std::floor(x1 / kCell)), 0, m_columns - 1);
    const auto limit = static_cast<float>(nearest - kDepthMargin);
    bool all = true;
    for (int r = r0; r <= r1 && all; ++r) {
      const float* row = &m_depth[static_cast<std::size_t>(r * m_columns)];
      for (int c = c0; c <= c1; ++c) {
        if (!(row[c] < limit)) {
          all = false;
          break;
        }
      }
    }
    if (all) {
      return true;
    }
  }
  // What the corners bound: every triangle between them lies inside their outline on screen (the
  // hull of their points), and its window depth, affine over the screen, lies between its corners'.
  // So over any pixel it is no nearer than the nearest corner, nor than the plane through the
  // corners less the farthest any corner lies off it (the gap between two affine functions is
  // largest at a corner): for a flat face, its own depth there.
  std::array<glm::dvec2, 16> hull;
  const std::size_t sides = convexHull(onScreen.data(), count, hull.data());
  double dzdx = 0.0;
  double dzdy = 0.0;
  double z0 = -std::numeric_limits<double>::max();  // no plane: the nearest corner alone
  if (sides >= 3) {
    // The plane through the corner nearest the eye and the two that span the largest triangle with it.
    std::size_t a = 0;
    for (std::size_t k = 1; k < count; ++k) {
      a = p[k].z < p[a].z ? k : a;
    }
    double best = 0.0;
    std::size_t b = a;
    std::size_t c = a;
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t j = i + 1; j < count; ++j) {
        const double area = std::abs((p[i].x - p[a].x) * (p[j].y - p[a].y) - (p[j].x - p[a].x) * (p[i].y - p[a].y));
        if (area > best) {
          best = area;
          b = i;
          c = j;
        }
      }
    }
    const Facet f = facetOf(p[a], p[b], p[c]);
    if (best >= 1.0 && (f.ux != 0.0 || f.vy != 0.0)) {
      dzdx = f.ux * f.du + f.vx * f.dv;
      dzdy = f.uy * f.du + f.vy * f.dv;
      double off = 0.0;
      for (std::size_t k = 0; k < count; ++k) {
        const WindowPoint& q = p[k];
        off = std::max(off, p[a].z + dzdx * (q.x - p[a].x) + dzdy * (q.y - p[a].y) - q.z);
      }
      z0 = p[a].z - dzdx * p[a].x - dzdy * p[a].y - off;
    }
  }
  const double cell = kCell;
  for (int r = r0; r <= r1; ++r) {
    // The outline's columns over this row of cells: where its bottom and top lines cross it, and
    // any corner between them.
    double lo = x0;
    double hi = x1;
    if (sides >= 3) {
      const double below = std::max(y0, r * cell);
      const double above = std::min(y1, (r + 1) * cell);
      const auto [belowLo, belowHi] = convexSpanAt(hull.data(), sides, below);
      const auto [aboveLo, aboveHi] = convexSpanAt(hull.data(), sides, above);
      lo = std::min(belowLo, aboveLo);
      hi = std::max(belowHi, aboveHi);
      for (std::size_t k = 0; k < sides; ++k) {
        if (hull[k].y > below && hull[k].y < above) {
          lo = std::min(lo, hull[k].x);
          hi = std::max(hi, hull[k].x);
        }
      }
      if (lo > hi) {
        continue;  // a rounding beside the outline
      }
    }
    const int c0 = std::clamp(static_cast<int>(std::floor(lo / kCell)), 0, m_columns - 1);
    const int c1 = std::clamp(static_cast<int>(std::floor(hi / kCell)), 0, m_columns - 1);
    const float* row = &m_depth[static_cast<std::size_t>(r * m_columns)];
    // The plane's nearest over a cell is at one of its corners.
    const double yNear = r * cell + (dzdy > 0.0 ? 0.0 : cell);
    for (int c = c0; c <= c1; ++c) {
      const double xNear = c * cell + (dzdx > 0.0 ? 0.0 : cell);
      const double bound = std::max(nearest, z0 + dzdx * xNear + dzdy * yNear);
      // A cell hides what lies beyond what it holds by the margin (in floats: the margin is far
      // above their rounding).
      if (!(row[c] < static_cast<float>(bound - kDepthMargin))) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace engine
