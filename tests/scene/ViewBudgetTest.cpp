// The authored view of the real scene, without a window: what the camera frames and how much it
// costs to draw. The triangle budget holds the frame rate on a software renderer (about 18,000
// triangles a frame run at 110 fps at 540 x 960 on two cores).
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "scene/SceneAuthor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t kTriangleBudget = 20000;

class View : public ::testing::Test {
 protected:
  void SetUp() override {
    refs = SceneAuthor::build(e);
    for (int i = 0; i < 60; ++i) {
      e.frame(1.0 / 60.0);
    }
  }
  engine::Engine e;
  SceneRefs refs;
};

TEST_F(View, Level1FitsTheTriangleBudgetOnEveryQualityLevel) {
  engine::RenderSystem render;
  std::size_t previous = 0;
  for (int q = 0; q < e.graphics().qualityLevelCount(); ++q) {
    SCOPED_TRACE(e.graphics().qualityLevels()[static_cast<std::size_t>(q)].name);
    e.graphics().setQualityLevel(q);
    const engine::DrawList list = render.build(e.scene(), e.graphics(), 540, 960);
    EXPECT_LE(render.stats().triangles, kTriangleBudget);
    EXPECT_GT(render.stats().culled, 0u) << "the column below the view is not drawn";
    EXPECT_GE(render.stats().triangles, previous) << "a higher level never draws less";
    previous = render.stats().triangles;
  }
}

TEST_F(View, AtTheLowestQualityTheLowerFiguresDrawTheirFarParts) {
  engine::RenderSystem render;
  e.graphics().setQualityLevel(0);
  const engine::DrawList list = render.build(e.scene(), e.graphics(), 540, 960);
  std::size_t near = 0;
  std::size_t far = 0;
  float nearestFar = 1e9f;
  float nearestNear = 1e9f;
  for (const engine::DrawItem& i : list.items) {
    const std::string& name = i.mesh ? i.mesh->name : std::string();
    if (name.ends_with(" part (far)")) {
      ++far;
      nearestFar = std::min(nearestFar, i.distance);
    } else if (name.ends_with(" part")) {
      ++near;
      nearestNear = std::min(nearestNear, i.distance);
    }
  }
  EXPECT_GT(near, 0u);
  EXPECT_GT(far, near / 2) << "most of the column below is far";
  EXPECT_LT(nearestNear, nearestFar) << "the figures by the ball keep their detail";
  e.graphics().setQualityLevel(e.graphics().qualityLevelCount() - 1);
  for (const engine::DrawItem& i : render.build(e.scene(), e.graphics(), 540, 960).items) {
    EXPECT_FALSE(i.mesh && i.mesh->name.ends_with("(far)")) << "every part in full at the highest level";
  }
}

TEST_F(View, TheCameraFramesTheBallAndTheWholeWidthOfTheRing) {
  auto* camera = refs.camera->getComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  const float aspect = 540.0f / 960.0f;
  const engine::Vec3 ball = camera->worldToViewportPoint(refs.ball->position(), aspect);
  EXPECT_GT(ball.x, 0.4f);
  EXPECT_LT(ball.x, 0.6f);
  EXPECT_GT(ball.y, 0.3f) << "room above the ball for the heads-up display";
  EXPECT_LT(ball.y, 0.6f);
  EXPECT_GT(ball.z, camera->nearClip);
  // The ring around the pole (1.6 units out from an axis 1 unit behind the ball) stays on screen.
  for (float side : {-1.6f, 1.6f}) {
    const engine::Vec3 rim = camera->worldToViewportPoint(refs.ball->position() + engine::Vec3{side, -0.15f, -1.0f}, aspect);
    EXPECT_GT(rim.x, 0.0f);
    EXPECT_LT(rim.x, 1.0f);
  }
}

}  // namespace
