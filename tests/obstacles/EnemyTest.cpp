// The obstacle figure: its ring, colours and walls, shadow copy, bump and smash.
#include "FigureRig.h"

#include "effects/ParticleController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using testing_support::FigureRig;

// Each test copies figures into a fresh rig, drives them through their own methods and checks what
// is left behind: the ring's layout, the colour and solidity of the parts, the merged shadow, the
// bump's scale or the smash. Layout, colours and shadow are read straight after the call. The bump
// and the smash are followed by stepping frames of 1/60 s until their effects and timers have run
// out.
const engine::Color kBlue{0.1f, 0.2f, 0.9f, 1.0f};
const engine::Color kDark{0.1f, 0.1f, 0.1f, 1.0f};

/// The turn of a part about the figure's vertical axis, degrees in [0, 360).
float partAngle(const EnemyCollision& part) {
  // A turn of t about +y carries +x to (cos t, 0, -sin t), so z is negated for atan2. At 45
  // degrees dir is about (0.71, 0, -0.71) and gives 45; at 270 it is (0, 0, 1) and gives -90,
  // which is wrapped below.
  const engine::Vec3 dir = part.object().localRotation() * engine::Vec3{1.0f, 0.0f, 0.0f};
  float deg = std::atan2(-dir.z, dir.x) * engine::kRadToDeg;
  // Rounding can leave an unturned part a hair below zero, and adding 360 would throw it to the
  // far end of the range. So -0.0005 becomes 0, while -90 becomes 270.
  return deg < -1e-3f ? deg + 360.0f : std::max(deg, 0.0f);
}

engine::Color colourOf(const EnemyCollision& part) {
  return part.getComponent<engine::MeshRenderer>()->drawnMaterial()->color();
}

bool solid(const EnemyCollision& part) { return !part.getComponent<engine::Collider>()->isTrigger(); }

class Figure : public ::testing::Test {
 protected:
  // GoogleTest constructs the fixture anew for each test, so no figure, timer or body of the rig
  // carries over.
  FigureRig rig;
};

TEST_F(Figure, ARingOfOnePartKeepsOnlyTheAuthoredPart) {
  Enemy& e = rig.figure(1);
  ASSERT_EQ(e.m_parts.size(), 1u);
  EXPECT_EQ(e.object().childCount(), 1u);
  EXPECT_EQ(&e.m_parts[0]->object(), e.object().child(0));
}

TEST_F(Figure, EightPartsStandEvenlyAroundTheRingInOrder) {
  Enemy& e = rig.figure(8);
  ASSERT_EQ(e.m_parts.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(&e.m_parts[i]->object(), e.object().child(i));
    EXPECT_NEAR(partAngle(*e.m_parts[i]), 45.0f * static_cast<float>(i), 1e-3f) << "part " << i;
    // Turned about the figure's own axis: each part's pivot goes round with it.
    const engine::Vec3 at = e.m_parts[i]->object().localPosition();
    const engine::Vec3 first = e.m_parts[0]->object().localPosition();
    // With the first pivot at (r, y, 0), part i belongs at (r cos a, y, -r sin a): part 2, at 90
    // degrees, stands at (0, y, -r). For part 0 this also holds the pivot's z to zero.
    const float a = 45.0f * static_cast<float>(i) * engine::kDegToRad;
    EXPECT_NEAR(at.x, first.x * std::cos(a), 1e-5f);
    EXPECT_NEAR(at.z, -first.x * std::sin(a), 1e-5f);
    EXPECT_NEAR(at.y, first.y, 1e-6f);
  }
}

TEST_F(Figure, ATenEntryMaskOnAnEightPartFigureSetsPartsZeroToSeven) {
  Enemy& e = rig.figure(8);
  e.m_c1 = kBlue;
  e.m_c2 = kDark;
  // The last two entries have no part to go to. Entries 0, 3, 4 and 7 make the walls; read from
  // the wrong end, the mask would make part 1 a wall.
  const std::vector<int> mask{1, 0, 0, 1, 1, 0, 0, 1, 1, 1};
  e.SetWallLay(mask);
  for (std::size_t p = 0; p < 8; ++p) {
    const bool wall = mask[p] == 1;
    EXPECT_EQ(e.m_parts[p]->isBoss, wall) << "part " << p;
    EXPECT_EQ(solid(*e.m_parts[p]), wall) << "part " << p;
    EXPECT_EQ(colourOf(*e.m_parts[p]), wall ? kDark : kBlue) << "part " << p;
  }
}

TEST_F(Figure, SetWallColorLeavesEveryPartBreakableInTheFirstColour) {
  Enemy& e = rig.figure(6);
  e.SetWallColor(kBlue, kDark);
  EXPECT_EQ(e.m_c1, kBlue);
  EXPECT_EQ(e.m_c2, kDark);
  for (const EnemyCollision* p : e.m_parts) {
    EXPECT_FALSE(p->isBoss);
    EXPECT_FALSE(solid(*p));
    EXPECT_EQ(colourOf(*p), kBlue);
  }
  // Parts never share a colour through their material.
  EXPECT_NE(e.m_parts[0]->getComponent<engine::MeshRenderer>()->drawnMaterial(),
            e.m_parts[1]->getComponent<engine::MeshRenderer>()->drawnMaterial());
}

TEST_F(Figure, TheShadowIsTheWholeRingSquashedFlatJustBelowTheFigure) {
  const engine::SceneObject& shape = rig.figureTemplate(8);
  Enemy& walled = rig.copy(shape, 0.0f, 0.7f);
  walled.SetWallLay({1, 0, 1, 0, 1, 0, 1, 0, 0, 0}, kBlue, kDark);
  // Scaled before the merge: the mesh must stay in the figure's own space, or the 1.07 would be
  // baked in and then applied again through the parent.
  walled.object().setLocalScale(engine::Vec3{1.07f});
  walled.MergeMesh(&walled.object());
  Enemy& plain = rig.copy(shape, -0.28f, 2.7f);
  plain.SetWallColor(kBlue, kDark);
  plain.MergeMesh(&plain.object());

  const engine::SceneObject* s = walled.shadow();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name(), "new ModuleComponent");
  EXPECT_EQ(s->parent(), &walled.object());
  EXPECT_EQ(s->localPosition(), (engine::Vec3{0.0f, -0.29f, 0.0f}));
  EXPECT_EQ(s->localScale(), (engine::Vec3{1.0f, 0.001f, 1.0f}));
  const auto* r = s->getComponent<engine::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->castShadows || r->receiveShadows || r->useLightProbes || r->useReflectionProbes);
  EXPECT_EQ(r->sharedMaterial(), rig.shadowMaterial);
  const engine::Mesh& part = *walled.m_parts[0]->getComponent<engine::MeshRenderer>()->mesh;
  EXPECT_EQ(r->mesh->triangleCount(), 8 * part.triangleCount());
  // Wall parts and breakable parts look the same in it: the outline of the ring, whatever the
  // mask, scale or turn of the figure.
  EXPECT_EQ(r->mesh, plain.shadow()->getComponent<engine::MeshRenderer>()->mesh);
  // A placed part's vertex lands where the part's own copy puts it.
  const engine::Vec3 v = part.positions[0];
  const engine::Vec3 expected = walled.m_parts[3]->object().localMatrix() * engine::Vec4(v, 1.0f);
  // The merged mesh holds the parts in ring order, each with all its vertices, so part 3's copy
  // starts at 3 * vertexCount.
  EXPECT_NEAR(glm::distance(r->mesh->positions[3 * part.vertexCount()], expected), 0.0f, 1e-5f);
}

TEST_F(Figure, TheShadowIsDrawnAsTheRingsRimWhichIsAllOfItThatShows) {
  Enemy& e = rig.copy(rig.figureTemplate(8), 0.0f, 0.7f);
  e.MergeMesh(&e.object());
  const auto* r = e.shadow()->getComponent<engine::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  const engine::MeshPtr& drawn = r->meshAt(0.0f);
  EXPECT_EQ(drawn, r->meshAt(1000.0f)) << "the same from any distance";
  ASSERT_NE(drawn, r->mesh);
  // Distance from the figure's axis of the farthest and nearest vertex.
  auto radii = [](const engine::Mesh& m) {
    float lo = 1e9f;
    float hi = 0.0f;
    for (const engine::Vec3& p : m.positions) {
      lo = std::min(lo, std::hypot(p.x, p.z));
      hi = std::max(hi, std::hypot(p.x, p.z));
    }
    return std::pair{lo, hi};
  };
  const auto [wholeIn, wholeOut] = radii(*r->mesh);
  const auto [rimIn, rimOut] = radii(*drawn);
  EXPECT_NEAR(rimOut, wholeOut, 1e-4f) << "the same outer edge";
  EXPECT_GT(rimIn, wholeIn + 0.5f) << "nothing of the inner ring, which lies under the figure";
}

TEST_F(Figure, ABumpSquashesOnceAndASecondBumpDuringItDoesNothing) {
  Enemy& e = rig.figure(8);
  // A scale other than 1 shows that the bump works from the figure's own size: it peaks at 1.2 *
  // 1.05 = 1.26 and ends at 1.05.
  e.object().setLocalScale(engine::Vec3{1.05f});
  auto* queue = e.getComponent<ParticleController>();
  ASSERT_NE(queue, nullptr);
  e.SetParticaleScale();
  EXPECT_EQ(queue->EffectCount(), 2u);
  rig.frames(3);
  e.SetParticaleScale();
  // The first effect may have ended by now, so fewer than two is fine too. A second bump let in
  // here would have added two more and passed the limit.
  EXPECT_LE(queue->EffectCount(), 2u);
  float widest = 0.0f;
  for (int i = 0; i < 20; ++i) {
    rig.frames(1);
    widest = std::max(widest, e.object().localScale().x);
  }
  EXPECT_FALSE(queue->HasEffects());
  EXPECT_NEAR(widest, 1.2f * 1.05f, 0.02f);
  EXPECT_NEAR(e.object().localScale().x, 1.05f, 1e-5f);
  EXPECT_NEAR(e.object().localScale().y, 1.05f, 1e-5f);
  // Idle again: the next bump runs.
  e.SetParticaleScale();
  EXPECT_EQ(queue->EffectCount(), 2u);
}

TEST_F(Figure, ASmashThrowsThePartsOffTheColumnAndClearsEverythingOnTimers) {
  Enemy& e = rig.figure(8, -0.28f, 0.3f);
  e.SetWallLay({1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, kBlue, kDark);
  e.MergeMesh(&e.object());
  rig.frames(1);
  std::vector<engine::SceneObject*> parts;
  std::vector<engine::Vec3> before;
  // Parts and world positions are noted before the smash, which empties the figure and later
  // destroys it.
  for (EnemyCollision* p : e.m_parts) {
    parts.push_back(&p->object());
    before.push_back(p->object().position());
  }
  // Handles turn false once their object is destroyed, so they can still be asked afterwards, when
  // a plain pointer could not be followed.
  const engine::Handle<engine::SceneObject> shadow = e.shadow();
  const engine::Handle<engine::SceneObject> figure = &e.object();

  e.EnemyTriggerEnter(e.m_parts[2], engine::Vec3{0.0f});
  EXPECT_TRUE(e.IsDeath());
  EXPECT_FALSE(shadow);
  EXPECT_EQ(e.object().childCount(), 0u);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    engine::SceneObject& p = *parts[i];
    EXPECT_EQ(p.parent(), rig.holder) << "part " << i;
    // No frame has run since the smash, so the parts have changed parent but must not have moved,
    // although the figure they left was turned and lowered.
    EXPECT_NEAR(glm::distance(p.position(), before[i]), 0.0f, 1e-5f);
    EXPECT_FALSE(p.getComponent<engine::Collider>()->enabled());
    const auto* body = p.getComponent<engine::Rigidbody>();
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::None);
    const engine::Vec3 v = body->velocity();
    EXPECT_FLOAT_EQ(v.x, before[i].x < 0.0f ? -8.0f : 8.0f) << "part " << i;
    EXPECT_FLOAT_EQ(v.y, 8.0f);
    EXPECT_FLOAT_EQ(v.z, 8.0f);
    EXPECT_GT(glm::length(body->angularVelocity()), 0.0f);
  }
  rig.frames(30);
  // Flying free: towards the camera.
  EXPECT_GT(parts[0]->position().z, before[0].z + 1.0f);
  // Counted from the smash, 30 + 35 = 65 frames are about 1.08 s; the 120 that follow make 185,
  // about 3.08 s.
  rig.frames(35);  // past one second: the figure is gone, its parts still fly
  EXPECT_FALSE(figure);
  const engine::Handle<engine::SceneObject> part0 = parts[0];
  EXPECT_TRUE(part0);
  rig.frames(2 * 60);  // past three seconds
  EXPECT_FALSE(part0);
  EXPECT_EQ(rig.holder->childCount(), 1u);  // only the core is left
}

TEST_F(Figure, PartsFlyTheWayTheirSideFacesAndOneExactlyOnTheLineFliesRight) {
  rig.holder->setLocalPosition(engine::Vec3{0.0f});
  Enemy& e = rig.figure(4);
  const std::vector<EnemyCollision*> parts = e.m_parts;
  // Parts 0 and 2 stand right and left of the axis; part 1 is put exactly on it.
  engine::SceneObject& onLine = parts[1]->object();
  // The cosine of 90 degrees is not exactly zero in floats, and the sign of the tiny rest would
  // choose the side. An exact zero tests the boundary itself: only an x below zero flies left.
  onLine.setPosition({0.0f, onLine.position().y, onLine.position().z});
  ASSERT_GT(parts[0]->object().position().x, 0.0f);
  ASSERT_LT(parts[2]->object().position().x, 0.0f);
  e.EnemyTriggerEnter(nullptr, engine::Vec3{0.0f});
  const auto vx = [&](int p) { return parts[static_cast<std::size_t>(p)]->getComponent<engine::Rigidbody>()->velocity().x; };
  EXPECT_FLOAT_EQ(vx(0), 8.0f);
  EXPECT_FLOAT_EQ(vx(1), 8.0f);
  EXPECT_FLOAT_EQ(vx(2), -8.0f);
}

}  // namespace
