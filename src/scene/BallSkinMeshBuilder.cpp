// Ball skin meshes: one shape and one painter per skin, from the builders in BallMeshBuilder.
#include "scene/BallSkinMeshBuilder.h"

#include "scene/BallMeshBuilder.h"

#include <array>
#include <cmath>

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using Pattern = BallSkin::Pattern;
using Shape = BallSkin::Shape;

// Bands of 6 and 8 take 4 and 3 rings each, and the checker's 4 rows take 6.
constexpr int kRings = 24;     // divisible by the band counts
constexpr int kSegments = 48;  // divisible by the segment and checker counts, so their edges run clean

/// Latitude share 0 (bottom) .. 1 (top) and longitude share 0..1 of a unit direction.
float latShare(const Vec3& d) { return std::asin(std::clamp(d.y, -1.0f, 1.0f)) / engine::kPi + 0.5f; }
// Starts and ends at -x, where shares 0 and 1 meet; +x is at 0.5.
float lonShare(const Vec3& d) { return (std::atan2(d.z, d.x) + engine::kPi) / (2.0f * engine::kPi); }
// A share of exactly 1 would give the index `count`, one too many, so it joins the last cell: with
// count 6, 6 becomes 5. The count must be at least 1.
int cell(float share, int count) { return std::min(count - 1, static_cast<int>(share * static_cast<float>(count))); }

/// A steady pseudo-random 0..1 per direction, so neighbouring facets differ in shade.
float shade(const Vec3& d) {
  const float s = std::sin(glm::dot(d, Vec3{12.9898f, 78.233f, 37.719f})) * 43758.5453f;
  // Subtracting the floor keeps negative values in range too: -2.3 gives 0.7.
  return s - std::floor(s);
}

/// The pip pattern of a die: which face the direction falls on, and whether it hits a pip.
Color dice(const BallSkin& skin, const Vec3& d) {
  const Vec3 a = glm::abs(d);
  int value = 0;
  Vec2 uv{0.0f};
  // The largest component names the face, ties going to y and then x. Dividing by it projects the
  // direction onto that face with both coordinates in -1..1. In a unit vector it is at least about
  // 0.577, so never zero.
  if (a.y >= a.x && a.y >= a.z) {
    // Opposite faces add up to seven here and in the two cases below.
    value = d.y > 0.0f ? 1 : 6;
    uv = Vec2{d.x, d.z} / a.y;
  } else if (a.x >= a.z) {
    value = d.x > 0.0f ? 2 : 5;
    uv = Vec2{d.z, d.y} / a.x;
  } else {
    value = d.z > 0.0f ? 3 : 4;
    uv = Vec2{d.x, d.y} / a.z;
  }
  // Pip centres on a face of side 2, by face value.
  constexpr float k = 0.5f;
  // The empty first entry lets the face value serve directly as the index.
  static const std::array<std::vector<Vec2>, 7> pips{{
      {},
      {{0, 0}},
      {{-k, -k}, {k, k}},
      {{-k, -k}, {0, 0}, {k, k}},
      {{-k, -k}, {k, -k}, {-k, k}, {k, k}},
      {{-k, -k}, {k, -k}, {0, 0}, {-k, k}, {k, k}},
      {{-k, -k}, {k, -k}, {-k, 0}, {k, 0}, {-k, k}, {k, k}},
  }};
  const float pipRadius = value == 1 ? 0.36f : 0.2f;
  for (const Vec2& p : pips[static_cast<std::size_t>(value)]) {
    if (glm::length(uv - p) < pipRadius) {
      return value == 1 ? skin.detail : skin.accent;
    }
  }
  return skin.base;
}

// Except for Solid, the painters keep a reference to the skin rather than a copy. The lattice of
// centres is worked out once here, not at each painted triangle.
BallMeshBuilder::Painter painter(const BallSkin& skin) {
  switch (skin.pattern) {
    case Pattern::Solid:
      return [c = skin.base](const Vec3&) { return c; };
    case Pattern::Halves:
      return [&skin](const Vec3& d) { return d.y >= 0.0f ? skin.base : skin.accent; };
    case Pattern::Bands:
      return [&skin](const Vec3& d) { return cell(latShare(d), skin.count) % 2 == 0 ? skin.base : skin.accent; };
    case Pattern::Segments:
      return [&skin](const Vec3& d) {
        const std::array<Color, 3> cols{skin.base, skin.accent, skin.detail};
        // With 6 segments the three colours go round twice. A multiple of three keeps the first
        // and last segment different where they meet.
        return cols[static_cast<std::size_t>(cell(lonShare(d), skin.count) % 3)];
      };
    case Pattern::Checker:
      return [&skin](const Vec3& d) {
        // Half as many rows as columns makes the fields square in angle: count 8 gives 4 rows and
        // 8 columns of 45 degrees. An even count keeps the colours alternating across the seam.
        const int parity = cell(latShare(d), skin.count / 2) + cell(lonShare(d), skin.count);
        return parity % 2 == 0 ? skin.base : skin.accent;
      };
    case Pattern::Facets:
      return [&skin](const Vec3& d) { return engine::lerp(skin.base, skin.accent, shade(d)); };
    case Pattern::Dots:
      return [&skin, centres = BallMeshBuilder::spread(skin.count)](const Vec3& d) {
        for (const Vec3& c : centres) {
          // A dot reaches about 18 degrees from its centre.
          if (glm::dot(d, c) > 0.95f) {
            return skin.accent;
          }
        }
        return skin.base;
      };
    case Pattern::Dice:
      return [&skin](const Vec3& d) { return dice(skin, d); };
    case Pattern::Eye:
      // The eye looks along +z, towards the camera.
      return [&skin](const Vec3& d) {
        // The pupil, out to about 20 degrees, must be tested first, because it also passes the
        // iris test, which reaches about 39.
        if (d.z > 0.94f) {
          return skin.detail;
        }
        return d.z > 0.78f ? skin.accent : skin.base;
      };
    case Pattern::Tips:
      // The same count gives the same directions as the spikes made by bumps(), so the colour sits
      // on their tips. It covers about 10 degrees of a spike's 20.
      return [&skin, centres = BallMeshBuilder::spread(skin.count)](const Vec3& d) {
        for (const Vec3& c : centres) {
          if (glm::dot(d, c) > 0.985f) {
            return skin.accent;
          }
        }
        return skin.base;
      };
  }
  // Reached only by a value outside the enumeration.
  return [c = skin.base](const Vec3&) { return c; };
}

}  // namespace

engine::Mesh BallSkinMeshBuilder::build(const BallSkin& skin, float radius) {
  const BallMeshBuilder::Painter paint = painter(skin);
  const std::string name = "Ball" + skin.name;
  switch (skin.shape) {
    case Shape::Sphere:
      return BallMeshBuilder::surface(name, kRings, kSegments, radius, BallMeshBuilder::sphere, paint);
    case Shape::Gem:
      return BallMeshBuilder::faceted(name, 1, radius, paint);
    case Shape::RoundedCube:
      return BallMeshBuilder::surface(name, kRings, kSegments, radius, BallMeshBuilder::roundedCube(6.0f), paint);
    case Shape::Dimpled:
      // A dimple is only 0.2 radians, about 11.5 degrees, from centre to edge. The doubled lattice
      // has cells of 3.75 degrees, about three across that distance.
      return BallMeshBuilder::surface(name, 2 * kRings, 2 * kSegments, radius,
                                      BallMeshBuilder::bumps(skin.count, -0.05f, 0.2f), paint);
    case Shape::Spiked:
      // The body is shrunk to make room for the spikes: a lone tip reaches 0.8 * 1.4 = 1.12 of the
      // radius.
      return BallMeshBuilder::surface(name, 2 * kRings, 2 * kSegments, radius * 0.8f,
                                      BallMeshBuilder::bumps(skin.count, 0.4f, 0.35f), paint);
    case Shape::Ringed: {
      engine::Mesh m =
          BallMeshBuilder::surface(name, kRings, kSegments, radius * 0.75f, BallMeshBuilder::sphere, paint);
      // The tube spans 1.03 to 1.17 of the radius, clear of the ball's surface at 0.75.
      BallMeshBuilder::append(m, BallMeshBuilder::torus("Ring", radius * 1.1f, radius * 0.07f, 22.0f, skin.detail));
      return m;
    }
  }
  return BallMeshBuilder::surface(name, kRings, kSegments, radius, BallMeshBuilder::sphere, paint);
}

BallMeshBuilder::Painter BallSkinMeshBuilder::pattern(const BallSkin& skin) { return painter(skin); }
