// The shadow casters' grid on its own: a caster counts as changing nothing in the map only where
// another caster's back (where the light's lines leave it, the faces the map keeps) certainly lies
// nearer than all of it.
#include "engine/render/ShadowCasterGrid.h"

#include "engine/render/MeshFactory.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

/// The game's key light: from the upper front left, down at 55 degrees; its square 2.6 either
/// side of the origin, its depth range 8 times that.
Mat4 lightViewProjection() {
  const Vec3 dir = glm::normalize(Vec3{-0.29f, -0.82f, -0.5f});
  const float e = 2.6f;
  return glm::ortho(-e, e, -e, e, 0.0f, 8.0f * e) * glm::lookAt(-dir * (4.0f * e), Vec3{0.0f}, Vec3{0.0f, 1.0f, 0.0f});
}

std::vector<Vec3> boxCorners(const Vec3& lo, const Vec3& hi) {
  std::vector<Vec3> c;
  for (int k = 0; k < 8; ++k) {
    c.emplace_back((k & 1) != 0 ? hi.x : lo.x, (k & 2) != 0 ? hi.y : lo.y, (k & 4) != 0 ? hi.z : lo.z);
  }
  return c;
}

/// The box lo..hi as the light sees it: its corners, as a solid.
std::vector<glm::dvec3> solidOf(const Mat4& light, const Vec3& lo, const Vec3& hi) {
  std::vector<glm::dvec3> c;
  ShadowCasterGrid::toClip(light, boxCorners(lo, hi), c);
  return c;
}

/// The prism around `positions` as the light sees it.
std::vector<glm::dvec3> prismOf(const Mat4& light, const std::vector<Vec3>& positions) {
  std::vector<glm::dvec3> c;
  ShadowCasterGrid::toClip(light, ShadowCasterGrid::prismAround(positions), c);
  return c;
}

TEST(ShadowCasterGrid, ACasterCountsAsHiddenOnlyBeyondWhereTheLightLeavesAnother) {
  const Mat4 light = lightViewProjection();
  // A slab, like a ring's part: its box is its mesh's; its solid all of it, or its left half.
  const Vec3 slabLo{-0.6f, -0.07f, -0.4f};
  const Vec3 slabHi{0.6f, 0.07f, 0.4f};
  const Vec3 dir = glm::normalize(Vec3{-0.29f, -0.82f, -0.5f});
  // A small box centred `t` along the light from the slab's centre, `half` its half size.
  const auto along = [&](float t, const Vec3& half) {
    return std::pair{dir * t - half, dir * t + half};
  };
  enum class Slab { Whole, LeftHalfSolid, ReachingPastTheDepthRange };
  struct Case {
    const char* name;
    Slab slab;
    std::pair<Vec3, Vec3> box;
    bool hidden;
  };
  const Vec3 small{0.1f, 0.05f, 0.1f};
  const Case cases[] = {
      {"beyond the slab along the light", Slab::Whole, along(0.5f, small), true},
      {"far beyond it", Slab::Whole, along(3.0f, small), true},
      // Nearer than the slab's back though farther than its front: the map keeps the slab's
      // back, so this box's own back would be nearer there.
      {"inside the slab's thickness", Slab::Whole, along(0.03f, {0.1f, 0.02f, 0.1f}), false},
      {"its top on the slab's bottom", Slab::Whole, {{-0.1f, -0.27f, -0.1f}, {0.1f, -0.07f, 0.1f}}, false},
      {"reaching out past the slab's side", Slab::Whole, {dir * 0.5f + Vec3{-0.1f, -0.05f, -0.1f}, dir * 0.5f + Vec3{1.6f, 0.05f, 0.1f}}, false},
      {"nearer the light than the slab", Slab::Whole, along(-0.5f, small), false},
      {"outside the light's square", Slab::Whole, {{10.0f, 0.0f, 0.0f}, {10.2f, 0.2f, 0.2f}}, true},
      {"beyond the half the solid fills", Slab::LeftHalfSolid,
       {dir * 0.5f + Vec3{-0.4f, -0.05f, -0.1f}, dir * 0.5f + Vec3{-0.2f, 0.05f, 0.1f}}, true},
      {"beyond the half it does not", Slab::LeftHalfSolid,
       {dir * 0.5f + Vec3{0.2f, -0.05f, -0.1f}, dir * 0.5f + Vec3{0.4f, 0.05f, 0.1f}}, false},
      {"beyond a slab in a block whose far side lies past the depth range", Slab::ReachingPastTheDepthRange,
       along(0.5f, small), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShadowCasterGrid grid;
    grid.reset();
    // The block: where the lines through the slab leave it, the map could not keep them.
    const Vec3 boxLo = c.slab == Slab::ReachingPastTheDepthRange ? Vec3{-30.0f} : slabLo;
    const Vec3 boxHi = c.slab == Slab::ReachingPastTheDepthRange ? Vec3{30.0f, slabHi.y, 30.0f} : slabHi;
    const Vec3 solidHi = c.slab == Slab::LeftHalfSolid ? Vec3{0.0f, slabHi.y, slabHi.z} : slabHi;
    grid.addCaster(solidOf(light, slabLo, solidHi), prismOf(light, boxCorners(boxLo, boxHi)));
    EXPECT_EQ(grid.any(), c.slab != Slab::ReachingPastTheDepthRange);
    EXPECT_EQ(grid.hides(prismOf(light, boxCorners(c.box.first, c.box.second))), c.hidden);
  }
}

TEST(ShadowCasterGrid, NoCasterHidesItselfAndNothingIsHiddenBeforeAnyCaster) {
  const Mat4 light = lightViewProjection();
  ShadowCasterGrid grid;
  grid.reset();
  const Vec3 lo{-0.6f, -0.07f, -0.4f};
  const Vec3 hi{0.6f, 0.07f, 0.4f};
  EXPECT_FALSE(grid.hides(prismOf(light, boxCorners(lo, hi))));
  grid.addCaster(solidOf(light, lo, hi), prismOf(light, boxCorners(lo, hi)));
  ASSERT_TRUE(grid.any());
  EXPECT_FALSE(grid.hides(prismOf(light, boxCorners(lo, hi))));
  // Nor a thinner copy of it inside it.
  EXPECT_FALSE(grid.hides(prismOf(light, boxCorners(lo * 0.5f, hi * 0.5f))));
}

TEST(ShadowCasterGrid, ARoundPostHidesOnlyWhatLiesBeyondItsFarSide) {
  // A post as the column's pole: sixteen sides, its first corner repeated a rounding apart where
  // its sides close, which must not place a face's plane anywhere but on the post.
  const Mat4 light = lightViewProjection();
  const Mesh post = MeshFactory::cylinder("post", 0.38f, 2.0f, 16);
  std::vector<Vec3> core;
  for (int k = 0; k < 8; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / 8.0f;
    for (const float y : {-0.9f, 0.9f}) {
      core.emplace_back(0.36f * std::cos(a), y, 0.36f * std::sin(a));
    }
  }
  std::vector<glm::dvec3> solid;
  ShadowCasterGrid::toClip(light, core, solid);
  ShadowCasterGrid grid;
  grid.reset();
  grid.addCaster(solid, prismOf(light, post.positions));
  ASSERT_TRUE(grid.any());
  const Vec3 dir = glm::normalize(Vec3{-0.29f, -0.82f, -0.5f});
  const Vec3 half{0.05f, 0.05f, 0.05f};
  struct Case {
    const char* name;
    float along;  ///< From the post's axis along the light.
    bool hidden;
  };
  // The light meets the post's axis 0.38 / sin(35 degrees), about 0.66, before its far side.
  const Case cases[] = {{"beyond its far side", 1.2f, true}, {"at its axis", 0.0f, false},
                        {"just short of its far side", 0.45f, false}, {"before it", -1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 at = dir * c.along;
    EXPECT_EQ(grid.hides(prismOf(light, boxCorners(at - half, at + half))), c.hidden);
  }
}

}  // namespace
