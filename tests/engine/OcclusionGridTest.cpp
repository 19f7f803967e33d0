// The occlusion grid on its own: the depth a cell keeps is never nearer than the solid's front
// at any pixel of it, and a box counts as hidden only where that is certain.
#include "engine/render/OcclusionGrid.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

std::vector<Vec3> boxCorners(const Vec3& lo, const Vec3& hi) {
  std::vector<Vec3> c;
  for (int k = 0; k < 8; ++k) {
    c.emplace_back((k & 1) != 0 ? hi.x : lo.x, (k & 2) != 0 ? hi.y : lo.y, (k & 4) != 0 ? hi.z : lo.z);
  }
  return c;
}

/// A box's eight corners, placed by `model`, in clip coordinates.
std::vector<Vec4> boxCorners(const Mat4& viewProjection, const Mat4& model, const Vec3& lo, const Vec3& hi) {
  std::vector<Vec4> c;
  for (const Vec3& p : boxCorners(lo, hi)) {
    c.push_back(viewProjection * model * Vec4{p, 1.0f});
  }
  return c;
}

/// The box lo..hi as a solid for the grid.
void addBox(OcclusionGrid& grid, const Mat4& viewProjection, const Mat4& model, const Vec3& lo, const Vec3& hi) {
  const std::vector<OcclusionGrid::Face> faces = OcclusionGrid::facesOf(boxCorners(lo, hi));
  ASSERT_EQ(faces.size(), 6u);
  for (const OcclusionGrid::Face& f : faces) {
    ASSERT_EQ(f.size(), 4u);
  }
  grid.addSolid(boxCorners(viewProjection, model, lo, hi), faces);
}

std::array<Vec4, 8> asArray(const std::vector<Vec4>& v) {
  std::array<Vec4, 8> a{};
  std::copy_n(v.begin(), 8, a.begin());
  return a;
}

/// The window depth at which the line of sight through pixel (x, y) first meets the box lo..hi
/// placed by `model` (slab by slab in the box's own space); above 1 when it misses.
double frontDepthAt(const Mat4& viewProjection, const Mat4& model, const Vec3& lo, const Vec3& hi, double x,
                    double y) {
  const glm::dmat4 toWorld = glm::inverse(glm::dmat4(viewProjection) * glm::dmat4(model));
  const double nx = x / kWidth * 2.0 - 1.0;
  const double ny = y / kHeight * 2.0 - 1.0;
  const glm::dvec4 a4 = toWorld * glm::dvec4{nx, ny, -1.0, 1.0};
  const glm::dvec4 b4 = toWorld * glm::dvec4{nx, ny, 1.0, 1.0};
  const glm::dvec3 a = glm::dvec3{a4} / a4.w;
  const glm::dvec3 d = glm::dvec3{b4} / b4.w - a;
  double t0 = 0.0;
  double t1 = 1.0;
  for (int k = 0; k < 3; ++k) {
    const double l = lo[k];
    const double h = hi[k];
    if (std::abs(d[k]) < 1e-12) {
      if (a[k] < l || a[k] > h) {
        return 2.0;
      }
      continue;
    }
    const double ta = (l - a[k]) / d[k];
    const double tb = (h - a[k]) / d[k];
    t0 = std::max(t0, std::min(ta, tb));
    t1 = std::min(t1, std::max(ta, tb));
  }
  if (t0 > t1) {
    return 2.0;
  }
  const glm::dvec4 c = glm::dmat4(viewProjection) * glm::dmat4(model) * glm::dvec4{a + d * t0, 1.0};
  return (c.z / c.w + 1.0) * 0.5;
}

TEST(OcclusionGrid, EveryCellKeepsADepthNoNearerThanTheSolidAtAnyOfItsPixels) {
  const Mat4 projection = glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 1.0f, 8.6f);
  const Mat4 view = glm::lookAt(Vec3{0.0f, 2.5f, 4.0f}, Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, 1.0f, 0.0f});
  const Mat4 vp = projection * view;
  struct Case {
    const char* name;
    Mat4 model;
    Vec3 lo, hi;
  };
  const Case cases[] = {
      {"upright, ahead", Mat4{1.0f}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"turned and tilted", glm::rotate(glm::rotate(Mat4{1.0f}, 0.7f, Vec3{0.0f, 1.0f, 0.0f}), 0.4f, Vec3{1.0f, 0.0f, 0.0f}),
       {-0.6f, -0.2f, -0.3f}, {0.6f, 0.2f, 0.3f}},
      {"a thin slab, nearly edge-on", glm::translate(Mat4{1.0f}, Vec3{0.3f, 1.2f, 0.0f}), {-0.8f, -0.01f, -0.8f},
       {0.8f, 0.01f, 0.8f}},
      {"cut by the view's side", glm::translate(Mat4{1.0f}, Vec3{-1.6f, 0.0f, 0.0f}), {-0.5f, -0.5f, -0.5f},
       {0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OcclusionGrid grid;
    grid.reset(kWidth, kHeight);
    addBox(grid, vp, c.model, c.lo, c.hi);
    ASSERT_TRUE(grid.any());
    int cells = 0;
    int pixelsInOutline = 0;
    double worstSlack = 0.0;
    for (int row = 0; row < grid.rows(); ++row) {
      for (int column = 0; column < grid.columns(); ++column) {
        const float kept = grid.nearestAt(column, row);
        double farthest = 0.0;
        for (int j = 0; j < OcclusionGrid::kCell; ++j) {
          for (int i = 0; i < OcclusionGrid::kCell; ++i) {
            const double x = column * OcclusionGrid::kCell + i + 0.5;
            const double y = row * OcclusionGrid::kCell + j + 0.5;
            if (x >= kWidth || y >= kHeight) {
              continue;
            }
            const double front = frontDepthAt(vp, c.model, c.lo, c.hi, x, y);
            pixelsInOutline += front <= 1.0 ? 1 : 0;
            if (kept <= 1.0f) {
              ASSERT_LE(front, 1.0) << "a marked cell's pixel misses the solid at " << x << ", " << y;
              ASSERT_GE(static_cast<double>(kept), front - 1e-9) << "nearer than the solid at " << x << ", " << y;
              farthest = std::max(farthest, front);
            }
          }
        }
        if (kept <= 1.0f) {
          ++cells;
          worstSlack = std::max(worstSlack, static_cast<double>(kept) - farthest);
        }
      }
    }
    // Most of the outline, and close to the solid: not a bound so loose that it hides nothing.
    EXPECT_GT(cells * OcclusionGrid::kCell * OcclusionGrid::kCell, pixelsInOutline / 2);
    EXPECT_LT(worstSlack, 0.01) << "window depth the kept depths lie beyond the solid's";
  }
}

TEST(OcclusionGrid, ABoxIsHiddenOnlyWhereASolidCertainlyLiesInFrontOfAllOfIt) {
  const Mat4 projection = glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 1.0f, 8.6f);
  const Mat4 view = glm::lookAt(Vec3{0.0f, 0.0f, 4.0f}, Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, 1.0f, 0.0f});
  const Mat4 vp = projection * view;
  OcclusionGrid grid;
  grid.reset(kWidth, kHeight);
  EXPECT_FALSE(grid.hides(asArray(boxCorners(vp, Mat4{1.0f}, Vec3{-0.1f}, Vec3{0.1f})))) << "nothing known";
  // A wall, one unit square, half a unit thick, its front at z = 0.5.
  addBox(grid, vp, Mat4{1.0f}, {-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.5f});
  struct Case {
    const char* name;
    Vec3 lo, hi;
    bool hidden;
  };
  const Case cases[] = {
      {"small, behind its middle", {-0.2f, -0.2f, -1.0f}, {0.2f, 0.2f, -0.5f}, true},
      {"inside the wall", {-0.2f, -0.2f, 0.1f}, {0.2f, 0.2f, 0.4f}, true},
      {"touching its front", {-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 0.5f}, false},
      {"reaching out of its front", {-0.2f, -0.2f, -1.0f}, {0.2f, 0.2f, 0.6f}, false},
      {"behind, reaching past its side", {0.5f, -0.2f, -1.0f}, {1.5f, 0.2f, -0.5f}, false},
      {"in front of it", {-0.2f, -0.2f, 1.0f}, {0.2f, 0.2f, 1.5f}, false},
      {"reaching behind the eye", {-0.2f, -0.2f, -1.0f}, {0.2f, 0.2f, 5.0f}, false},
      {"wholly beside the view", {30.0f, -0.2f, -1.0f}, {31.0f, 0.2f, -0.5f}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid.hides(asArray(boxCorners(vp, Mat4{1.0f}, c.lo, c.hi))), c.hidden) << c.name;
  }
  // A solid reaching past the far plane, or behind the eye, says nothing.
  for (const float back : {-20.0f, 3.0f}) {
    OcclusionGrid partial;
    partial.reset(kWidth, kHeight);
    addBox(partial, vp, Mat4{1.0f}, {-1.0f, -1.0f, back}, {1.0f, 1.0f, back > 0.0f ? 4.5f : 0.5f});
    EXPECT_FALSE(partial.any()) << back;
  }
}

TEST(OcclusionGrid, AFlatPieceIsTestedByItsOwnOutlineAndDepthNotByItsBoxOnScreen) {
  // A quad seen slanted covers much less of the screen than the rectangle around it, and its far
  // end lies deeper than its near one: a floor under a slab (as a figure's top under the figure
  // above) is hidden though the slab over its far end lies deeper than the floor's nearest corner;
  // and never where any of it lies in front or beside the slab.
  const Mat4 projection = glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 1.0f, 12.0f);
  const Mat4 view = glm::lookAt(Vec3{0.0f, 2.0f, 4.0f}, Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, 1.0f, 0.0f});
  const Mat4 vp = projection * view;
  const auto quad = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    std::array<Vec4, 8> q{};
    const std::array<Vec3, 4> p{a, b, c, d};
    for (std::size_t k = 0; k < q.size(); ++k) {
      q[k] = vp * Vec4{p[std::min<std::size_t>(k, 3)], 1.0f};
    }
    return q;
  };
  struct Case {
    const char* name;
    std::array<Vec3, 4> corners;
    bool hidden;
  };
  // The slab spans x -1.5..1.5, y 0.3..0.42, z -5..0.
  const Case cases[] = {
      {"a floor under the slab, far deeper than its near end", {{{-0.4f, 0.0f, -1.2f}, {0.4f, 0.0f, -1.2f}, {0.4f, 0.0f, -4.0f}, {-0.4f, 0.0f, -4.0f}}}, true},
      {"the same floor reaching out past the slab's side", {{{-0.4f, 0.0f, -1.2f}, {2.4f, 0.0f, -1.2f}, {2.4f, 0.0f, -4.0f}, {-0.4f, 0.0f, -4.0f}}}, false},
      {"a floor reaching out under the slab's front", {{{-0.4f, 0.0f, -0.2f}, {0.4f, 0.0f, -0.2f}, {0.4f, 0.0f, -4.0f}, {-0.4f, 0.0f, -4.0f}}}, false},
      {"a floor over the slab", {{{-0.4f, 0.6f, -1.2f}, {0.4f, 0.6f, -1.2f}, {0.4f, 0.6f, -4.0f}, {-0.4f, 0.6f, -4.0f}}}, false},
      {"a diagonal sliver under the slab", {{{-1.4f, 0.0f, -1.2f}, {-1.3f, 0.0f, -1.2f}, {1.4f, 0.0f, -4.6f}, {1.3f, 0.0f, -4.6f}}}, true},
  };
  OcclusionGrid grid;
  grid.reset(kWidth, kHeight);
  addBox(grid, vp, Mat4{1.0f}, {-1.5f, 0.3f, -5.0f}, {1.5f, 0.42f, 0.0f});
  for (const Case& c : cases) {
    const auto& k = c.corners;
    EXPECT_EQ(grid.hides(quad(k[0], k[1], k[2], k[3])), c.hidden) << c.name;
  }
  // Quads strewn about the slab, flat and bent: wherever one counts as hidden, every point of it
  // in the view lies behind the slab's front.
  // Most lie inside the slab, a hair under its top, where a loose bound would count some of
  // their pixels hidden that the top does not hide.
  std::mt19937 random(17);
  std::uniform_real_distribution<float> across(-2.0f, 2.0f);
  std::uniform_real_distribution<float> high(0.3f, 0.43f);
  std::uniform_real_distribution<float> tilt(-0.03f, 0.03f);
  std::uniform_real_distribution<float> deep(-5.5f, 0.5f);
  int hidden = 0;
  for (int n = 0; n < 2000; ++n) {
    const Vec3 a{across(random), high(random), deep(random)};
    const Vec3 u{across(random) * 0.5f, tilt(random), deep(random) * 0.3f};
    const Vec3 v{across(random) * 0.5f, tilt(random), deep(random) * 0.3f};
    const Vec3 bend{0.0f, n % 3 == 0 ? tilt(random) * 4.0f : 0.0f, 0.0f};
    if (!grid.hides(quad(a, a + u, a + u + v + bend, a + v))) {
      continue;
    }
    ++hidden;
    const Vec3 b = a + u;
    const Vec3 c = a + u + v + bend;
    const Vec3 d = a + v;
    // Every point of its two triangles, (a, b, c) and (a, c, d), on a fine barycentric grid.
    for (const std::array<Vec3, 3>& tri : {std::array<Vec3, 3>{a, b, c}, std::array<Vec3, 3>{a, c, d}}) {
      for (int i = 0; i <= 20; ++i) {
        for (int j = 0; i + j <= 20; ++j) {
          const float wi = static_cast<float>(i) / 20.0f;
          const float wj = static_cast<float>(j) / 20.0f;
          const glm::dvec4 p = glm::dvec4(vp * Vec4{tri[0] * (1.0f - wi - wj) + tri[1] * wi + tri[2] * wj, 1.0f});
          const double x = (p.x / p.w + 1.0) * 0.5 * kWidth;
          const double y = (p.y / p.w + 1.0) * 0.5 * kHeight;
          const double z = (p.z / p.w + 1.0) * 0.5;
          if (x < 0.0 || y < 0.0 || x > kWidth || y > kHeight) {
            continue;  // beside the view: never drawn
          }
          ASSERT_LT(frontDepthAt(vp, Mat4{1.0f}, {-1.5f, 0.3f, -5.0f}, {1.5f, 0.42f, 0.0f}, x, y), z)
              << "quad " << n << " counts as hidden, yet shows at " << x << ", " << y;
        }
      }
    }
  }
  EXPECT_GT(hidden, 10) << "quads under the slab";
}

}  // namespace
