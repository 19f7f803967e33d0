// The convex hull of points in a plane, and where a horizontal line crosses a convex polygon: the
// outlines on screen of the column's solids, and the prisms around meshes across the light's view.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

namespace engine {

/// Sorts the `count` points at `pts` and writes their convex hull to `hull` (room for twice
/// `count`), counter-clockwise from the leftmost point (the lowest of equals), leaving out points
/// that lie on its edges; returns how many points it wrote. Fewer than three points are written
/// as they are, sorted. `P` is a GLM vector of two components; the arithmetic is in its precision.
template <class P>
std::size_t convexHull(P* pts, std::size_t count, P* hull) {
  std::sort(pts, pts + count, [](const P& a, const P& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (count < 3) {
    std::copy_n(pts, count, hull);
    return count;
  }
  using T = typename P::value_type;
  const auto turn = [](const P& o, const P& a, const P& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  // The lower chain left to right, then the upper one back; the last point is the first again.
  std::size_t k = 0;
  for (std::size_t i = 0; i < count; ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= T(0)) {
      --k;
    }
    hull[k++] = pts[i];
  }
  for (std::size_t i = count - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= T(0)) {
      --k;
    }
    hull[k++] = pts[i];
  }
  return k - 1;
}

/// Where the horizontal line at height `y` enters and leaves the convex polygon of the `count`
/// points at `pts`, in order (lo > hi: it misses).
template <class P>
std::pair<typename P::value_type, typename P::value_type> convexSpanAt(const P* pts, std::size_t count,
                                                                      typename P::value_type y) {
  using T = typename P::value_type;
  T lo = std::numeric_limits<T>::max();
  T hi = std::numeric_limits<T>::lowest();
  for (std::size_t i = 0; i < count; ++i) {
    const P& a = pts[i];
    const P& b = pts[(i + 1) % count];
    if (std::min(a.y, b.y) > y || std::max(a.y, b.y) < y) {
      continue;
    }
    if (a.y == b.y) {
      lo = std::min({lo, a.x, b.x});
      hi = std::max({hi, a.x, b.x});
    } else {
      const T x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
  }
  return {lo, hi};
}

}  // namespace engine
