// What the render system would draw, without a window: culling to the view, detail levels,
// details left out, flattened meshes, and the drawing order of backdrops, solid and see-through surfaces.
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class RenderList : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& cam = e.scene().create("Camera");
    cam.setPosition({0.0f, 0.0f, 10.0f});
    cam.addComponent<Camera>();
  }
  MeshRenderer& cube(const char* name, const Vec3& at, MaterialPtr mat = nullptr) {
    SceneObject& o = e.scene().create(name);
    o.setPosition(at);
    return o.addComponent<MeshRenderer>(box, mat ? mat : solid);
  }
  DrawList draw() { return render.build(e.scene(), e.graphics(), 540, 960); }

  Engine e;
  RenderSystem render;
  MeshPtr box = share(MeshFactory::box("box", Vec3{1.0f}));
  MaterialPtr solid = makeMaterial("solid");
};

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
    EXPECT_EQ(draw().items.size(), levels[static_cast<std::size_t>(level)].details ? 2u : 1u);
  }
}

TEST_F(RenderList, AFlattenedMeshDrawsOnlyTheFacesTowardsTheCamera) {
  SceneObject& cam = *e.scene().find("Camera");
  cam.setPosition({0.0f, 10.0f, 0.0f});
  cam.setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  auto& r = cube("shadow", {0.0f, 0.0f, 0.0f});
  r.object().setLocalScale({1.0f, 0.001f, 1.0f});
  const DrawList list = draw();
  ASSERT_EQ(list.items.size(), 1u);
  ASSERT_EQ(list.items[0].mesh->triangleCount(), 2u) << "the top face of the box only";
  const Mesh& m = *list.items[0].mesh;
  for (std::uint32_t i : m.indices) {
    EXPECT_FLOAT_EQ(m.positions[i].y, 0.5f);
  }
  EXPECT_EQ(box->triangleCount(), 12u) << "the shared mesh stays whole";
}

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

}  // namespace
