// Impact marks: one per figure in a row, any number on the finish, the scale rule, the fade.
#include "ball/BasicBulletHoles.h"
#include "ball/DecalControl.h"

#include "engine/physics/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

class ImpactMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    e.addSystem(std::make_unique<engine::PhysicsWorld>());
    e.log().addSink([this](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Error) {
        errors.emplace_back(text);
      }
    });
    // The mark template: DecalControl on the root, the mark's renderer on "PROC_PLANE".
    decal = &e.scene().create("Mark", &e.scene().templates());
    decal->setLocalScale(engine::Vec3{0.5f});
    decal->addComponent<DecalControl>();
    auto& plane = e.scene().create("PROC_PLANE", decal);
    plane.addComponent<engine::MeshRenderer>(nullptr, engine::makeMaterial("Mark", engine::Shader::Unlit));
    ball = &e.scene().create("Ball");
    holes = &e.scene().create("BulletHoles", ball).addComponent<BasicBulletHoles>();
    holes->DecalPrefab = decal;
  }

  /// A figure of two parts standing at `y`, both at the figure's origin as the ring's parts are.
  engine::SceneObject& figure(float y, int layer = BasicBulletHoles::kPartLayer, const char* tag = "Untagged") {
    auto& fig = e.scene().create("Figure");
    fig.setPosition(engine::Vec3{0.0f, y, 0.0f});
    for (int i = 0; i < 2; ++i) {
      auto& part = e.scene().create("Part" + std::to_string(i), &fig);
      part.setLayer(layer);
      part.setTag(tag);
      // One part under the ball, the other beside it.
      part.addComponent<engine::BoxCollider>(engine::Vec3{0.4f, 0.1f, 0.4f},
                                             engine::Vec3{i == 0 ? 0.0f : 1.0f, 0.0f, 0.0f});
    }
    return fig;
  }

  std::vector<engine::SceneObject*> marksOn(const engine::SceneObject& fig) const {
    std::vector<engine::SceneObject*> marks;
    for (std::size_t p = 0; p < fig.childCount(); ++p) {
      for (std::size_t m = 0; m < fig.child(p)->childCount(); ++m) {
        marks.push_back(fig.child(p)->child(m));
      }
    }
    return marks;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      e.frame(kFrame);
    }
  }

  std::vector<std::string> errors;  // outlives e
  engine::Engine e;
  engine::SceneObject* decal = nullptr;
  engine::SceneObject* ball = nullptr;
  BasicBulletHoles* holes = nullptr;
};

TEST_F(ImpactMarks, AFigureTakesOneMarkInARowAndTheNextFigureItsOwn) {
  auto& first = figure(-0.5f);
  frames(1);
  holes->ShootRayDecal();
  holes->ShootRayDecal();
  EXPECT_EQ(marksOn(first).size(), 1u);
  first.setActive(false);  // smashed: the ball now bounces on the next one
  auto& second = figure(-0.8f);
  frames(1);
  holes->ShootRayDecal();
  EXPECT_EQ(marksOn(second).size(), 1u);
  EXPECT_EQ(holes->ShotCount(), 3);
}

// The column turns under the bouncing ball: the part under it moves between touch-downs while
// its figure stays where it is.
TEST_F(ImpactMarks, ATurningFigureTakesOneMarkWhileItsPartMovesUnderTheBall) {
  auto& fig = e.scene().create("Figure");
  fig.setPosition(engine::Vec3{0.0f, -0.5f, -1.0f});
  auto& part = e.scene().create("Part", &fig);
  part.setLayer(BasicBulletHoles::kPartLayer);
  part.setLocalPosition(engine::Vec3{0.0f, 0.0f, 1.0f});  // a ring part away from the axis
  part.addComponent<engine::BoxCollider>(engine::Vec3{0.4f, 0.1f, 0.4f});
  frames(1);
  std::size_t marks = 0;
  for (int touch = 0; touch < 4; ++touch) {
    fig.setLocalRotation(glm::angleAxis(0.1f * static_cast<float>(touch), engine::Vec3{0.0f, 1.0f, 0.0f}));
    frames(1);
    holes->ShootRayDecal();
    marks = part.childCount();
  }
  EXPECT_EQ(marks, 1u);
  EXPECT_EQ(holes->ShotCount(), 4);
}

TEST_F(ImpactMarks, TheFinishTakesAMarkEveryTimeAtTheTemplatesScale) {
  auto& finish = figure(-0.5f, BasicBulletHoles::kFinishLayer, "Finish");
  frames(1);
  holes->ShootRayDecal();
  holes->ShootRayDecal();
  const auto marks = marksOn(finish);
  ASSERT_EQ(marks.size(), 2u);
  for (const auto* m : marks) {
    EXPECT_NEAR(m->lossyScale().x, 0.5f, 1e-5f);
  }
}

TEST_F(ImpactMarks, MarksOffTheFinishAreScaledBetween040And054) {
  for (int i = 0; i < 12; ++i) {
    auto& fig = figure(-0.5f - 0.01f * static_cast<float>(i));
    frames(1);
    holes->ShootRayDecal();
    const auto marks = marksOn(fig);
    ASSERT_EQ(marks.size(), 1u);
    const engine::Vec3 s = marks[0]->localScale();
    EXPECT_GE(s.x, 0.4f);
    EXPECT_LE(s.x, 0.54f);
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.x, s.z);
    e.scene().destroy(fig);
  }
}

TEST_F(ImpactMarks, MarkLiesOnTheHitSurfaceFacingUp) {
  auto& fig = figure(-0.5f);
  frames(1);
  holes->ShootRayDecal();
  const auto marks = marksOn(fig);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0]->position().y, -0.45f, 0.01f);  // the box's top face
  const engine::Vec3 up = marks[0]->transformDirection(engine::Vec3{0.0f, 1.0f, 0.0f});
  EXPECT_GT(glm::normalize(up).y, 0.999f);
}

TEST_F(ImpactMarks, NoMarkWhenTheSurfaceIsMoreThanOneUnitBelowOrOnAnotherLayer) {
  auto& far = figure(-1.2f);
  auto& other = figure(-0.5f, 3);
  frames(1);
  holes->ShootRayDecal();
  EXPECT_TRUE(marksOn(far).empty());
  EXPECT_TRUE(marksOn(other).empty());
}

TEST_F(ImpactMarks, AMarkFadesAndIsGone254FramesAfterItsFirstFrame) {
  auto& fig = figure(-0.5f);
  frames(1);
  holes->ShootRayDecal();
  ASSERT_EQ(marksOn(fig).size(), 1u);
  engine::SceneObject* mark = marksOn(fig)[0];
  const auto* control = mark->getComponent<DecalControl>();
  frames(1);
  // The mark fades its own material instance, made before its first frame.
  const engine::Material* material = mark->find("PROC_PLANE")->getComponent<engine::MeshRenderer>()->drawnMaterial();
  EXPECT_EQ(control->Alpha(), 254);
  EXPECT_FLOAT_EQ(material->color().a, 254.0f / 255.0f);
  frames(252);
  ASSERT_EQ(marksOn(fig).size(), 1u);
  EXPECT_EQ(control->Alpha(), 2);
  frames(1);
  EXPECT_TRUE(marksOn(fig).empty());
  // The template's own material was never faded.
  EXPECT_FLOAT_EQ(decal->find("PROC_PLANE")->getComponent<engine::MeshRenderer>()->drawnMaterial()->color().a, 1.0f);
}

TEST_F(ImpactMarks, SpawnerWithoutTemplateLogsOnceAndPlacesNothing) {
  auto& fig = figure(-0.5f);
  holes->DecalPrefab = nullptr;
  frames(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("decal"), std::string::npos);
  holes->ShootRayDecal();
  frames(3);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(marksOn(fig).empty());
}

}  // namespace
