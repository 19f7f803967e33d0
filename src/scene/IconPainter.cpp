// Icons from circles, strokes and polygons, laid out on a unit square and scaled to the size asked.
#include "scene/IconPainter.h"

#include <cmath>
#include <vector>

namespace {

using engine::Color;
using engine::Vec2;
using engine::VectorPainter;

/// Maps the icon's unit square (0..1 across and down) to pixels.
struct Square {
  Vec2 min;
  float size;
  // Positions take the square's corner and its size, while lengths in len() take the size alone.
  // With min (10, 20) and size 64, at(0.5, 0.5) is (42, 52) and len(0.5) is 32.
  Vec2 at(float x, float y) const { return min + Vec2{x, y} * size; }
  float len(float v) const { return v * size; }
  std::vector<Vec2> poly(std::initializer_list<Vec2> unit) const {
    std::vector<Vec2> out;
    for (const Vec2& u : unit) {
      out.push_back(at(u.x, u.y));
    }
    return out;
  }
};

// The outline turns inward at x 0.3, where the box meets the cone, so it relies on the painter
// filling concave polygons, as the stars do.
void speaker(VectorPainter& p, const Square& s, Color c) {
  p.polygon(s.poly({{0.12f, 0.38f}, {0.3f, 0.38f}, {0.52f, 0.18f}, {0.52f, 0.82f}, {0.3f, 0.62f}, {0.12f, 0.62f}}), c);
}

void cross(VectorPainter& p, const Square& s, Vec2 centre, float half, Color c) {
  const float w = s.len(0.085f);
  p.line(s.at(centre.x - half, centre.y - half), s.at(centre.x + half, centre.y + half), w, c);
  p.line(s.at(centre.x - half, centre.y + half), s.at(centre.x + half, centre.y - half), w, c);
}

// Ten corners in order around the centre, alternating between the outer and inner radius every 36
// degrees. Angle 0 points up because y grows downwards, hence the minus before the cosine.
std::vector<Vec2> starPoints(const Square& s, Vec2 centre, float outer, float inner) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) * engine::kPi / 5.0f;
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back(s.at(centre.x + std::sin(a) * r, centre.y - std::cos(a) * r));
  }
  return pts;
}

void phone(VectorPainter& p, const Square& s, Color c) {
  p.roundRect(s.at(0.34f, 0.14f), s.at(0.66f, 0.86f), s.len(0.07f), c);
  // The function is a distance in pixels, negative inside the screen opening. The two corners
  // after it bound the area cut and must enclose the whole shape.
  p.cut([&](Vec2 q) { return VectorPainter::roundRectDistance(q, s.at(0.41f, 0.23f), s.at(0.59f, 0.7f), s.len(0.02f)); },
        s.at(0.41f, 0.23f), s.at(0.59f, 0.7f));
}

void buzz(VectorPainter& p, const Square& s, Color c) {
  const float w = s.len(0.06f);
  // Mirrors one zigzag to both sides: x runs between 0.25 and 0.14 on the left, 0.75 and 0.86 on
  // the right, clear of the phone's 0.34 to 0.66.
  for (const float side : {-1.0f, 1.0f}) {
    const float x0 = 0.5f + side * 0.25f;
    const float x1 = 0.5f + side * 0.36f;
    p.line(s.at(x0, 0.3f), s.at(x1, 0.4f), w, c);
    p.line(s.at(x1, 0.4f), s.at(x0, 0.5f), w, c);
    p.line(s.at(x0, 0.5f), s.at(x1, 0.6f), w, c);
    p.line(s.at(x1, 0.6f), s.at(x0, 0.7f), w, c);
  }
}

}  // namespace

// Shapes of one icon overlap freely, since they share a colour and merge. Cuts come after the
// shapes they open, or later fills would close them again. An icon without a case draws nothing.
void IconPainter::paint(VectorPainter& p, Icon icon, Vec2 min, float size, Color c) {
  const Square s{min, size};
  const float stroke = s.len(0.085f);
  switch (icon) {
    case Icon::None: break;
    case Icon::Sound:
      speaker(p, s, c);
      p.arc(s.at(0.5f, 0.5f), s.len(0.17f), stroke, 0.08f, 0.42f, c);
      p.arc(s.at(0.5f, 0.5f), s.len(0.33f), stroke, 0.1f, 0.4f, c);
      break;
    case Icon::SoundOff:
      speaker(p, s, c);
      cross(p, s, {0.75f, 0.5f}, 0.12f, c);
      break;
    case Icon::Vibration:
      phone(p, s, c);
      buzz(p, s, c);
      break;
    case Icon::VibrationOff:
      phone(p, s, c);
      // Drawn after the phone's cut, so the slash also crosses the open screen.
      p.line(s.at(0.18f, 0.18f), s.at(0.82f, 0.82f), stroke, c);
      break;
    case Icon::Share: {
      const Vec2 a = s.at(0.27f, 0.5f);
      const Vec2 b = s.at(0.73f, 0.24f);
      const Vec2 d = s.at(0.73f, 0.76f);
      p.line(a, b, s.len(0.07f), c);
      p.line(a, d, s.len(0.07f), c);
      // The links end at the dots' centres, so the dots cover their ends.
      for (const Vec2& q : {a, b, d}) {
        p.circle(q, s.len(0.13f), c);
      }
      break;
    }
    // The centre sits below the middle because the star reaches 0.46 up but only about 0.37 down,
    // to its two lower tips: it spans y 0.08 to 0.91.
    case Icon::Star: p.polygon(starPoints(s, {0.5f, 0.54f}, 0.46f, 0.19f), c); break;
    case Icon::Trophy:
      p.polygon(s.poly({{0.26f, 0.14f}, {0.74f, 0.14f}, {0.7f, 0.42f}, {0.56f, 0.58f}, {0.44f, 0.58f}, {0.3f, 0.42f}}), c);
      p.arc(s.at(0.26f, 0.3f), s.len(0.11f), s.len(0.06f), 0.5f, 1.0f, c);
      p.arc(s.at(0.74f, 0.3f), s.len(0.11f), s.len(0.06f), 0.0f, 0.5f, c);
      // Starts at 0.56, just inside the bowl's foot at 0.58, so no seam shows.
      p.roundRect(s.at(0.45f, 0.56f), s.at(0.55f, 0.74f), 0.0f, c);
      p.roundRect(s.at(0.3f, 0.74f), s.at(0.7f, 0.86f), s.len(0.03f), c);
      break;
    case Icon::Award:
      p.polygon(s.poly({{0.3f, 0.08f}, {0.46f, 0.08f}, {0.56f, 0.4f}, {0.42f, 0.44f}}), c);
      p.polygon(s.poly({{0.7f, 0.08f}, {0.54f, 0.08f}, {0.44f, 0.4f}, {0.58f, 0.44f}}), c);
      p.circle(s.at(0.5f, 0.64f), s.len(0.26f), c);
      // Centred at 0.655 rather than the disc's 0.64, for the same reason as the large star: it
      // then spans about 0.495 to 0.784, whose middle is 0.64.
      p.cut([&](Vec2 q) { return VectorPainter::polygonDistance(q, starPoints(s, {0.5f, 0.655f}, 0.16f, 0.065f)); },
            s.at(0.3f, 0.44f), s.at(0.7f, 0.84f));
      break;
    case Icon::Ball:
      p.circle(s.at(0.5f, 0.5f), s.len(0.38f), c);
      // A slanted band through the centre, 0.35 down for each unit across. The distance is
      // measured vertically, so the band is slightly thinner than 0.08 across its slant.
      p.cut([&](Vec2 q) { return std::abs(q.y - (s.at(0.5f, 0.5f).y + (q.x - s.at(0.5f, 0.5f).x) * 0.35f)) - s.len(0.04f); },
            s.at(0.1f, 0.1f), s.at(0.9f, 0.9f));
      p.cut([&](Vec2 q) { return glm::length(q - s.at(0.36f, 0.32f)) - s.len(0.07f); }, s.at(0.25f, 0.2f), s.at(0.45f, 0.42f));
      break;
    case Icon::Settings: {
      // A gear: a disc with eight teeth and a hole.
      const Vec2 centre = s.at(0.5f, 0.5f);
      for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * engine::kPi / 4.0f;
        const Vec2 d{std::sin(a), -std::cos(a)};
        // The tooth's sideways direction, at right angles to d: for the top tooth d is (0, -1) and
        // n is (1, 0).
        const Vec2 n{-d.y, d.x};
        const float half = s.len(0.075f);
        // Each tooth tapers from a half width of 0.09 to 0.075. Its root at 0.24 lies under the
        // disc of radius 0.31 and outside the hole of 0.12.
        p.polygon({centre + d * s.len(0.24f) - n * half * 1.2f, centre + d * s.len(0.44f) - n * half,
                   centre + d * s.len(0.44f) + n * half, centre + d * s.len(0.24f) + n * half * 1.2f},
                  c);
      }
      p.circle(centre, s.len(0.31f), c);
      p.cut([&](Vec2 q) { return glm::length(q - centre) - s.len(0.12f); }, s.at(0.3f, 0.3f), s.at(0.7f, 0.7f));
      break;
    }
    case Icon::Play: p.polygon(s.poly({{0.3f, 0.18f}, {0.82f, 0.5f}, {0.3f, 0.82f}}), c); break;
    case Icon::Restart:
      p.arc(s.at(0.5f, 0.52f), s.len(0.28f), stroke * 1.2f, 0.1f, 0.85f, c);
      // The arrowhead's tip is at y 0.24, level with the top of the arc's centre line (0.52 -
      // 0.28).
      p.polygon(s.poly({{0.5f, 0.06f}, {0.72f, 0.24f}, {0.5f, 0.4f}}), c);
      break;
    case Icon::Next:
      // The shaft stops at 0.72, inside the head, which is still wide enough there to hide its
      // end.
      p.line(s.at(0.18f, 0.5f), s.at(0.72f, 0.5f), stroke * 1.4f, c);
      p.polygon(s.poly({{0.52f, 0.22f}, {0.86f, 0.5f}, {0.52f, 0.78f}}), c);
      break;
  }
}
