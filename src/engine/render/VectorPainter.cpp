// Smooth-edged shapes painted by signed distance.
#include "engine/render/VectorPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Width and height are raised to at least 1, so the picture always has a pixel. m_pixels is sized
// from the two members, which works because they are declared before it.
VectorPainter::VectorPainter(int width, int height)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), Color::clear()) {}

// Does no bounds check: x and y must lie inside the picture, which fill ensures by clamping its
// loops.
void VectorPainter::blend(int x, int y, const Color& c, float coverage) {
  Color& dst = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
  const float a = c.a * coverage;
  if (a <= 0.0f) {
    return;
  }
  // "Over" in straight alpha.
  const float outA = a + dst.a * (1.0f - a);
  if (outA <= 0.0f) {
    return;
  }
  // Weight of the old colour. Half-covered opaque white over opaque black: a = 0.5, outA = 1, k =
  // 0.5, so each channel becomes 0.5. Over a transparent pixel k is 0 and the result is c's own
  // colour, not darkened.
  const float k = dst.a * (1.0f - a);
  dst.r = (c.r * a + dst.r * k) / outA;
  dst.g = (c.g * a + dst.g * k) / outA;
  dst.b = (c.b * a + dst.b * k) / outA;
  dst.a = outA;
}

// Asks `d` once for each pixel in the grown bounds, so the cost follows their area, and a shape
// reaching past min..max is cut off there. Shapes partly or wholly outside the picture are fine.
void VectorPainter::fill(const Distance& d, const Vec2& min, const Vec2& max, const Color& c, float feather) {
  // Keeps the division by f below defined when the feather is 0; such an edge comes out
  // practically hard.
  const float f = std::max(feather, 0.01f);
  const int x0 = std::clamp(static_cast<int>(std::floor(min.x - f)), 0, m_width);
  const int y0 = std::clamp(static_cast<int>(std::floor(min.y - f)), 0, m_height);
  const int x1 = std::clamp(static_cast<int>(std::ceil(max.x + f)), 0, m_width);
  const int y1 = std::clamp(static_cast<int>(std::ceil(max.y + f)), 0, m_height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Sampled at the pixel's centre, hence the half.
      const float dist = d({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      // Coverage is 0.5 on the edge itself, 1 from f/2 inside and 0 from f/2 outside. With f = 4,
      // a distance of 1 gives 0.25 and -1 gives 0.75.
      const float coverage = std::clamp(0.5f - dist / f, 0.0f, 1.0f);
      if (coverage > 0.0f) {
        // Wide feathers are eased so that the fade has no visible start or end: 0.25 becomes about
        // 0.16 and 0.75 about 0.84. Crisp edges stay linear.
        blend(x, y, c, f > 1.0f ? coverage * coverage * (3.0f - 2.0f * coverage) : coverage);
      }
    }
  }
}

// Walks the pixels as fill does, with a fixed one-pixel edge. Only alpha changes; the colour left
// in a fully cut pixel does not tint later paint, as blend weighs it by that alpha.
void VectorPainter::cut(const Distance& d, const Vec2& min, const Vec2& max) {
  const int x0 = std::clamp(static_cast<int>(std::floor(min.x - 1.0f)), 0, m_width);
  const int y0 = std::clamp(static_cast<int>(std::floor(min.y - 1.0f)), 0, m_height);
  const int x1 = std::clamp(static_cast<int>(std::ceil(max.x + 1.0f)), 0, m_width);
  const int y1 = std::clamp(static_cast<int>(std::ceil(max.y + 1.0f)), 0, m_height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float coverage = std::clamp(0.5f - d({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 0.0f, 1.0f);
      m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)].a *=
          1.0f - coverage;
    }
  }
}

float VectorPainter::roundRectDistance(const Vec2& p, const Vec2& min, const Vec2& max, float radius) {
  const Vec2 centre = (min + max) * 0.5f;
  const Vec2 half = (max - min) * 0.5f;
  // A radius over half the shorter side is cut to that half, which gives fully round ends. `max`
  // must not lie below `min`, or the clamp's upper bound would be negative.
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  // Symmetry folds the four corners into one, measured from the centre of its arc. For 0,0..10,10
  // with radius 2, the point (12, 5) gives q = (4, -3) and a distance of 4 - 2 = 2; the centre
  // gives -3 - 2 = -5.
  const Vec2 q = glm::abs(p - centre) - half + Vec2{r, r};
  return glm::length(glm::max(q, Vec2{0.0f, 0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Never negative: line subtracts half the stroke's width to get an inside. Clamping t to the ends
// is what makes strokes end round.
float VectorPainter::segmentDistance(const Vec2& p, const Vec2& a, const Vec2& b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // With both ends equal t is 0, so the distance is to that one point and a stroke becomes a dot.
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

float VectorPainter::polygonDistance(const Vec2& p, const std::vector<Vec2>& v) {
  if (v.size() < 3) {
    // Too few points for an area: far outside everything, so nothing gets painted.
    return 1e9f;
  }
  // Squared distances are compared throughout, leaving one square root for the end.
  float d = glm::dot(p - v[0], p - v[0]);
  bool inside = false;
  // j trails i and starts at the last point, so the closing edge is included without repeating the
  // first point.
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vec2 e = v[j] - v[i];
    const Vec2 w = p - v[i];
    // The lower bound keeps two equal neighbouring points from dividing by zero.
    const float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
    const Vec2 b = w - e * t;
    d = std::min(d, glm::dot(b, b));
    // Even-odd crossing of a ray to the right.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      // The edge's ends lie on different sides of p.y here, so the slope's divisor was not zero. A
      // point exactly at p.y counts as not below, so a corner shared by two edges is not crossed
      // twice.
      inside = !inside;
    }
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

void VectorPainter::roundRect(const Vec2& min, const Vec2& max, float radius, const Color& c, float feather) {
  fill([=](Vec2 p) { return roundRectDistance(p, min, max, radius); }, min, max, c, feather);
}

void VectorPainter::circle(const Vec2& centre, float radius, const Color& c, float feather) {
  const Vec2 r{radius, radius};
  fill([=](Vec2 p) { return glm::length(p - centre) - radius; }, centre - r, centre + r, c, feather);
}

void VectorPainter::ring(const Vec2& centre, float radius, float width, const Color& c, float feather) {
  // The band reaches only radius + width / 2; the rest is margin.
  const Vec2 r{radius + width, radius + width};
  fill([=](Vec2 p) { return std::abs(glm::length(p - centre) - radius) - width * 0.5f; }, centre - r, centre + r, c,
       feather);
}

void VectorPainter::arc(const Vec2& centre, float radius, float width, float fromTurn, float toTurn, const Color& c) {
  // A whole turn has no ends to round.
  if (toTurn - fromTurn >= 1.0f) {
    ring(centre, radius, width, c);
    return;
  }
  // Turn 0 gives (0, -1), the top, since y grows downwards; 0.25 gives (1, 0), the right.
  auto at = [&](float turn) {
    const float a = turn * 2.0f * kPi;
    return centre + Vec2{std::sin(a), -std::cos(a)} * radius;
  };
  const Vec2 a = at(fromTurn);
  const Vec2 b = at(toTurn);
  const Vec2 r{radius + width, radius + width};
  fill(
      [=](Vec2 p) {
        const Vec2 d = p - centre;
        // Turn of the point, clockwise from the top, 0..1.
        float turn = std::atan2(d.x, -d.y) / (2.0f * kPi);
        // atan2 gives -0.5..0.5 turns; the left half is moved up to 0.5..1.
        if (turn < 0.0f) {
          turn += 1.0f;
        }
        // Brings any start into 0..1, so -0.25 becomes 0.75. A point at turn 0.1 is then -0.65
        // from it, wrapped to 0.35, and lies on an arc spanning 0.5 although that arc crosses the
        // top.
        float from = fromTurn - std::floor(fromTurn);
        float rel = turn - from;
        if (rel < 0.0f) {
          rel += 1.0f;
        }
        if (rel <= toTurn - fromTurn) {
          return std::abs(glm::length(d) - radius) - width * 0.5f;
        }
        // Beyond the span the nearer end point counts, which draws a round cap of half the width.
        return std::min(glm::length(p - a), glm::length(p - b)) - width * 0.5f;
      },
      centre - r, centre + r, c);
}

void VectorPainter::line(const Vec2& a, const Vec2& b, float width, const Color& c) {
  const Vec2 r{width, width};
  fill([=](Vec2 p) { return segmentDistance(p, a, b) - width * 0.5f; }, glm::min(a, b) - r, glm::max(a, b) + r, c);
}

void VectorPainter::polygon(const std::vector<Vec2>& points, const Color& c, float feather) {
  if (points.size() < 3) {
    return;
  }
  Vec2 lo = points.front();
  Vec2 hi = points.front();
  for (const Vec2& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The lambda holds its own copy of the points. Each pixel in the bounds visits every edge, so
  // large polygons with many points are the costly ones.
  fill([points](Vec2 p) { return polygonDistance(p, points); }, lo, hi, c, feather);
}

// Callable only on an expiring painter, as in std::move(painter).texture(name).
Texture VectorPainter::texture(std::string name) && {
  Texture t;
  t.name = std::move(name);
  t.width = m_width;
  t.height = m_height;
  t.mipmaps = false;
  t.rgba.resize(m_pixels.size() * 4u);
  for (std::size_t i = 0; i < m_pixels.size(); ++i) {
    const Color& c = m_pixels[i];
    // Clamped first, as a value outside 0..1 would wrap in the cast to a byte. Alpha stays
    // straight, not multiplied in.
    t.rgba[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
    t.rgba[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
    t.rgba[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
    t.rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
  }
  return t;
}

}  // namespace engine
