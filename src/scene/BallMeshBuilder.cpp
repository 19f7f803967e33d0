// Ball geometry builders: lattice surfaces, icosphere gems, rings, shell pieces and splashes.
#include "scene/BallMeshBuilder.h"

#include "engine/core/Random.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

namespace {

using engine::Color;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

/// Two unit tangents perpendicular to `dir`.
std::pair<Vec3, Vec3> tangents(const Vec3& dir) {
  // Crossing with y collapses to zero length as dir nears a pole, and normalising that would fail.
  // From |y| = 0.9 on, x takes over as the helper.
  const Vec3 helper = std::abs(dir.y) < 0.9f ? Vec3{0.0f, 1.0f, 0.0f} : Vec3{1.0f, 0.0f, 0.0f};
  const Vec3 t1 = glm::normalize(glm::cross(helper, dir));
  // dir and t1 are perpendicular unit vectors, so this needs no normalising. With this order t1 x
  // t2 gives dir back, which makes du x dv in shapedNormal face outward on a sphere.
  return {t1, glm::cross(dir, t1)};
}

/// The outward normal of the shaped surface at `dir`, by central differences along the tangents.
Vec3 shapedNormal(const BallMeshBuilder::Shaper& shape, const Vec3& dir) {
  constexpr float kEps = 1e-3f;
  const auto [t1, t2] = tangents(dir);
  const Vec3 du = shape(glm::normalize(dir + t1 * kEps)) - shape(glm::normalize(dir - t1 * kEps));
  const Vec3 dv = shape(glm::normalize(dir + t2 * kEps)) - shape(glm::normalize(dir - t2 * kEps));
  Vec3 n = glm::cross(du, dv);
  const float len = glm::length(n);
  // Written as a negated test so that a NaN length also ends up here. On a unit sphere du and dv
  // are about 0.002 long and the cross product about 4e-6, far above the limit.
  if (!(len > 1e-12f)) {
    return dir;
  }
  n /= len;
  // Assumes the surface can be seen whole from its centre, so a normal pointing against dir can be
  // turned round.
  return glm::dot(n, dir) < 0.0f ? -n : n;
}

// Fills all four attribute arrays together. weld() reads them with one shared index, so a mesh it
// is given must have them equally long.
void addVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv, const Color& c) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  m.colors.push_back(c);
}

/// Appends one triangle of unshared vertices, turned counter-clockwise seen along `outward`.
void addTriangle(Mesh& m, std::array<Vec3, 3> p, std::array<Vec3, 3> n, const Vec3& outward, const Color& c) {
  // The cross product's sign tells which way the corners run. Normals are swapped along with
  // positions so that each corner keeps its own normal.
  if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), outward) < 0.0f) {
    std::swap(p[1], p[2]);
    std::swap(n[1], n[2]);
  }
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (std::size_t i = 0; i < 3; ++i) {
    addVertex(m, p[i], n[i], Vec2{0.0f}, c);
    m.indices.push_back(base + static_cast<std::uint32_t>(i));
  }
}

/// Merges vertices that agree in every attribute (position, normal, uv and colour, bit for bit),
/// keeping the first of each in order and every triangle as it was: the mesh draws exactly as
/// before from a fraction of the vertices where neighbouring triangles share a colour.
void weld(Mesh& m) {
  using Key = std::array<std::uint32_t, 12>;
  // Comparing bit patterns as integers gives the map a strict order even for NaN, which float
  // comparison would not. It also keeps 0.0 and -0.0 apart.
  auto bits = [](float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  std::map<Key, std::uint32_t> first;
  std::vector<std::uint32_t> remap(m.positions.size());
  Mesh out;
  out.name = std::move(m.name);
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3& p = m.positions[i];
    const Vec3& n = m.normals[i];
    const Vec2& uv = m.uvs[i];
    const Color& c = m.colors[i];
    const Key key{bits(p.x), bits(p.y), bits(p.z), bits(n.x), bits(n.y), bits(n.z),
                  bits(uv.x), bits(uv.y), bits(c.r), bits(c.g), bits(c.b), bits(c.a)};
    // The size of the output before the vertex is added is the index it will get. If the key is
    // already known, the map keeps the earlier index and the new one is dropped.
    const auto [it, added] = first.try_emplace(key, static_cast<std::uint32_t>(out.positions.size()));
    if (added) {
      addVertex(out, p, n, uv, c);
    }
    remap[i] = it->second;
  }
  out.indices.reserve(m.indices.size());
  for (std::uint32_t i : m.indices) {
    out.indices.push_back(remap[i]);
  }
  // Only the name, the four vertex arrays and the indices are carried over; anything else held by
  // the old mesh is replaced by the new mesh's defaults.
  m = std::move(out);
}

// The result has unit length for any angles, since c squared plus sin(lat) squared is 1. Longitude
// 0 points along +x and a quarter turn along +z.
Vec3 latLong(float lat, float lon) {
  // lat in [-pi/2, pi/2] from the bottom pole up, lon around y.
  const float c = std::cos(lat);
  return {c * std::cos(lon), std::sin(lat), c * std::sin(lon)};
}

}  // namespace

// Gives each triangle its own three corners first, because a corner between two colours needs a
// vertex for each, then lets weld() merge those that match. Every corner costs five calls of
// shape: one for the position and four for the normal. With 24 rings and 48 segments that is 2208
// triangles, 6624 corners and 33120 calls. Both counts must be positive.
Mesh BallMeshBuilder::surface(std::string name, int rings, int segments, float radius, const Shaper& shape,
                              const Painter& paint) {
  Mesh m;
  m.name = std::move(name);
  const float dLat = engine::kPi / static_cast<float>(rings);
  const float dLon = 2.0f * engine::kPi / static_cast<float>(segments);
  // Directions come from the whole-number lattice position, so neighbouring cells compute
  // bit-identical corners, which weld() relies on. Segment 0 and the last one meet with slightly
  // different rounding, so the seam's vertices stay double.
  auto at = [&](int ring, int seg) {
    return latLong(-engine::kPi / 2.0f + dLat * static_cast<float>(ring), dLon * static_cast<float>(seg));
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const std::array<Vec3, 4> d{at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)};
      // Two triangles per cell; the cells at the poles degenerate to one.
      const std::array<std::array<int, 3>, 2> tris{{{0, 1, 2}, {0, 2, 3}}};
      for (std::size_t t = 0; t < 2; ++t) {
        // In the bottom ring corners 0 and 1 fall together at the pole, in the top ring corners 2
        // and 3, which leaves one triangle of each cell without area. At least two rings are
        // needed: with one, both triangles would be skipped.
        if ((r == 0 && t == 0) || (r == rings - 1 && t == 1)) {
          continue;
        }
        std::array<Vec3, 3> p{};
        std::array<Vec3, 3> n{};
        Vec3 centre{0.0f};
        for (std::size_t k = 0; k < 3; ++k) {
          const Vec3& dir = d[static_cast<std::size_t>(tris[t][k])];
          p[k] = shape(dir) * radius;
          n[k] = shapedNormal(shape, dir);
          centre += dir;
        }
        // One direction serves both as the outward side for the winding and as the point where the
        // colour is taken.
        const Vec3 mid = glm::normalize(centre);
        addTriangle(m, p, n, mid, paint(mid));
      }
    }
  }
  weld(m);
  return m;
}

// Each level turns a face into four, so there are 20 * 4^subdivisions faces: one level gives 80
// faces and 240 vertices. Vertices are left unshared because each face needs its own normal at its
// corners.
Mesh BallMeshBuilder::faceted(std::string name, int subdivisions, float radius, const Painter& paint) {
  // The golden ratio, about 1.618. The twelve corners of an icosahedron are (0, 1, t) with all
  // signs and its cyclic shifts.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vec3> v{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                      {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (Vec3& p : v) {
    p = glm::normalize(p);
  }
  std::vector<std::array<std::uint32_t, 3>> faces{
      {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (int level = 0; level < subdivisions; ++level) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> mids;
    // Returns the index of an edge's midpoint, making it at the first request. The smaller index
    // goes first in the key, so the two faces on an edge, which walk it in opposite directions,
    // find the same vertex. The key holds references to a and b and must not outlive this call.
    auto mid = [&](std::uint32_t a, std::uint32_t b) {
      const auto key = std::minmax(a, b);
      if (auto it = mids.find(key); it != mids.end()) {
        return it->second;
      }
      // Pushing the midpoint out to the unit sphere is what makes the solid rounder with each
      // level.
      v.push_back(glm::normalize(v[a] + v[b]));
      const auto idx = static_cast<std::uint32_t>(v.size() - 1);
      mids.emplace(key, idx);
      return idx;
    };
    std::vector<std::array<std::uint32_t, 3>> next;
    next.reserve(faces.size() * 4);
    for (const auto& f : faces) {
      const std::uint32_t a = mid(f[0], f[1]);
      const std::uint32_t b = mid(f[1], f[2]);
      const std::uint32_t c = mid(f[2], f[0]);
      // Three corner triangles and the middle one, each running the same way round as the face
      // they replace.
      next.push_back({f[0], a, c});
      next.push_back({f[1], b, a});
      next.push_back({f[2], c, b});
      next.push_back({a, b, c});
    }
    faces = std::move(next);
  }
  Mesh m;
  m.name = std::move(name);
  for (const auto& f : faces) {
    const std::array<Vec3, 3> p{v[f[0]] * radius, v[f[1]] * radius, v[f[2]] * radius};
    const Vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
    const Vec3 centre = glm::normalize(v[f[0]] + v[f[1]] + v[f[2]]);
    // The flat normal follows the corner order of the table, so it is turned outward here;
    // addTriangle() fixes the order of the corners themselves.
    const Vec3 out = glm::dot(n, centre) < 0.0f ? -n : n;
    addTriangle(m, p, {out, out, out}, centre, paint(centre));
  }
  return m;
}

Mesh BallMeshBuilder::torus(std::string name, float majorRadius, float minorRadius, float tiltDegrees,
                            const Color& color) {
  constexpr int kAround = 48;
  constexpr int kTube = 10;
  Mesh m;
  m.name = std::move(name);
  const engine::Quat tilt = engine::eulerDegrees(tiltDegrees, 0.0f, 0.0f);
  // Both loops run one step past the last cell, so the seams have two sets of vertices: same
  // place, but texture coordinate 0 on one and 1 on the other. That makes 49 * 11 = 539 vertices
  // for 960 triangles.
  for (int i = 0; i <= kAround; ++i) {
    const float u = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(kAround);
    const Vec3 ringDir{std::cos(u), 0.0f, std::sin(u)};
    for (int j = 0; j <= kTube; ++j) {
      const float w = 2.0f * engine::kPi * static_cast<float>(j) / static_cast<float>(kTube);
      const Vec3 n = ringDir * std::cos(w) + Vec3{0.0f, std::sin(w), 0.0f};
      addVertex(m, tilt * (ringDir * majorRadius + n * minorRadius), tilt * n,
                Vec2{static_cast<float>(i) / kAround, static_cast<float>(j) / kTube}, color);
    }
  }
  for (int i = 0; i < kAround; ++i) {
    for (int j = 0; j < kTube; ++j) {
      // Vertices lie in rows of kTube + 1 = 11, one row per step around the ring. For i = 1 and j
      // = 2, a is 13 and b, its neighbour in the next row, is 24.
      const auto a = static_cast<std::uint32_t>(i * (kTube + 1) + j);
      const auto b = static_cast<std::uint32_t>((i + 1) * (kTube + 1) + j);
      // Counter-clockwise seen from outside the tube.
      m.indices.insert(m.indices.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
  }
  return m;
}

// Pieces come band by band from the bottom, so the one at band st and wedge sl has index st *
// slices + sl. Adding a piece's centre to its vertices puts it back in place in the whole ball.
std::vector<BallMeshBuilder::Piece> BallMeshBuilder::pieces(int slices, int stacks, float radius,
                                                            const Color& color) {
  constexpr int kCellSteps = 4;  // lattice steps along each side of a piece's shell patch
  std::vector<Piece> out;
  for (int st = 0; st < stacks; ++st) {
    for (int sl = 0; sl < slices; ++sl) {
      const float lat0 = -engine::kPi / 2.0f + engine::kPi * static_cast<float>(st) / static_cast<float>(stacks);
      const float lat1 = lat0 + engine::kPi / static_cast<float>(stacks);
      const float lon0 = 2.0f * engine::kPi * static_cast<float>(sl) / static_cast<float>(slices);
      const float lon1 = lon0 + 2.0f * engine::kPi / static_cast<float>(slices);
      auto at = [&](int i, int j) {
        const float fi = static_cast<float>(i) / kCellSteps;
        const float fj = static_cast<float>(j) / kCellSteps;
        return latLong(lat0 + (lat1 - lat0) * fi, lon0 + (lon1 - lon0) * fj);
      };
      Piece piece;
      // A little over halfway out along the patch's middle direction, so the piece's origin lies
      // inside its body, between the ball's centre and the shell.
      const Vec3 centre = latLong((lat0 + lat1) / 2.0f, (lon0 + lon1) / 2.0f) * (radius * 0.55f);
      piece.centre = centre;
      Mesh& m = piece.mesh;
      m.name = "BallPiece";
      // Takes a direction to its point on the sphere, in the piece's own coordinates.
      auto shell = [&](const Vec3& dir) { return dir * radius - centre; };
      for (int i = 0; i < kCellSteps; ++i) {
        for (int j = 0; j < kCellSteps; ++j) {
          const std::array<Vec3, 4> d{at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
          const Vec3 mid = glm::normalize(d[0] + d[1] + d[2] + d[3]);
          addTriangle(m, {shell(d[0]), shell(d[1]), shell(d[2])}, {d[0], d[1], d[2]}, mid, color);
          addTriangle(m, {shell(d[0]), shell(d[2]), shell(d[3])}, {d[0], d[2], d[3]}, mid, color);
        }
      }
      // Close the patch towards the ball's centre: one fan along each of its four borders.
      const Vec3 core = -centre;
      const Color inner{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a};
      auto border = [&](auto&& edge) {
        for (int k = 0; k < kCellSteps; ++k) {
          const Vec3 a = shell(edge(k));
          const Vec3 b = shell(edge(k + 1));
          // All points of a wall's plane have the same product h with its outward normal, so the
          // midpoint less half the core gives h - h/2 = h/2. That is positive, hence outward, as
          // long as the piece's centre lies behind the wall.
          const Vec3 faceOut = glm::normalize((a + b) * 0.5f - core * 0.5f);
          const Vec3 n = glm::normalize(glm::cross(b - a, core - a));
          const Vec3 nn = glm::dot(n, faceOut) < 0.0f ? -n : n;
          addTriangle(m, {a, b, core}, {nn, nn, nn}, faceOut, inner);
        }
      };
      // Lower, upper, first and last edge of the patch. All may run in rising k, since
      // addTriangle() turns each wall by its outward side.
      border([&](int k) { return at(0, k); });
      border([&](int k) { return at(kCellSteps, k); });
      border([&](int k) { return at(k, 0); });
      border([&](int k) { return at(k, kCellSteps); });
      out.push_back(std::move(piece));
    }
  }
  return out;
}

Mesh BallMeshBuilder::splash(std::string name, float radius, unsigned seed) {
  // The shape depends on the seed and on the order of the draws: one draw more or less in the blot
  // changes every drop after it.
  engine::Random gen(seed);
  Mesh m;
  m.name = std::move(name);
  const Vec3 up{0.0f, 1.0f, 0.0f};
  // A lobed blot: radius varies with two waves of random phase around the rim.
  auto disc = [&](const Vec3& centre, float r, int lobes, float lobeDepth, int steps) {
    const float phase1 = gen.value() * 2.0f * engine::kPi;
    const float phase2 = gen.value() * 2.0f * engine::kPi;
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    addVertex(m, centre, up, Vec2{0.5f, 0.5f}, Color::white());
    for (int i = 0; i < steps; ++i) {
      const float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(steps);
      // Whole numbers of waves fit around the rim, so it closes without a jump. The factor stays
      // within 1 +- 1.5 * lobeDepth: for the main blot 0.73 to 1.27, so it reaches at most about
      // 0.7 of radius.
      const float wobble = 1.0f + lobeDepth * std::sin(static_cast<float>(lobes) * a + phase1) +
                           0.5f * lobeDepth * std::sin(static_cast<float>(2 * lobes + 1) * a + phase2);
      const Vec3 p = centre + Vec3{std::cos(a), 0.0f, std::sin(a)} * (r * wobble);
      addVertex(m, p, up, Vec2{0.5f + p.x / (2.0f * radius), 0.5f + p.z / (2.0f * radius)}, Color::white());
    }
    for (int i = 0; i < steps; ++i) {
      const auto a = base + 1 + static_cast<std::uint32_t>(i);
      // The remainder joins the last rim vertex to the first and closes the fan.
      const auto b = base + 1 + static_cast<std::uint32_t>((i + 1) % steps);
      m.indices.insert(m.indices.end(), {base, b, a});  // counter-clockwise seen from +y
    }
  };
  disc(Vec3{0.0f}, radius * 0.55f, 5, 0.18f, 40);
  // For a draw from 0 up to but not including 1, this gives 5, 6 or 7 drops.
  const int drops = 5 + static_cast<int>(gen.value() * 3.0f);
  for (int i = 0; i < drops; ++i) {
    // Each drop keeps to the first 0.6 of its own sector, so neighbours stay at least 0.4 of a
    // sector apart. With 5 drops, that is 28.8 of 72 degrees.
    const float a = 2.0f * engine::kPi * (static_cast<float>(i) + 0.6f * gen.value()) / static_cast<float>(drops);
    const float dist = radius * (0.7f + 0.25f * gen.value());
    disc(Vec3{std::cos(a), 0.0f, std::sin(a)} * dist, radius * (0.06f + 0.06f * gen.value()), 3, 0.1f, 12);
  }
  return m;
}

// The two must be different meshes, since a vector may not insert its own range into itself. The
// name of `into` stays.
void BallMeshBuilder::append(Mesh& into, const Mesh& add) {
  const auto base = static_cast<std::uint32_t>(into.positions.size());
  into.positions.insert(into.positions.end(), add.positions.begin(), add.positions.end());
  auto fill = [&](auto& dst, const auto& src, auto dflt) {
    // Pads the attribute up to the old vertex count before adding the new values, so they line up
    // with their positions. If `into` has 10 vertices without uvs and `add` has 4 with them, the
    // result is 10 defaults and then the 4.
    dst.resize(base, dflt);
    if (src.empty()) {
      dst.resize(into.positions.size(), dflt);
    } else {
      dst.insert(dst.end(), src.begin(), src.end());
    }
  };
  fill(into.normals, add.normals, Vec3{0.0f, 1.0f, 0.0f});
  fill(into.uvs, add.uvs, Vec2{0.0f});
  fill(into.colors, add.colors, Color::white());
  for (std::uint32_t i : add.indices) {
    into.indices.push_back(base + i);
  }
}

BallMeshBuilder::Shaper BallMeshBuilder::roundedCube(float exponent) {
  return [exponent](const Vec3& d) {
    // Scale the direction onto |x|^p + |y|^p + |z|^p = 1, then shrink the faces to 0.8 so the
    // cube looks about as large as the round skins.
    const float p = exponent;
    const float sum = std::pow(std::abs(d.x), p) + std::pow(std::abs(d.y), p) + std::pow(std::abs(d.z), p);
    // With exponent 6 a face centre such as (1, 0, 0) lands at 0.8, while a corner direction has
    // sum 1/9 and lands at about 1.44 * 0.8 = 1.15.
    return d / std::pow(sum, 1.0f / p) * 0.8f;
  };
}

BallMeshBuilder::Shaper BallMeshBuilder::bumps(int count, float depth, float width) {
  std::vector<Vec3> centres = spread(count);
  // The shaper owns its centres and copies the numbers, so it can be kept after this function
  // returns.
  return [centres = std::move(centres), depth, width](const Vec3& d) {
    float r = 1.0f;
    const float cosWidth = std::cos(width);
    for (const Vec3& c : centres) {
      const float cosAngle = glm::dot(d, c);
      // Comparing cosines first spares the acos for directions outside the bump. The width is an
      // angle in radians from the bump's centre to its edge.
      if (cosAngle <= cosWidth) {
        continue;
      }
      // Rounding can lift the product of two unit vectors just above 1, where acos gives NaN.
      const float angle = std::acos(std::clamp(cosAngle, -1.0f, 1.0f));
      // A raised cosine: the full depth at the centre, half of it at half the width, zero at the
      // edge, and level at both ends so the normals show no crease. Overlapping bumps add up.
      r += depth * 0.5f * (1.0f + std::cos(engine::kPi * angle / width));
    }
    return d * r;
  };
}

std::vector<Vec3> BallMeshBuilder::spread(int count) {
  std::vector<Vec3> out;
  out.reserve(static_cast<std::size_t>(count));
  const float golden = engine::kPi * (3.0f - std::sqrt(5.0f));
  for (int i = 0; i < count; ++i) {
    // Equal steps in height cut a sphere into strips of equal area, which keeps the density even.
    // The half step keeps points off the poles: of 14, the first has y = 1 - 1/14, about 0.93. A
    // count of 0 gives an empty list; it must not be negative.
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    // Turning by the golden angle, about 137.5 degrees, keeps successive points from lining up in
    // columns.
    const float a = golden * static_cast<float>(i);
    out.emplace_back(r * std::cos(a), y, r * std::sin(a));
  }
  return out;
}
