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

// A diamond: a line across enters and leaves on its slanted edges, one through a corner touches
// it there, and one past it misses (lo above hi). A flat edge is taken whole.
TEST(ConvexHull, ALineAcrossAConvexPolygonEntersAndLeavesWhereItsEdgesCrossIt) {
  using engine::Vec2;
  const std::vector<Vec2> diamond{{0, -2}, {2, 0}, {0, 2}, {-2, 0}};
  const std::vector<Vec2> square{{0, 0}, {3, 0}, {3, 1}, {0, 1}};
  struct Case {
    const std::vector<Vec2>* polygon;
    float y;
    float lo, hi;
  };
  const std::vector<Case> cases = {
      {&diamond, 1.0f, -1.0f, 1.0f}, {&diamond, 0.0f, -2.0f, 2.0f}, {&diamond, 2.0f, 0.0f, 0.0f},
      {&square, 1.0f, 0.0f, 3.0f},   {&square, 0.5f, 0.0f, 3.0f},
  };
  for (const Case& c : cases) {
    const auto [lo, hi] = engine::convexSpanAt(c.polygon->data(), c.polygon->size(), c.y);
    EXPECT_FLOAT_EQ(lo, c.lo) << c.y;
    EXPECT_FLOAT_EQ(hi, c.hi) << c.y;
  }
  const auto [lo, hi] = engine::convexSpanAt(diamond.data(), diamond.size(), 2.5f);
  EXPECT_GT(lo, hi);
}

}  // namespace
