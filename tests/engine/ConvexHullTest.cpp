// The plane's convex hull shared by the screen's cover outlines and the light's prisms.
#include "engine/core/ConvexHull.h"

#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <class P>
std::vector<P> hullOf(std::vector<P> pts) {
  std::vector<P> hull(pts.size() * 2);
  hull.resize(engine::convexHull(pts.data(), pts.size(), hull.data()));
  return hull;
}

TEST(ConvexHull, KeepsTheCornersCounterClockwiseFromTheLeftmostAndDropsWhatLiesInsideOrOnAnEdge) {
  using engine::Vec2;
  struct Case {
    const char* what;
    std::vector<Vec2> pts;
    std::vector<Vec2> hull;
  };
  const std::vector<Case> cases = {
      {"a square with its centre and an edge's midpoint",
       {{1, 1}, {0, 0}, {2, 0}, {1, 0}, {2, 2}, {0, 2}},
       {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
      {"a triangle given clockwise, a corner twice", {{0, 0}, {0, 3}, {3, 0}, {0, 3}}, {{0, 0}, {3, 0}, {0, 3}}},
      {"points in a line: its two ends", {{2, 2}, {0, 0}, {1, 1}, {3, 3}}, {{0, 0}, {3, 3}}},
      {"two points, sorted", {{5, 1}, {-1, 4}}, {{-1, 4}, {5, 1}}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hullOf(c.pts), c.hull) << c.what;
  }
}

}  // namespace
