// The physics world under the game's own pattern of use: a ball driven down a spinning column of
// ring figures whose parts, on the first entry, release, fly off and are destroyed later.
#include "RingWedge.h"

#include "engine/physics/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using engine::Collider;
using engine::ComponentOf;
using engine::Engine;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::SceneObject;
using engine::Vec3;

constexpr int kFigures = 30;
constexpr int kParts = 10;

/// A ring part that smashes its whole figure when the ball enters it, as the game's parts do:
/// every part released and flung, its collider off, moved out of the figure, destroyed later.
class SmashOnEntry : public ComponentOf<SmashOnEntry> {
 public:
  explicit SmashOnEntry(std::map<const SceneObject*, int>* smashes) : m_smashes(smashes) {}

 protected:
  void onTriggerEnter(Collider& other) override {
    if (other.object().tag() != "Ball") {
      return;
    }
    SceneObject& figure = *object().parent();
    ++(*m_smashes)[&figure];
    SceneObject* holder = figure.parent();
    while (figure.childCount() > 0) {
      SceneObject& part = *figure.child(0);
      if (auto* rb = part.getComponent<Rigidbody>()) {
        rb->setConstraints(RigidbodyConstraints::None);
        rb->setVelocity({part.position().x < 0.0f ? -8.0f : 8.0f, 8.0f, 8.0f});
        rb->setAngularVelocity({-600.0f, 599.0f, 3.0f});
      }
      if (auto* c = part.getComponent<Collider>()) {
        c->setEnabled(false);
      }
      scene().destroy(part, 3.0f);
      part.setParent(holder);
    }
    scene().destroy(figure, 1.0f);
  }

 private:
  std::map<const SceneObject*, int>* m_smashes;
};

TEST(PhysicsColumn, DrivenBallSmashesEveryFigureOnceAndKeepsItsSpeed) {
  std::map<const SceneObject*, int> smashes;
  Engine engine;
  engine::PhysicsWorld& world = engine.addSystem(std::make_unique<engine::PhysicsWorld>());
  const auto wedge = testing_support::ringWedge(0.35f, 1.2f, -18.0f, 18.0f, 0.12f);
  SceneObject& holder = engine.scene().create("holder");
  holder.setPosition({0.0f, 0.0f, -0.8f});
  std::vector<const SceneObject*> figures;
  for (int f = 0; f < kFigures; ++f) {
    SceneObject& figure = engine.scene().create("figure", &holder);
    figure.setLocalPosition({0.0f, -0.28f * static_cast<float>(f), 0.0f});
    figure.setLocalEulerAngles({0.0f, 2.0f * engine::kRadToDeg * static_cast<float>(f), 0.0f});
    figures.push_back(&figure);
    for (int p = 0; p < kParts; ++p) {
      SceneObject& part = engine.scene().create("part", &figure);
      part.setLayer(15);
      part.setLocalEulerAngles({0.0f, 36.0f * static_cast<float>(p), 0.0f});
      part.addComponent<Rigidbody>().setConstraints(RigidbodyConstraints::FreezeAll);
      part.addComponent<engine::MeshCollider>(wedge).setTrigger(true);
      part.addComponent<SmashOnEntry>(&smashes);
    }
  }
  SceneObject& ball = engine.scene().create("ball");
  ball.setTag("Ball");
  ball.setPosition({0.0f, 0.4f, 0.0f});
  auto& rb = ball.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  rb.setConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                    RigidbodyConstraints::FreezeRotation);
  ball.addComponent<engine::BoxCollider>(Vec3{0.2f});
  rb.setVelocity({0.0f, -6.0f, 0.0f});

  for (int i = 0; i < 100; ++i) {  // 2 s: 12 units down, past the column's 8.4
    holder.rotate({0.0f, 2.0f, 0.0f});
    engine.frame(0.02);
  }
  ASSERT_EQ(smashes.size(), figures.size());
  for (const auto& [figure, count] : smashes) {
    EXPECT_EQ(count, 1);
  }
  EXPECT_EQ(rb.velocity(), (Vec3{0.0f, -6.0f, 0.0f}));
  EXPECT_NEAR(ball.position().y, 0.4f - 12.0f, 1e-3f);
  EXPECT_EQ(ball.position().x, 0.0f);
  // Every part flies on for three seconds after its smash, then is gone.
  EXPECT_EQ(world.bodyCount(), kFigures * kParts + 1u);
  for (int i = 0; i < 150; ++i) {
    engine.frame(0.02);
  }
  EXPECT_EQ(world.bodyCount(), 1u);
}

}  // namespace
