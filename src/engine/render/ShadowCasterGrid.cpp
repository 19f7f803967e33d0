// The shadow casters' grid: where the map certainly holds a depth, and the test of a caster's box
// against it.
#include "engine/render/ShadowCasterGrid.h"

#include "engine/core/ConvexHull.h"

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
  /// The plane whose depth at a cell's lower left corner is the most (or the least) this one
  /// reaches over that cell.
  Plane overCells(bool most) const {
    const double reach = 0.5 * (std::abs(gx) + std::abs(gy));
    return {z0 + 0.5 * (gx + gy) + (most ? reach : -reach), gx, gy};
  }
  double at(int column, int row) const { return z0 + gx * column + gy * row; }
};

/// Where the lines from the light enter and leave a convex prism: the planes of its faces turned
/// towards the light, which a line crosses on its way in, and of those turned away, on its way
/// out (a face edge-on to the light bounds no depth). A line through the prism is in it from the
/// farthest of the first to the nearest of the second. Each kept as its bound over a cell: the
/// least an entering plane reaches over it, the most a leaving one does.
struct Planes {
  std::array<Plane, ShadowCasterGrid::kMaxSides + 2> enter{};
  std::array<Plane, ShadowCasterGrid::kMaxSides + 2> leave{};
  std::size_t enters = 0;
  std::size_t leaves = 0;
  std::array<glm::dvec3, 2 * ShadowCasterGrid::kMaxSides> corners{};  ///< In cells and window depth.
  std::size_t count = 0;

  /// The farthest any line through the cell could enter the prism's planes, at the least.
  double enteringOver(int column, int row) const {
    double z = std::numeric_limits<double>::lowest();
    for (std::size_t i = 0; i < enters; ++i) {
      z = std::max(z, enter[i].at(column, row));
    }
    return z;
  }
  /// The nearest the lines through the cell certainly leave it by, at the most.
  double leavingOver(int column, int row) const {
    double z = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < leaves; ++i) {
      z = std::min(z, leave[i].at(column, row));
    }
    return z;
  }
};

glm::dvec3 toCells(const glm::dvec3& c) {
  return {(c.x + 1.0) * 0.5 * kCells, (c.y + 1.0) * 0.5 * kCells, (c.z + 1.0) * 0.5};
}

Planes planesOf(const std::vector<glm::dvec3>& prism) {
  Planes s;
  const std::size_t n = prism.size() / 2;
  if (n < 3 || n > ShadowCasterGrid::kMaxSides || prism.size() != 2 * n) {
    return s;
  }
  glm::dvec3 centre{0.0};
  for (const glm::dvec3& c : prism) {
    s.corners[s.count] = toCells(c);
    centre += s.corners[s.count++] / static_cast<double>(prism.size());
  }
  // Lengths with depth taken at about the scale of the light's square (its depth range is
  // eight times its width), to tell a face too small to place its plane well.
  const auto span = [](const glm::dvec3& v) { return glm::length(glm::dvec3{v.x, v.y, v.z * 8.0 * kCells}); };
  double size = 0.0;
  for (std::size_t k = 0; k < s.count; ++k) {
    size = std::max(size, span(s.corners[k] - s.corners[0]));
  }
  // A face left out only widens the prism to the other faces' planes, which still hold the mesh:
  // both bounds stay true, only less tight.
  const auto face = [&](std::size_t a, std::size_t b, std::size_t c) {
    const glm::dvec3& p = s.corners[a];
    const glm::dvec3 u = s.corners[b] - p;
    const glm::dvec3 v = s.corners[c] - p;
    if (span(u) < 1e-3 * size || span(v) < 1e-3 * size) {
      return;
    }
    glm::dvec3 normal = glm::cross(u, v);
    if (glm::dot(normal, p - centre) < 0.0) {
      normal = -normal;  // outward
    }
    const double area = glm::length(normal);
    if (area <= 1e-9 * glm::length(u) * glm::length(v) || std::abs(normal.z) < 1e-9 * area) {
      return;
    }
    // normal . (q - p) = 0 at z = p.z - (normal.x (x - p.x) + normal.y (y - p.y)) / normal.z.
    const Plane plane{p.z + (normal.x * p.x + normal.y * p.y) / normal.z, -normal.x / normal.z, -normal.y / normal.z};
    if (normal.z > 0.0) {
      s.leave[s.leaves++] = plane.overCells(true);  // turned away from the light
    } else {
      s.enter[s.enters++] = plane.overCells(false);
    }
  };
  // The two ends, then each side.
  face(0, n / 3, 2 * n / 3);
  face(n, n + n / 3, n + 2 * n / 3);
  for (std::size_t i = 0; i < n; ++i) {
    face(i, (i + 1) % n, n + i);
  }
  return s;
}

/// Points across the light's square, as many as a solid or a prism has corners, kept without
/// allocating: a frame takes in and tests a few hundred of them.
struct Points {
  static constexpr std::size_t kMax = 2 * ShadowCasterGrid::kMaxSides + 16;
  std::array<glm::dvec2, kMax> p{};
  std::size_t n = 0;
  const glm::dvec2* begin() const { return p.data(); }
  const glm::dvec2* end() const { return p.data() + n; }
};

/// Where the horizontal line at height `y` enters and leaves the convex polygon `pts` (lo > hi:
/// it misses).
std::pair<double, double> spanAt(const Points& pts, double y) { return convexSpanAt(pts.p.data(), pts.n, y); }

/// `pts` made its convex hull, counter-clockwise.
void makeHull(Points& pts) {
  std::array<glm::dvec2, 2 * Points::kMax> hull{};
  pts.n = convexHull(pts.p.data(), pts.n, hull.data());
  std::copy_n(hull.begin(), pts.n, pts.p.begin());
}

}  // namespace

std::vector<Vec3> ShadowCasterGrid::prismAround(const std::vector<Vec3>& positions) {
  if (positions.empty()) {
    return {};
  }
  float ylo = positions.front().y;
  float yhi = ylo;
  // The hull across, kept to its corners as it grows: the first points, then each further one
  // with the hull so far.
  Points hull;
  for (const Vec3& p : positions) {
    ylo = std::min(ylo, p.y);
    yhi = std::max(yhi, p.y);
    if (hull.n == Points::kMax) {
      makeHull(hull);
    }
    hull.p[hull.n++] = {p.x, p.z};
  }
  makeHull(hull);
  if (hull.n < 3 || hull.n > kMaxSides) {
    glm::dvec2 lo{std::numeric_limits<double>::max()};
    glm::dvec2 hi{std::numeric_limits<double>::lowest()};
    for (const Vec3& p : positions) {
      lo = glm::min(lo, glm::dvec2{p.x, p.z});
      hi = glm::max(hi, glm::dvec2{p.x, p.z});
    }
    hull.p[0] = lo;
    hull.p[1] = {hi.x, lo.y};
    hull.p[2] = hi;
    hull.p[3] = {lo.x, hi.y};
    hull.n = 4;
  }
  std::vector<Vec3> prism;
  prism.reserve(hull.n * 2);
  for (const float y : {ylo, yhi}) {
    for (const glm::dvec2& p : hull) {
      prism.emplace_back(static_cast<float>(p.x), y, static_cast<float>(p.y));
    }
  }
  return prism;
}

void ShadowCasterGrid::reset() {
  std::fill(m_depth.begin(), m_depth.end(), kNone);
  m_any = false;
}

void ShadowCasterGrid::toClip(const Mat4& toClip, const std::vector<Vec3>& corners, std::vector<glm::dvec3>& out) {
  const glm::dmat4 m{toClip};
  out.clear();
  out.reserve(corners.size());
  for (const Vec3& c : corners) {
    out.emplace_back(m * glm::dvec4{glm::dvec3{c}, 1.0});
  }
}

void ShadowCasterGrid::addCaster(const std::vector<glm::dvec3>& solidCorners, const std::vector<glm::dvec3>& outer) {
  if (solidCorners.size() < 4 || solidCorners.size() > Points::kMax) {
    return;
  }
  Points outline;
  glm::dvec2 lo{std::numeric_limits<double>::max()};
  glm::dvec2 hi{std::numeric_limits<double>::lowest()};
  for (const glm::dvec3& corner : solidCorners) {
    const glm::dvec3 c = toCells(corner);
    // Where a line through the solid leaves the mesh is beyond the solid: it must lie within
    // the depth range, or what the mesh writes there could be clipped away.
    if (!(c.z > 0.0 && c.z < 1.0)) {
      return;
    }
    outline.p[outline.n] = {c.x, c.y};
    lo = glm::min(lo, outline.p[outline.n]);
    hi = glm::max(hi, outline.p[outline.n++]);
  }
  // Holding no whole cell of the light's square.
  if (hi.x - lo.x < 1.0 || hi.y - lo.y < 1.0 || hi.x <= 0.0 || hi.y <= 0.0 || lo.x >= kCells || lo.y >= kCells) {
    return;
  }
  const Planes planes = planesOf(outer);
  if (planes.leaves == 0) {
    return;
  }
  makeHull(outline);
  if (outline.n < 3) {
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
      // The nearest of the planes where the lines leave the prism, at its farthest over the
      // cell; within the depth range, so that what is written there is not clipped away.
      const double leaves = planes.leavingOver(column, row);
      if (leaves < 1.0) {
        // A little farther, so the float is never nearer (its step is below 1e-7 over depths).
        float& cell = m_depth[static_cast<std::size_t>(row * kCells + column)];
        cell = std::min(cell, static_cast<float>(leaves + 1e-7));
        m_any = true;
      }
    }
    lo0 = lo1;
    hi0 = hi1;
  }
}

bool ShadowCasterGrid::hides(const std::vector<glm::dvec3>& outer) const {
  if (!m_any) {
    return false;
  }
  // Wholly outside the light's square: it writes nothing.
  if (std::all_of(outer.begin(), outer.end(), [](const glm::dvec3& c) { return c.x < -1.0; }) ||
      std::all_of(outer.begin(), outer.end(), [](const glm::dvec3& c) { return c.x > 1.0; }) ||
      std::all_of(outer.begin(), outer.end(), [](const glm::dvec3& c) { return c.y < -1.0; }) ||
      std::all_of(outer.begin(), outer.end(), [](const glm::dvec3& c) { return c.y > 1.0; })) {
    return !outer.empty();
  }
  // Most casters are drawn: one of their corners lies over a cell nothing covers. Those cells
  // are among the ones the outline reaches, so they are looked at first.
  for (const glm::dvec3& corner : outer) {
    const glm::dvec3 c = toCells(corner);
    if (c.x >= 0.0 && c.y >= 0.0 && c.x < kCells && c.y < kCells &&
        !(depthAt(static_cast<int>(c.x), static_cast<int>(c.y)) <= 1.0f)) {
      return false;
    }
  }
  const Planes planes = planesOf(outer);
  if (planes.enters == 0) {
    return false;
  }
  Points outline;
  for (std::size_t k = 0; k < planes.count; ++k) {
    outline.p[outline.n++] = {planes.corners[k].x, planes.corners[k].y};
  }
  makeHull(outline);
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
      // The farthest of the planes where the lines enter the prism, at its nearest over the cell.
      if (!(static_cast<double>(depthAt(column, row)) + kDepthMargin < planes.enteringOver(column, row))) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace engine
