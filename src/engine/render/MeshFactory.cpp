// Mesh combining and primitive shapes.
#include "engine/render/MeshFactory.h"

#include <cmath>

namespace engine {

namespace {

/// Appends vertices and triangles, turning each triangle to face the way its vertices' normals
/// point, so every shape comes out counter-clockwise seen from outside.
struct Builder {
  // The mesh being filled, held by reference. Each append goes straight into it, so the caller's
  // mesh must outlive the builder.
  Mesh& m;

  // Positions, normals and texture coordinates grow together here, so the returned index names the
  // same vertex in all three arrays.
  std::uint32_t vert(const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
  }
  // The cross product of two edges gives the side the current order faces. If that opposes the
  // summed vertex normals, swapping b and c reverses it. The three vertices must already be in the
  // mesh with their normals. A triangle without area gives a zero product and keeps its order.
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3& pa = m.positions[a];
    const Vec3 face = glm::cross(m.positions[b] - pa, m.positions[c] - pa);
    const Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, n) < 0.0f) {
      std::swap(b, c);
    }
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  // The corners must follow the outline, in either direction, because the split runs along the
  // diagonal from a to c. Each half is then turned on its own.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
  /// A flat four-cornered face with one normal.
  void face(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n) {
    // The arguments may be evaluated in any order, so the four vertices have no fixed layout in
    // the mesh. The returned indices still match each corner.
    quad(vert(a, n, {0.0f, 0.0f}), vert(b, n, {1.0f, 0.0f}), vert(c, n, {1.0f, 1.0f}), vert(d, n, {0.0f, 1.0f}));
  }
};

// The minus on z makes rising angles run counter-clockwise seen from above: 0 gives +x and 90
// gives -z.
Vec3 radial(float deg) { return {std::cos(deg * kDegToRad), 0.0f, -std::sin(deg * kDegToRad)}; }

}  // namespace

Mesh MeshFactory::combine(const std::vector<MeshInstance>& parts, std::string name) {
  Mesh out;
  out.name = std::move(name);
  // An attribute that any part has is written for every vertex of the result, with defaults where
  // a part lacks it. This keeps the arrays the same length as the positions.
  bool normals = false;
  bool uvs = false;
  bool colors = false;
  for (const MeshInstance& p : parts) {
    if (p.mesh) {
      normals = normals || !p.mesh->normals.empty();
      uvs = uvs || !p.mesh->uvs.empty();
      colors = colors || !p.mesh->colors.empty();
    }
  }
  for (const MeshInstance& p : parts) {
    if (!p.mesh) {
      continue;
    }
    const Mesh& m = *p.mesh;
    // Taken before this part's vertices are appended, so it is the offset that moves the part's
    // own indices to their place in the combined mesh.
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    // Keeps normals perpendicular under uneven scale. Scaling x by 2 turns a normal along (1, 1,
    // 0) towards (0.5, 1, 0), where the plain matrix would lean it the wrong way to (2, 1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform)));
    // A negative determinant, such as -1 for scale (-1, 1, 1), means the placement turns triangles
    // inside out, so two indices are exchanged below.
    const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0.0f;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
      out.positions.push_back(Vec3{p.transform * Vec4{m.positions[i], 1.0f}});
      if (normals) {
        const Vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : Vec3{0.0f, 1.0f, 0.0f};
        const float len = glm::length(n);
        out.normals.push_back(len > 0.0f ? n / len : Vec3{0.0f, 1.0f, 0.0f});
      }
      if (uvs) {
        out.uvs.push_back(i < m.uvs.size() ? m.uvs[i] : Vec2{0.0f});
      }
      if (colors) {
        out.colors.push_back(i < m.colors.size() ? m.colors[i] : Color::white());
      }
    }
    // Adding 2 on the left avoids unsigned wrap-around on an empty list and drops an incomplete
    // last triangle.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      const std::uint32_t a = base + m.indices[t];
      const std::uint32_t b = base + m.indices[t + 1];
      const std::uint32_t c = base + m.indices[t + 2];
      if (mirrored) {
        out.indices.insert(out.indices.end(), {a, c, b});
      } else {
        out.indices.insert(out.indices.end(), {a, b, c});
      }
    }
  }
  return out;
}

Mesh MeshFactory::box(std::string name, const Vec3& size) {
  Mesh m;
  m.name = std::move(name);
  Builder b{m};
  const Vec3 h = size * 0.5f;
  // Corners 0 to 3 go round the -z side and 4 to 7 round the +z side in the same order, so i and i
  // + 4 differ only in z. Each face below lists its corners around its outline, as quad needs, and
  // gets its own four vertices so the edges stay sharp.
  const Vec3 c[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                     {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  b.face(c[4], c[5], c[6], c[7], {0, 0, 1});
  b.face(c[1], c[0], c[3], c[2], {0, 0, -1});
  b.face(c[5], c[1], c[2], c[6], {1, 0, 0});
  b.face(c[0], c[4], c[7], c[3], {-1, 0, 0});
  b.face(c[7], c[6], c[2], c[3], {0, 1, 0});
  b.face(c[0], c[1], c[5], c[4], {0, -1, 0});
  return m;
}

Mesh MeshFactory::sphere(std::string name, float radius, int segments) {
  Mesh m;
  m.name = std::move(name);
  Builder b{m};
  const int around = std::max(segments, 3);
  const int rings = std::max(around / 2, 2);
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float phi = v * kPi;
    // The last column repeats the first one's positions with u = 1, so the texture does not run
    // backwards across the seam. With 8 segments and 4 rings this makes 5 rows of 9 vertices.
    for (int s = 0; s <= around; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(around);
      const float theta = u * 2.0f * kPi;
      const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      b.vert(n * radius, n, {u, v});
    }
  }
  const auto row = static_cast<std::uint32_t>(around + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < around; ++s) {
      const auto a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      // At a pole the whole row falls on one point, so the triangle with an edge along that row
      // would have no area. The first and last rings therefore get one triangle per segment.
      if (r > 0) {
        b.tri(a, a + 1, a + row);
      }
      if (r < rings - 1) {
        b.tri(a + 1, a + row + 1, a + row);
      }
    }
  }
  return m;
}

Mesh MeshFactory::cylinder(std::string name, float radius, float height, int segments) {
  Mesh m;
  m.name = std::move(name);
  Builder b{m};
  const int n = std::max(segments, 3);
  const float h = height * 0.5f;
  for (int s = 0; s <= n; ++s) {
    const float u = static_cast<float>(s) / static_cast<float>(n);
    const Vec3 d = radial(u * 360.0f);
    b.vert(d * radius + Vec3{0.0f, -h, 0.0f}, d, {u, 0.0f});
    b.vert(d * radius + Vec3{0.0f, h, 0.0f}, d, {u, 1.0f});
  }
  for (int s = 0; s < n; ++s) {
    // The side vertices come first in the mesh as bottom and top pairs, so column s starts at 2 *
    // s.
    const auto a = static_cast<std::uint32_t>(s * 2);
    b.quad(a, a + 2, a + 3, a + 1);
  }
  // The caps repeat the rim positions because their normals point along y, not outwards.
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 up{0.0f, side, 0.0f};
    const std::uint32_t centre = b.vert(up * h, up, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int s = 0; s <= n; ++s) {
      const Vec3 d = radial(static_cast<float>(s) * 360.0f / static_cast<float>(n));
      b.vert(d * radius + up * h, up, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
    }
    for (int s = 0; s < n; ++s) {
      b.tri(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s + 1));
    }
  }
  return m;
}

Mesh MeshFactory::ringSector(std::string name, float inner, float outer, float height, float startDeg,
                             float sweepDeg, int segments, float bevel, float openFrom, float openTo) {
  Mesh m;
  m.name = std::move(name);
  Builder b{m};
  const int n = std::max(segments, 1);
  const float h = height * 0.5f;
  // Keeps the chamfers from crossing: radii 1 and 2 with height 0.4 limit a bevel of 0.5 to 0.2.
  // The height and outer - inner must not be negative, since std::clamp needs ordered bounds.
  bevel = std::clamp(bevel, 0.0f, std::min(h, (outer - inner) * 0.5f));

  // The cross-section (radius, height) as a closed loop of edges, each swept along the arc with
  // its own normal so edges stay crisp and faces stay smooth around the ring.
  struct Edge {
    Vec2 a, b;   // (r, y)
    Vec2 normal;  // (radial, up)
  };
  // Each edge starts where the previous one ends. The top must stay first and the inner wall last,
  // as the split and the caps rely on those places.
  std::vector<Edge> profile;
  const float s = 0.70710678f;
  profile.push_back({{inner, h}, {outer - bevel, h}, {0.0f, 1.0f}});
  if (bevel > 0.0f) {
    profile.push_back({{outer - bevel, h}, {outer, h - bevel}, {s, s}});
  }
  profile.push_back({{outer, h - bevel}, {outer, -h + bevel}, {1.0f, 0.0f}});
  if (bevel > 0.0f) {
    profile.push_back({{outer, -h + bevel}, {outer - bevel, -h}, {s, -s}});
  }
  profile.push_back({{outer - bevel, -h}, {inner, -h}, {0.0f, -1.0f}});
  profile.push_back({{inner, -h}, {inner, h}, {-1.0f, 0.0f}});

  // The swept faces: the top one in two bands around its opening or its cut, if it has one.
  std::vector<Edge> swept = profile;
  // The strict comparisons leave both bands some width. With radii 1 and 2, bevel 0.1 and an
  // opening from 1.2 to 1.6, the bands span 1 to 1.2 and 1.6 to 1.9.
  const bool split = inner < openFrom && openFrom <= openTo && openTo < outer - bevel;
  if (split) {
    swept.front().b.x = openFrom;
    swept.insert(swept.begin() + 1, Edge{{openTo, h}, {outer - bevel, h}, {0.0f, 1.0f}});
  }
  for (const Edge& e : swept) {
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int i = 0; i <= n; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(n);
      const Vec3 d = radial(startDeg + sweepDeg * u);
      const Vec3 nrm = glm::normalize(d * e.normal.x + Vec3{0.0f, e.normal.y, 0.0f});
      b.vert(d * e.a.x + Vec3{0.0f, e.a.y, 0.0f}, nrm, {u, 0.0f});
      b.vert(d * e.b.x + Vec3{0.0f, e.b.y, 0.0f}, nrm, {u, 1.0f});
    }
    for (int i = 0; i < n; ++i) {
      const std::uint32_t a = first + static_cast<std::uint32_t>(i * 2);
      b.quad(a, a + 2, a + 3, a + 1);
    }
  }

  // End caps: the cross-section as a flat convex polygon at each end of the sweep. A cut top
  // gives the polygon a corner on its top edge, which the caps share so that their edges meet the
  // bands' edge for edge (an edge passing by the corner would leave pixel cracks beside it where
  // the corner rounds away from it); they are fanned from the inner bottom corner, so that no
  // triangle is spent on the top's line.
  const bool cut = split && openFrom == openTo;
  const std::vector<Edge>& outline = cut ? swept : profile;
  for (int end = 0; end < 2; ++end) {
    const float deg = startDeg + (end == 0 ? 0.0f : sweepDeg);
    const Vec3 d = radial(deg);
    const Vec3 tangent = glm::normalize(glm::cross(Vec3{0.0f, 1.0f, 0.0f}, d));  // along rising angle
    // The start cap faces against the rising angle and the end cap along it, which points both out
    // of the solid for a positive sweep.
    const Vec3 nrm = end == 0 ? -tangent : tangent;
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (const Edge& e : outline) {
      // Starting points alone suffice, as the outline is closed. The texture coordinates here are
      // the plain radius and height, not a 0 to 1 range.
      b.vert(d * e.a.x + Vec3{0.0f, e.a.y, 0.0f}, nrm, {e.a.x, e.a.y});
    }
    const auto corners = static_cast<std::uint32_t>(outline.size());
    // The last edge starts at the inner bottom corner. A bevelled, cut outline has 7 corners, so
    // the apex is 6 and the modulo makes the first triangle 6, 0, 1.
    const std::uint32_t apex = cut ? corners - 1 : 0;
    for (std::uint32_t i = 1; i + 1 < corners; ++i) {
      b.tri(first + apex, first + (apex + i) % corners, first + (apex + i + 1) % corners);
    }
  }
  return m;
}

Mesh MeshFactory::quadXZ(std::string name) {
  Mesh m;
  m.name = std::move(name);
  Builder b{m};
  const Vec3 up{0.0f, 1.0f, 0.0f};
  // The corners run from +z to -z, so v rises towards -z.
  b.quad(b.vert({-0.5f, 0.0f, 0.5f}, up, {0.0f, 0.0f}), b.vert({0.5f, 0.0f, 0.5f}, up, {1.0f, 0.0f}),
         b.vert({0.5f, 0.0f, -0.5f}, up, {1.0f, 1.0f}), b.vert({-0.5f, 0.0f, -0.5f}, up, {0.0f, 1.0f}));
  return m;
}

Mesh MeshFactory::quadXY(std::string name) {
  Mesh m;
  m.name = std::move(name);
  Builder b{m};
  const Vec3 fwd{0.0f, 0.0f, 1.0f};
  b.quad(b.vert({-0.5f, -0.5f, 0.0f}, fwd, {0.0f, 0.0f}), b.vert({0.5f, -0.5f, 0.0f}, fwd, {1.0f, 0.0f}),
         b.vert({0.5f, 0.5f, 0.0f}, fwd, {1.0f, 1.0f}), b.vert({-0.5f, 0.5f, 0.0f}, fwd, {0.0f, 1.0f}));
  return m;
}

}  // namespace engine
