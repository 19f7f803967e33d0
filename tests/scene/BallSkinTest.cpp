// The authored ball skins and the broken ball's pieces: well-formed meshes that look different.
#include "ball/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "scene/BallAuthor.h"
#include "scene/BallMeshBuilder.h"
#include "scene/BallSkinCatalog.h"
#include "scene/BallSkinMeshBuilder.h"
#include "state/GlobalDataCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

namespace {

using engine::Mesh;
using engine::Vec3;

// Builds the catalogue's skins, the pieces of a broken ball and the splash mark, and judges them
// as plain geometry: valid indices, unit normals, winding, reach and colours. The helpers below
// measure one mesh each, and the tests apply them across the catalogue. One test goes through the
// authored ball instead, to check that a skin's mesh appears when the skin is first shown and
// equals what the builder makes.
constexpr float kRadius = 0.15f;

/// Indices in range, one normal and colour per vertex, normals of unit length.
void expectWellFormed(const Mesh& m) {
  // The order matters: the sizes are settled before the elements are looked at. A failed ASSERT
  // leaves only this helper, and the calling test carries on.
  ASSERT_FALSE(m.indices.empty()) << m.name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << m.name;
  ASSERT_EQ(m.normals.size(), m.positions.size()) << m.name;
  ASSERT_EQ(m.colors.size(), m.positions.size()) << m.name;
  for (std::uint32_t i : m.indices) {
    ASSERT_LT(i, m.positions.size()) << m.name;
  }
  for (const Vec3& n : m.normals) {
    ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << m.name;
  }
}

/// Share of triangles whose winding faces away from the mesh's centre (outside, counter-clockwise).
float outwardShare(const Mesh& m) {
  std::size_t outward = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3& a = m.positions[m.indices[t]];
    const Vec3& b = m.positions[m.indices[t + 1]];
    const Vec3& c = m.positions[m.indices[t + 2]];
    // The centroid stands in for the outward direction, which works for surfaces wrapped around
    // the origin. Corners (1,0,0), (0,1,0), (0,0,1) give the cross product (1,1,1) and a dot
    // product of 1, so they count as outward; a triangle without area gives 0 and does not.
    if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f) > 0.0f) {
      ++outward;
    }
  }
  return static_cast<float>(outward) / static_cast<float>(m.triangleCount());
}

float extent(const Mesh& m) {
  float r = 0.0f;
  for (const Vec3& p : m.positions) {
    r = std::max(r, glm::length(p));
  }
  return r;
}

/// What a player tells skins apart by: how many triangles (shape), how far it reaches, and the set of
/// colours painted on it.
auto look(const Mesh& m) {
  std::set<std::tuple<int, int, int>> colours;
  for (const engine::Color& c : m.colors) {
    // Channels are cut to steps of 1/20, so reds of 0.51 and 0.54 both give 10 and count as one
    // colour, while 0.58 gives 11. Reach is cut likewise to steps of a twentieth of the radius:
    // 0.185 / 0.15 * 20 = 24.7 gives 24.
    colours.emplace(static_cast<int>(c.r * 20.0f), static_cast<int>(c.g * 20.0f), static_cast<int>(c.b * 20.0f));
  }
  return std::make_tuple(m.triangleCount(), static_cast<int>(extent(m) / kRadius * 20.0f), colours);
}

TEST(BallSkins, TwelveSkinsAreWellFormedAndFitTheBall) {
  const auto& skins = BallSkinCatalog::all();
  ASSERT_EQ(skins.size(), 12u);
  for (const BallSkin& skin : skins) {
    const Mesh m = BallSkinMeshBuilder::build(skin, kRadius);
    expectWellFormed(m);
    if (skin.shape != BallSkin::Shape::Ringed) {  // a ring's inner side faces the centre
      EXPECT_GT(outwardShare(m), 0.97f) << skin.name;
    }
    EXPECT_GT(extent(m), 0.7f * kRadius) << skin.name;
    EXPECT_LT(extent(m), 1.3f * kRadius) << skin.name;
  }
}

TEST(BallSkins, EverySkinLooksDifferentFromEveryOther) {
  const auto& skins = BallSkinCatalog::all();
  // decltype only names the tuple type that look returns; the call on the empty mesh is never run.
  std::vector<decltype(look(Mesh{}))> looks;
  for (const BallSkin& skin : skins) {
    looks.push_back(look(BallSkinMeshBuilder::build(skin, kRadius)));
  }
  for (std::size_t i = 0; i < skins.size(); ++i) {
    for (std::size_t j = i + 1; j < skins.size(); ++j) {
      EXPECT_NE(looks[i], looks[j]) << skins[i].name << " vs " << skins[j].name;
    }
  }
}

TEST(BallSkins, PatternsPaintMoreThanOneColourExceptThePlainOnes) {
  for (const BallSkin& skin : BallSkinCatalog::all()) {
    const auto colours = std::get<2>(look(BallSkinMeshBuilder::build(skin, kRadius)));
    // A ringed skin needs two colours even with a solid pattern. Since look has already cut the
    // colours to steps, two shades too close to tell apart count as one and fail the check.
    if (skin.pattern == BallSkin::Pattern::Solid && skin.shape != BallSkin::Shape::Ringed) {
      EXPECT_EQ(colours.size(), 1u) << skin.name;
    } else {
      EXPECT_GE(colours.size(), 2u) << skin.name;
    }
  }
}

TEST(BallSkins, AuthoredBallBuildsEachSkinWhenFirstShownAsTheBuilderMakesIt) {
  engine::Engine e;
  // Set before the ball is built, so that skin 0 is the one worn at start and the only one with a
  // mesh.
  GlobalDataCenter::Instance().SetParam("SelectBall", 0);
  e.addSystem(std::make_unique<engine::PhysicsWorld>());
  SceneRefs refs;
  BallAuthor::build(e, refs);
  PlayerController& body = *refs.body;
  const auto& skins = BallSkinCatalog::all();
  ASSERT_EQ(body.Balls.size(), skins.size());
  auto meshOf = [&body](std::size_t i) { return body.Balls[i]->getComponent<engine::MeshRenderer>()->mesh; };
  // Only the skin worn at start has its mesh; the others wait until they are shown.
  for (std::size_t i = 0; i < skins.size(); ++i) {
    EXPECT_EQ(meshOf(i) != nullptr, i == 0) << skins[i].name;
  }
  std::vector<engine::MeshPtr> shown;
  for (std::size_t i = 0; i < skins.size(); ++i) {
    body.SetBall(static_cast<int>(i));
    const engine::MeshPtr m = meshOf(i);
    ASSERT_TRUE(m) << skins[i].name;
    const Mesh ahead = BallSkinMeshBuilder::build(skins[i], BallAuthor::kBallRadius);
    EXPECT_EQ(m->name, ahead.name);
    // Compared exactly, without a tolerance: the same skin and radius must give the same floats
    // each time it is built.
    EXPECT_EQ(m->positions, ahead.positions) << skins[i].name;
    EXPECT_EQ(m->normals, ahead.normals) << skins[i].name;
    EXPECT_EQ(m->colors, ahead.colors) << skins[i].name;
    EXPECT_EQ(m->indices, ahead.indices) << skins[i].name;
    // Kept so that the last check can ask for the same mesh, not merely an equal one built again.
    shown.push_back(m);
  }
  // Shown again, a skin keeps the mesh it was given.
  body.SetBall(3);
  EXPECT_EQ(meshOf(3), shown[3]);
}

TEST(BallSkins, SurfacesShareVerticesOnlyWithinOneColourSoEachTriangleStaysOneColour) {
  for (const BallSkin& skin : BallSkinCatalog::all()) {
    const Mesh m = BallSkinMeshBuilder::build(skin, kRadius);
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const engine::Color& c = m.colors[m.indices[t]];
      ASSERT_EQ(m.colors[m.indices[t + 1]], c) << skin.name << " triangle " << t / 3;
      ASSERT_EQ(m.colors[m.indices[t + 2]], c) << skin.name << " triangle " << t / 3;
    }
    std::set<std::tuple<float, float, float, float, float, float, float, float, float>> seen;
    for (std::size_t i = 0; i < m.vertexCount(); ++i) {
      const Vec3& p = m.positions[i];
      const Vec3& n = m.normals[i];
      const engine::Color& c = m.colors[i];
      seen.emplace(p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b);
    }
    if (skin.shape != BallSkin::Shape::Gem && skin.shape != BallSkin::Shape::Ringed) {
      // The set drops repeats of position, normal and colour together, so equal sizes mean that no
      // vertex is stored twice. A corner where two colours or two normals meet is still stored
      // once for each. Gem and ringed skins are exempt from this count, though not from the colour
      // check above.
      EXPECT_EQ(seen.size(), m.vertexCount()) << skin.name << ": a vertex is stored twice";
    }
  }
  // One colour all over: the lattice's points, one seam column twice, the poles once per cell.
  const BallSkin& cherry = BallSkinCatalog::all().front();
  ASSERT_EQ(cherry.pattern, BallSkin::Pattern::Solid);
  const Mesh solid = BallSkinMeshBuilder::build(cherry, kRadius);
  // Unshared triangles would take three vertices each. In a shared lattice each cell adds about
  // one vertex and two triangles, so the vertices must be the fewer.
  EXPECT_LT(solid.vertexCount(), solid.triangleCount()) << "a plain sphere shares its vertices";
}

TEST(BallSkins, RingFacesOutwardFromItsTube) {
  const Mesh m = BallMeshBuilder::torus("Ring", 1.0f, 0.1f, 0.0f, engine::Color::white());
  expectWellFormed(m);
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3& a = m.positions[m.indices[t]];
    const Vec3& b = m.positions[m.indices[t + 1]];
    const Vec3& c = m.positions[m.indices[t + 2]];
    const Vec3 mid = (a + b + c) / 3.0f;
    // The nearest point on the tube's centre line, found by normalizing because the ring's radius
    // is 1. A face at (0.9, 0, 0) has its tube point at (1, 0, 0), so outward there means towards
    // the axis, which a test against the origin would get wrong.
    const Vec3 tube = glm::normalize(Vec3{mid.x, 0.0f, mid.z});
    const Vec3 cross = glm::cross(b - a, c - a);
    // A triangle without area has no direction to test.
    if (glm::length(cross) > 1e-9f) {
      EXPECT_GT(glm::dot(cross, mid - tube), 0.0f);
    }
  }
}

TEST(BrokenBallPieces, PiecesAreClosedShellsAroundTheirOwnCentres) {
  const auto pieces = BallMeshBuilder::pieces(4, 2, kRadius, engine::Color::white());
  ASSERT_EQ(pieces.size(), 8u);
  std::set<std::tuple<int, int, int>> centres;
  for (const auto& p : pieces) {
    expectWellFormed(p.mesh);
    EXPECT_LT(glm::length(p.centre), kRadius);
    // Every vertex, placed back in the ball, lies within the ball.
    for (const Vec3& v : p.mesh.positions) {
      // Vertices are stored relative to the piece's centre, so it is added back first. The factor
      // leaves room for rounding only: 0.15 becomes 0.15015.
      EXPECT_LE(glm::length(v + p.centre), kRadius * 1.001f);
    }
    centres.emplace(static_cast<int>(p.centre.x * 1000.0f), static_cast<int>(p.centre.y * 1000.0f),
                    static_cast<int>(p.centre.z * 1000.0f));
  }
  EXPECT_EQ(centres.size(), pieces.size());
}

TEST(SplashMark, LiesFlatFacingUpWithinItsRadius) {
  const Mesh m = BallMeshBuilder::splash("Splash", 0.5f, 7u);
  expectWellFormed(m);
  for (const Vec3& p : m.positions) {
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_LE(glm::length(p), 0.5f * 1.2f);
  }
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3& a = m.positions[m.indices[t]];
    const Vec3& b = m.positions[m.indices[t + 1]];
    const Vec3& c = m.positions[m.indices[t + 2]];
    // As the mark is flat, the cross product has only a y part, and requiring it above zero also
    // rules out triangles without area.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);  // counter-clockwise seen from above
  }
}

}  // namespace
