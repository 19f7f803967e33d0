// What the render system would draw, without a window: culling to the view, detail levels,
// details left out, flattened meshes, and the drawing order of backdrops, solid and see-through surfaces.
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

using namespace engine;

// Places cubes in front of a fixed camera, has RenderSystem build the draw list, and checks the
// list instead of an image. Each test adds objects with cube() and then calls draw(), which reads
// the scene as it stands, so changes to objects, camera or quality must come before it. The
// engine, render system, box mesh and solid material are made afresh for each test. The
// covered-area tests check the result against independent geometry, either ray by ray with
// sightMeetsCore or against the projected outline.
class RenderList : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& cam = e.scene().create("Camera");
    cam.setPosition({0.0f, 0.0f, 10.0f});
    cam.addComponent<Camera>();
  }
  // Leaving the material out gives the shared opaque one. The renderer is returned so that a test
  // can adjust it, or reach its object, before drawing.
  MeshRenderer& cube(const char* name, const Vec3& at, MaterialPtr mat = nullptr) {
    SceneObject& o = e.scene().create(name);
    o.setPosition(at);
    return o.addComponent<MeshRenderer>(box, mat ? mat : solid);
  }
  // The portrait size of 540 by 960 is fixed here, and the pixel sums in the hull test depend on
  // it.
  DrawList draw() { return render.build(e.scene(), e.graphics(), 540, 960); }

  Engine e;
  RenderSystem render;
  MeshPtr box = share(MeshFactory::box("box", Vec3{1.0f}));
  MaterialPtr solid = makeMaterial("solid");
};

// Three active cubes fall outside the view: one behind the camera, one 40 below it, one 110 away.
// The inactive cube is not considered at all, so it does not add to the culled count. The 12
// triangles are the two on each of the front cube's six sides.
TEST_F(RenderList, DrawsOnlyWhatTheCameraSees) {
  cube("front", {0.0f, 0.0f, 0.0f});
  cube("behind", {0.0f, 0.0f, 20.0f});
  cube("far below", {0.0f, -40.0f, 0.0f});
  cube("beyond the far plane", {0.0f, 0.0f, -100.0f});
  cube("hidden", {0.0f, 1.0f, 0.0f}).object().setActive(false);
  const DrawList list = draw();
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(render.stats().culled, 3u);
  EXPECT_EQ(list.triangleCount(), 12u);
}

TEST_F(RenderList, PicksCoarserMeshesFurtherAwayAndSoonerAtLowQuality) {
  auto& r = cube("ring", {0.0f, 0.0f, 0.0f});
  auto coarse = share(MeshFactory::box("coarse", Vec3{1.0f}));
  // The camera is about 10 away, short of 15, so the full mesh is drawn first. The lowest level
  // has to bring that past the limit, which takes a bias above 1.5.
  r.lods = {{15.0f, coarse}};
  EXPECT_EQ(draw().items[0].mesh->name, "box");
  e.graphics().setQualityLevel(0);  // a lod bias above 1
  EXPECT_EQ(draw().items[0].mesh->name, "coarse");
}

TEST_F(RenderList, DetailsAreLeftOutWhereTheQualityLevelHasNone) {
  cube("solid", {0.0f, 0.0f, 0.0f});
  cube("shadow copy", {1.0f, 0.0f, 0.0f}).isDetail = true;
  const auto& levels = e.graphics().qualityLevels();
  ASSERT_FALSE(levels.front().details) << "the lowest level has none";
  for (int level = 0; level < e.graphics().qualityLevelCount(); ++level) {
    SCOPED_TRACE(levels[static_cast<std::size_t>(level)].name);
    e.graphics().setQualityLevel(level);
    // The expected count comes from the level's own setting, so the test holds when levels are
    // retuned. The check on the lowest level makes sure the case without details is met.
    EXPECT_EQ(draw().items.size(), levels[static_cast<std::size_t>(level)].details ? 2u : 1u);
  }
}

TEST_F(RenderList, AFlattenedMeshDrawsOnlyTheFacesTowardsTheCamera) {
  SceneObject& cam = *e.scene().find("Camera");
  cam.setPosition({0.0f, 10.0f, 0.0f});
  // Turns the camera from looking along -z to looking straight down at the cube.
  cam.setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  auto& r = cube("shadow", {0.0f, 0.0f, 0.0f});
  r.object().setLocalScale({1.0f, 0.001f, 1.0f});
  const DrawList list = draw();
  ASSERT_EQ(list.items.size(), 1u);
  ASSERT_EQ(list.items[0].mesh->triangleCount(), 2u) << "the top face of the box only";
  const Mesh& m = *list.items[0].mesh;
  for (std::uint32_t i : m.indices) {
    // Positions are in the mesh's own units, so the top stays at 0.5 even though the object is
    // flattened to a thousandth.
    EXPECT_FLOAT_EQ(m.positions[i].y, 0.5f);
  }
  EXPECT_EQ(box->triangleCount(), 12u) << "the shared mesh stays whole";
}

// The cubes are created in an order that does not match the expected one, with the backdrop last,
// so the list is right only if it is sorted. The near ones are about 6 from the camera and the far
// ones about 14.
TEST_F(RenderList, OrdersBackdropThenSolidThenSeeThroughSurfaces) {
  auto glass = makeMaterial("glass", Shader::Unlit, BlendMode::Alpha);
  cube("glass near", {0.0f, 0.0f, 4.0f}, glass);
  cube("glass far", {0.0f, 0.0f, -4.0f}, glass);
  cube("solid far", {1.0f, 0.0f, -4.0f});
  cube("solid near", {1.0f, 0.0f, 4.0f});
  auto& bg = e.scene().create("Backdrop").addComponent<SpriteRenderer>();
  bg.fullScreen = true;
  bg.setSharedMaterial(makeMaterial("Backdrop", Shader::Gradient));

  const DrawList list = draw();
  ASSERT_EQ(list.items.size(), 5u);
  EXPECT_TRUE(list.items[0].fullScreen) << "the backdrop first, behind everything";
  EXPECT_EQ(list.items[1].material->name(), "solid");
  EXPECT_LT(list.items[1].distance, list.items[2].distance) << "solid: front to back";
  EXPECT_EQ(list.items[3].material->name(), "glass");
  EXPECT_GT(list.items[3].distance, list.items[4].distance) << "see-through: back to front";
}

/// Whether the line of sight through clip point (x, y) meets the solid cylinder `core` (placed by
/// `model`) between the near and far planes.
bool sightMeetsCore(const Mat4& viewProj, const Mat4& model, const MeshRenderer::SolidCore& core, float x, float y) {
  // Undoing the projection for one screen point at depths -1 and 1 gives the ends of its line of
  // sight on the near and far planes. Both need the division by w before they are positions.
  const Mat4 inv = glm::inverse(viewProj);
  const Vec4 a = inv * Vec4{x, y, -1.0f, 1.0f};
  const Vec4 b = inv * Vec4{x, y, 1.0f, 1.0f};
  // In the cylinder's own units, from the near plane (s = 0) to the far plane (s = 1).
  const Mat4 toLocal = glm::inverse(model);
  const Vec3 p = Vec3{toLocal * (a / a.w)};
  const Vec3 d = Vec3{toLocal * (b / b.w)} - p;
  // lo and hi bound the part of the line still inside the solid. Each test below narrows it, and
  // the line hits if something remains.
  float lo = 0.0f;
  float hi = 1.0f;
  // Between the ends.
  if (std::abs(d.y) < 1e-9f) {
    // A line level with the ends never crosses them, so it is either between them all the way or
    // misses. Dividing by d.y would fail here.
    if (p.y < core.bottom || p.y > core.top) {
      return false;
    }
  } else {
    const float s0 = (core.bottom - p.y) / d.y;
    const float s1 = (core.top - p.y) / d.y;
    // Which end is crossed first depends on whether the line goes up or down, hence the min and
    // max.
    lo = std::max(lo, std::min(s0, s1));
    hi = std::min(hi, std::max(s0, s1));
  }
  // Within the radius: |p.xz + s d.xz| <= r.
  const float qa = d.x * d.x + d.z * d.z;
  // Squaring the radius condition gives a quadratic in s. From p = (0, 0, 5) with d = (0, 0, -10)
  // and radius 1, qa = 100, qb = -100 and qc = 24, so the roots are 0.4 and 0.6, at z = 1 and z =
  // -1.
  const float qb = 2.0f * (p.x * d.x + p.z * d.z);
  const float qc = p.x * p.x + p.z * p.z - core.radius * core.radius;
  // The line runs along the axis, so its distance from it never changes and qc alone tells whether
  // it is inside.
  if (qa < 1e-12f) {
    return qc <= 0.0f && lo <= hi;
  }
  const float disc = qb * qb - 4.0f * qa * qc;
  // No real root means that the line passes the cylinder by, even if the cylinder had no ends.
  if (disc < 0.0f) {
    return false;
  }
  lo = std::max(lo, (-qb - std::sqrt(disc)) / (2.0f * qa));
  hi = std::min(hi, (-qb + std::sqrt(disc)) / (2.0f * qa));
  return lo <= hi;
}

TEST(CoveredRect, EveryLineOfSightThroughItMeetsTheSolidCoreAndNoneIsGivenWhereThatCannotBeKnown) {
  const MeshRenderer::SolidCore post{0.35f, -1.0f, 1.0f};
  const Mat4 projection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 60.0f);
  // Stretching by 8 puts the ends at y = -8 and y = 8.
  const Mat4 standing = glm::scale(Mat4{1.0f}, Vec3{1.0f, 8.0f, 1.0f});  // a tall post, as the column's
  const Mat4 leaning = glm::rotate(Mat4{1.0f}, glm::radians(12.0f), Vec3{0.0f, 0.0f, 1.0f});
  const Mat4 thin = glm::scale(Mat4{1.0f}, Vec3{0.5f, 1.0f, 1.0f});  // the narrower way counts
  struct Case {
    const char* name;
    Vec3 eye;
    Vec3 target;
    Mat4 model;
    bool some;       ///< Whether a rectangle is expected.
    float minShare;  ///< Of the post's width across the rectangle's middle on screen, at least.
  };
  const Case cases[] = {
      {"from above, looking down its length", {0.0f, 3.0f, 6.0f}, {0.0f, -1.0f, 0.0f}, standing, true, 0.55f},
      {"level with a short post, both ends in view", {0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 0.0f}, Mat4{1.0f}, true, 0.8f},
      {"turned away, the post off the middle", {2.0f, 1.0f, 5.0f}, {1.0f, 0.0f, 0.0f}, standing, true, 0.55f},
      {"leaning, slanted on screen", {0.0f, 1.0f, 6.0f}, {0.0f, 0.0f, 0.0f}, leaning, true, 0.4f},
      {"squeezed across", {0.0f, 1.0f, 6.0f}, {0.0f, 0.0f, 0.0f}, thin, true, 0.8f},
      {"seen along its axis", {0.0f, 12.0f, 0.0f}, {0.0f, 0.0f, 0.001f}, Mat4{1.0f}, false, 0.0f},
      {"behind the camera", {0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 12.0f}, Mat4{1.0f}, false, 0.0f},
      {"closer than the near plane", {0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.0f}, Mat4{1.0f}, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mat4 view = glm::lookAt(c.eye, c.target, Vec3{0.0f, 1.0f, 0.0f});
    // The result holds the low corner in x and y and the high corner in z and w, in clip units. A
    // rectangle without area means that none is given.
    const Vec4 r = RenderSystem::coveredRect(view, projection, c.eye, c.model, post, 540, 960);
    const bool some = r.x < r.z && r.y < r.w;
    ASSERT_EQ(some, c.some) << r.x << " " << r.y << " " << r.z << " " << r.w;
    if (!some) {
      continue;
    }
    EXPECT_GE(r.x, -1.0f);
    EXPECT_GE(r.y, -1.0f);
    EXPECT_LE(r.z, 1.0f);
    EXPECT_LE(r.w, 1.0f);
    // On whole four-pixel blocks.
    for (const float px : {(r.x + 1.0f) * 270.0f, (r.z + 1.0f) * 270.0f, (r.y + 1.0f) * 480.0f, (r.w + 1.0f) * 480.0f}) {
      // Half the screen is 270 by 480 pixels, so x = -0.2 in clip units is pixel 216, the edge of
      // block 54. The tolerance is for float rounding.
      EXPECT_NEAR(px / 4.0f, std::round(px / 4.0f), 1e-3f);
    }
    // Corners and a grid over it, each a pixel's centre inside the rectangle.
    int missed = 0;
    // The 121 samples are drawn in from the border by a thousandth of the size, so rounding at the
    // very edge does not count as a miss.
    for (int i = 0; i <= 10; ++i) {
      for (int j = 0; j <= 10; ++j) {
        const float x = r.x + (r.z - r.x) * (0.001f + 0.998f * static_cast<float>(i) / 10.0f);
        const float y = r.y + (r.w - r.y) * (0.001f + 0.998f * static_cast<float>(j) / 10.0f);
        missed += sightMeetsCore(projection * view, c.model, post, x, y) ? 0 : 1;
      }
    }
    EXPECT_EQ(missed, 0);
    // And it is most of what the post shows across its middle, not a sliver.
    const float mid = (r.y + r.w) * 0.5f;
    float widest = 0.0f;
    // Measures the post's true width along the middle row by adding up the steps that hit it. A
    // step of 0.002 is about half a pixel.
    for (float x = -1.0f; x <= 1.0f; x += 0.002f) {
      widest += sightMeetsCore(projection * view, c.model, post, x, mid) ? 0.002f : 0.0f;
    }
    EXPECT_GT(r.z - r.x, c.minShare * widest) << widest;
  }
}

TEST_F(RenderList, AnOpaqueSolidCoreMarksWhatItCoversAndASeeThroughOneDoesNot) {
  auto post = [&](MaterialPtr mat) {
    MeshRenderer& r = cube("post", {0.0f, 0.0f, 0.0f}, std::move(mat));
    r.solidCore = {0.5f, -0.5f, 0.5f};
    return &r;
  };
  MeshRenderer* solidPost = post(nullptr);
  const DrawList opaque = draw();
  EXPECT_TRUE(opaque.hasCovered());
  // The opaque post is hidden first, or it would still mark the area when the glass one is drawn.
  solidPost->object().setActive(false);
  post(makeMaterial("glass", Shader::Lit, BlendMode::Alpha));
  EXPECT_FALSE(draw().hasCovered());
}

TEST_F(RenderList, AnOpaqueSolidHullMarksOnlyCellsInsideItsOutline) {
  std::vector<Vec3> corners;
  // The hull's eight corners lie just inside the cube, whose faces are at 0.5, because a solid
  // must not reach past what is drawn.
  for (const float x : {-0.49f, 0.49f}) {
    for (const float y : {-0.49f, 0.49f}) {
      for (const float z : {-0.49f, 0.49f}) {
        corners.emplace_back(x, y, z);
      }
    }
  }
  struct Case {
    const char* name;
    Vec3 at;
    bool seeThrough;
    bool covers;
    float solid = 1.0f;  ///< The solid's size, of the cube's.
  };
  // The camera looks down -z from z = 10, its near plane 0.3 away.
  const Case cases[] = {
      {"ahead", {0.0f, 0.0f, 0.0f}, false, true},
      {"off to one side, cut by the view's edge", {3.2f, 1.0f, 0.0f}, false, true},
      {"see-through", {0.0f, 0.0f, 0.0f}, true, false},
      {"its near face within the near plane", {0.0f, 0.0f, 9.3f}, false, false},
      {"a solid beyond the near plane in a mesh that comes closer", {0.0f, 0.0f, 9.25f}, false, false, 0.4f},
  };
  const MaterialPtr glass = makeMaterial("glass", Shader::Lit, BlendMode::Alpha);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer& r = cube(c.name, c.at, c.seeThrough ? glass : nullptr);
    r.solidHull.clear();
    for (const Vec3& corner : corners) {
      // In the last case the solid's near face is at 9.25 + 0.196, about 0.55 from the camera and
      // clear of the near plane. The cube's own face at 9.75 is only 0.25 away, so it is cut open
      // there and must not count as covering.
      r.solidHull.push_back(corner * c.solid);
    }
    const DrawList list = draw();
    ASSERT_EQ(list.hasCovered(), c.covers);
    if (c.covers) {
      // Face on, the solid's outline is its near face's square.
      const Mat4 toClip = list.projection * list.view;
      // The bounds start inside out, so the first corner sets both of them.
      Vec2 lo{1e9f};
      Vec2 hi{-1e9f};
      for (const Vec3& corner : r.solidHull) {
        // Adding the place is enough to get world positions, as the cubes are neither turned nor
        // scaled.
        const Vec4 p = toClip * Vec4{corner + c.at, 1.0f};
        const Vec2 px{(p.x / p.w + 1.0f) * 0.5f * 540.0f, (p.y / p.w + 1.0f) * 0.5f * 960.0f};
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
      }
      const DrawList::Cover& cover = list.covered;
      float marked = 0.0f;
      int outside = 0;
      for (int row = 0; row < cover.rows; ++row) {
        for (int col = 0; col < cover.columns; ++col) {
          if (cover.at(row, col)) {
            const Vec2 a{static_cast<float>(col * DrawList::Cover::kCellWidth),
                         static_cast<float>(row * DrawList::Cover::kRowHeight)};
            const Vec2 b = a + Vec2{DrawList::Cover::kCellWidth, DrawList::Cover::kRowHeight};
            // A cell counts as outside if even one of its edges passes the outline, since a partly
            // covered cell would hide things still in view.
            outside += a.x >= lo.x && a.y >= lo.y && b.x <= hi.x && b.y <= hi.y ? 0 : 1;
            marked += static_cast<float>(DrawList::Cover::kCellWidth * DrawList::Cover::kRowHeight);
          }
        }
      }
      EXPECT_EQ(outside, 0) << "cells marked beyond the outline";
      // The outline is trimmed to the screen first, because the cube at the side reaches beyond it
      // and no cell could be marked there.
      const float shown = (std::min(hi.x, 540.0f) - std::max(lo.x, 0.0f)) * (std::min(hi.y, 960.0f) - std::max(lo.y, 0.0f));
      EXPECT_GT(marked, 0.6f * shown) << "most of what it shows";
    }
    // Hidden again so that the next case has the view to itself.
    r.object().setActive(false);
  }
}

}  // namespace
