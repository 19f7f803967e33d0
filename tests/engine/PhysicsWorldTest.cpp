// The physics world in small scenes: contacts, triggers, layers, constraints, ray casts and
// determinism, stepped through the engine's fixed steps.
#include "RingWedge.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::ComponentOf;
using engine::Engine;
using engine::MeshCollider;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vec3;
using Events = std::vector<std::string>;

/// The component of type T that the scene put on `o`; a missing one fails the test loudly.
template <class T>
T& the(const SceneObject& o) {
  // A missing component gives null. Throwing makes the framework fail this one test with the
  // object's name, where using the null pointer could end the whole run.
  T* t = o.getComponent<T>();
  if (t == nullptr) {
    throw std::logic_error("test scene lacks a component on " + o.name());
  }
  return *t;
}
// Goes through the component's object to a sibling component, so a test holding only a Rigidbody
// can ask for its collider or probe.
template <class T>
T& the(const engine::Component& c) {
  return the<T>(c.object());
}

constexpr double kStep = 0.02;  // one fixed step per frame
constexpr int kWallLayer = 15;  // the column parts' collision layer

/// Records the contact reports its object receives, and may act on them.
class ContactProbe : public ComponentOf<ContactProbe> {
 public:
  explicit ContactProbe(Events* events) : m_events(events) {}

  // Optional reactions, run after the report is recorded. A handler that destroys or disables
  // things therefore cannot remove the report that set it off.
  std::function<void(Collider&)> onTrigger;
  std::function<void(const Collision&)> onCollision;
  // The latest collision as this side saw it. It is stored before the handler runs, so a handler
  // can already read it.
  Collision last;

 protected:
  void onTriggerEnter(Collider& other) override {
    // Each entry reads receiver, kind, other. Both sides of a contact have their own probe in most
    // scenes, so one touch gives two entries and their order can be checked.
    m_events->push_back(object().name() + " trigger " + other.object().name());
    if (onTrigger) {
      onTrigger(other);
    }
  }
  void onCollisionEnter(const Collision& c) override {
    m_events->push_back(object().name() + " collision " + c.other->name());
    last = c;
    if (onCollision) {
      onCollision(c);
    }
  }

 private:
  // Not owned; the list must outlive the object that carries the probe.
  Events* m_events;
};

/// An engine with a physics world, and builders for the few bodies the scenes need.
class PhysicsScene : public ::testing::Test {
 protected:
  Events events;  // outlives the engine, whose teardown still runs handlers' owners
  // Declared before the world, because the world's initialiser calls into the engine, which owns
  // the system and hands back a reference.
  Engine engine;
  PhysicsWorld& world = engine.addSystem(std::make_unique<PhysicsWorld>());

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      engine.frame(kStep);
    }
  }

  /// A ring wedge around the y axis covering the point (0, y, 0.9), held in place like a column
  /// part: a body with every axis frozen.
  SceneObject& wedge(const std::string& name, float y, bool trigger, float thickness = 0.1f,
                     SceneObject* parent = nullptr) {
    SceneObject& o = engine.scene().create(name, parent);
    o.setLayer(kWallLayer);
    // The height is local, so under a parent the wedge takes the parent's position, turn and
    // scale.
    o.setLocalPosition({0.0f, y, 0.0f});
    o.addComponent<Rigidbody>().setConstraints(RigidbodyConstraints::FreezeAll);
    // The radii 0.5 and 1.3 put z = 0.9 in the middle of the ring. The thickness is split around
    // y, so a wedge at 0 with the default 0.1 has its top face at 0.05.
    o.addComponent<MeshCollider>(testing_support::ringWedge(0.5f, 1.3f, -20.0f, 20.0f, thickness)).setTrigger(trigger);
    o.addComponent<ContactProbe>(&events);
    return o;
  }

  /// A body without gravity at (0, y, 0.9), driven down at `speed`.
  Rigidbody& driven(const std::string& name, float y, float speed, bool sphere = false, float size = 0.2f) {
    SceneObject& o = engine.scene().create(name);
    o.setPosition({0.0f, y, 0.9f});
    auto& rb = o.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    if (sphere) {
      // The size is a full width in both shapes, so a sphere takes half of it as its radius and a
      // box takes it as its edge.
      o.addComponent<SphereCollider>(size * 0.5f);
    } else {
      o.addComponent<BoxCollider>(Vec3{size});
    }
    o.addComponent<ContactProbe>(&events);
    // The speed is given as a positive number and turned downwards here. Without gravity it stays
    // constant until something touches the body.
    rb.setVelocity({0.0f, -speed, 0.0f});
    return rb;
  }
};

// A trigger only reports: one entry for each side, the wedge first as it was created first, and no
// push, so the box ends at 0.5 - 3.6 = -3.1.
TEST_F(PhysicsScene, BoxThroughTriggerWedgeReportsOneEntryToEachAndKeepsItsSpeed) {
  wedge("wedge", 0.0f, true);
  Rigidbody& box = driven("box", 0.5f, 6.0f);
  step(30);  // 3.6 units: well through
  EXPECT_EQ(events, (Events{"wedge trigger box", "box trigger wedge"}));
  EXPECT_FLOAT_EQ(box.velocity().y, -6.0f);
  EXPECT_LT(box.position().y, -2.0f);
}

TEST_F(PhysicsScene, BoxAgainstSolidWedgeReportsOneCollisionBeginAndStopsOnIt) {
  SceneObject& w = wedge("wedge", 0.0f, false);
  Rigidbody& box = driven("box", 0.5f, 6.0f);
  step(40);
  EXPECT_EQ(events, (Events{"wedge collision box", "box collision wedge"}));
  EXPECT_NEAR(box.velocity().y, 0.0f, 0.05f);
  // The top face is at 0.05 and the box's half height is 0.1, so its centre rests at 0.15.
  EXPECT_NEAR(box.position().y, 0.05f + 0.1f, 0.02f);  // resting on the top face
  const Collision& seenByBox = the<ContactProbe>(box).last;
  EXPECT_EQ(seenByBox.other, &w);
  // The normal points towards the object receiving the report, so the two sides see opposite
  // directions.
  EXPECT_GT(seenByBox.normal.y, 0.9f);  // from the wedge up to the box
  // The relative velocity is the other's minus one's own, taken from before the impact: 0 - (-6) =
  // 6.
  EXPECT_NEAR(seenByBox.relativeVelocity.y, 6.0f, 0.01f);
  EXPECT_LT(the<ContactProbe>(w).last.normal.y, -0.9f);
}

TEST_F(PhysicsScene, ContactReportsBeginOncePerTouchNotEveryStep) {
  wedge("wedge", 0.0f, false);
  SceneObject& o = engine.scene().create("crate");
  o.setPosition({0.0f, 0.4f, 0.9f});
  o.addComponent<Rigidbody>();
  o.addComponent<BoxCollider>(Vec3{0.2f});
  o.addComponent<ContactProbe>(&events);
  // The crate's lower face drops from 0.3 to 0.05 in about 0.23 s. The remaining steps are spent
  // in contact and must add no further report.
  step(100);  // falls, lands, rests for a second and a half
  EXPECT_EQ(events, (Events{"wedge collision crate", "crate collision wedge"}));
}

TEST_F(PhysicsScene, TriggerBallPassesSolidWedgesReportingAnEntryForEach) {
  wedge("w1", 0.0f, false);
  wedge("w2", -0.5f, false);
  wedge("w3", -1.0f, false);
  Rigidbody& ball = driven("ball", 0.5f, 6.0f, true);
  // One trigger in a pair is enough to make the whole pair a trigger contact, so solid wedges
  // neither stop nor slow the ball.
  the<SphereCollider>(ball).setTrigger(true);
  step(40);
  EXPECT_EQ(events, (Events{"w1 trigger ball", "ball trigger w1", "w2 trigger ball", "ball trigger w2",
                            "w3 trigger ball", "ball trigger w3"}));
  EXPECT_FLOAT_EQ(ball.velocity().y, -6.0f);
}

TEST_F(PhysicsScene, TriggerBallEntersTriggerPartsToo) {
  wedge("gate", 0.0f, true);
  Rigidbody& ball = driven("ball", 0.5f, 6.0f, true);
  // Two triggers still report to each other; neither side has to be solid.
  the<Collider>(ball).setTrigger(true);
  step(20);
  EXPECT_EQ(events, (Events{"gate trigger ball", "ball trigger gate"}));
}

TEST_F(PhysicsScene, TriggerFlagChangesAtRunTime) {
  wedge("w1", 0.0f, false);
  wedge("w2", -0.5f, false);
  Rigidbody& ball = driven("ball", 0.5f, 6.0f);
  step(20);
  ASSERT_EQ(events, (Events{"w1 collision ball", "ball collision w1"}));
  ASSERT_NEAR(ball.velocity().y, 0.0f, 0.05f);
  // Fire mode: the ball's collider turns into a trigger while it rests on the wall.
  events.clear();
  // The change makes the touch count as a new contact of the other kind. w1 is therefore reported
  // again, although the ball never left it.
  the<Collider>(ball).setTrigger(true);
  // The wall had stopped the ball, so it needs its speed back to go on to w2.
  ball.setVelocity({0.0f, -6.0f, 0.0f});
  step(20);
  EXPECT_EQ(events, (Events{"w1 trigger ball", "ball trigger w1", "w2 trigger ball", "ball trigger w2"}));
  EXPECT_LT(ball.position().y, -1.0f);
}

TEST_F(PhysicsScene, TriggerTurnedSolidInsideAWallThenCollidesWithIt) {
  // A fire-mode ball reaching the finish: its entry turns it solid, and then it lands.
  SceneObject& platform = wedge("platform", 0.0f, false, 0.5f);
  // The platform is 0.5 thick, so its top is at 0.25 and the ball's lower face starts at 0.5. At
  // 0.12 units a step the ball is inside when the entry is reported.
  Rigidbody& ball = driven("ball", 0.6f, 6.0f);
  // Held upright as the game's ball is: a deep push out of the platform would set it spinning.
  ball.setConstraints(RigidbodyConstraints::FreezeRotation);
  Collider& ballCollider = the<Collider>(ball);
  ballCollider.setTrigger(true);
  // The flag changes while reports are being handed out. The ball still gets its half of the
  // trigger report, and the solid contact follows as a separate pair of reports.
  the<ContactProbe>(platform).onTrigger = [&](Collider&) { ballCollider.setTrigger(false); };
  step(30);
  EXPECT_EQ(events, (Events{"platform trigger ball", "ball trigger platform", "platform collision ball",
                            "ball collision platform"}));
  EXPECT_NEAR(ball.velocity().y, 0.0f, 0.05f);
  EXPECT_GT(ball.position().y, 0.0f);  // pushed back out on top, not through
}

TEST_F(PhysicsScene, LayerMatrixKeepsExcludedLayersApart) {
  wedge("wall", 0.0f, false);
  wedge("gate", -0.5f, true);
  Rigidbody& box = driven("box", 0.5f, 6.0f);
  // The layer is changed after the body was made, and the exclusion applies from the first step
  // on.
  box.object().setLayer(3);
  world.setLayersCollide(3, kWallLayer, false);
  step(30);
  EXPECT_TRUE(events.empty());
  EXPECT_FLOAT_EQ(box.velocity().y, -6.0f);
  // The exclusion is set as (3, wall) and read as (wall, 3): the matrix is symmetric. Layer 3
  // against itself stays as it was.
  EXPECT_FALSE(world.layersCollide(kWallLayer, 3));
  EXPECT_TRUE(world.layersCollide(3, 3));
}

TEST_F(PhysicsScene, DisabledColliderMovesWithoutContactsAndReenabledOneTouchesAgain) {
  wedge("wall", 0.0f, false);
  Rigidbody& box = driven("box", 0.5f, 6.0f);
  // Only the shape is switched off. The body goes on moving at its velocity, past the wall without
  // a report.
  the<Collider>(box).setEnabled(false);
  step(30);
  EXPECT_TRUE(events.empty());
  EXPECT_LT(box.position().y, -2.0f);
  // The body is put back above the wall and still has its downward speed of 6, so switching the
  // collider on is enough for it to land.
  box.setPosition({0.0f, 0.5f, 0.9f});
  the<Collider>(box).setEnabled(true);
  step(30);
  EXPECT_EQ(events, (Events{"wall collision box", "box collision wall"}));
}

TEST_F(PhysicsScene, DisablingTheColliderOfARestingBodyLetsItFall) {
  wedge("wall", 0.0f, false);
  SceneObject& o = engine.scene().create("crate");
  o.setPosition({0.0f, 0.2f, 0.9f});
  auto& rb = o.addComponent<Rigidbody>();
  o.addComponent<BoxCollider>(Vec3{0.2f});
  step(50);
  ASSERT_NEAR(rb.position().y, 0.15f, 0.02f);
  // The contact that held the crate is gone, so a body at rest has to start moving again without a
  // push. In 0.5 s it falls about 1.2 units, well below -0.5.
  the<Collider>(o).setEnabled(false);
  step(25);
  EXPECT_LT(rb.position().y, -0.5f);
}

TEST_F(PhysicsScene, InactiveObjectsTakeNoContactsAndDestroyedOnesLeaveTheWorld) {
  SceneObject& w = wedge("wall", 0.0f, true);
  // Only the wedge exists yet, so this is 1. It drops to 0 when the wedge is inactive, then
  // reaches 2 with the box and the wedge back.
  const std::size_t before = world.bodyCount();
  w.setActive(false);
  EXPECT_EQ(world.bodyCount(), before - 1);
  driven("box", 0.5f, 6.0f);
  step(30);
  EXPECT_TRUE(events.empty());
  w.setActive(true);
  EXPECT_EQ(world.bodyCount(), before + 1);
  engine.scene().destroy(w);
  // No step runs between the call and the check: destroying and switching activity change the body
  // count at once.
  EXPECT_EQ(world.bodyCount(), before);
}

TEST_F(PhysicsScene, HandlerThatDisablesAFigureStopsItsOtherPartsReporting) {
  // Two overlapping trigger parts of one figure, entered in the same step: the first entry
  // smashes the figure (disables every part's collider); the second part must stay silent.
  SceneObject& figure = engine.scene().create("figure");
  SceneObject& a = wedge("a", 0.0f, true, 0.1f, &figure);
  SceneObject& b = wedge("b", 0.0f, true, 0.1f, &figure);
  int smashes = 0;
  for (SceneObject* part : {&a, &b}) {
    // Both parts are entered in one step, so b's report is already due when a's handler runs. It
    // must be checked again just before delivery, not only when the contact is found.
    the<ContactProbe>(*part).onTrigger = [&](Collider&) {
      ++smashes;
      for (Collider* c : figure.getComponentsInChildren<Collider>()) {
        c->setEnabled(false);
      }
    };
  }
  driven("ball", 0.5f, 6.0f);
  step(30);
  EXPECT_EQ(smashes, 1);
  // The ball still hears of a, whose collider is off by now, because that is the other half of the
  // report being delivered. b and its half are dropped.
  EXPECT_EQ(events, (Events{"a trigger ball", "ball trigger a"}));
}

TEST_F(PhysicsScene, HandlerMayDestroyOrDeactivateObjectsSafely) {
  SceneObject& first = wedge("first", 0.0f, true);
  SceneObject& second = wedge("second", 0.0f, true);
  Rigidbody& ball = driven("ball", 0.5f, 6.0f);
  // Removes one object whose report is still due and switches off the other side of the current
  // one. Delivery must not touch the destroyed part or call the inactive ball.
  the<ContactProbe>(first).onTrigger = [&](Collider& other) {
    engine.scene().destroy(second);
    other.object().setActive(false);  // the ball goes too
  };
  step(30);
  // The first part hears of the ball; the ball, deactivated by then, hears nothing.
  EXPECT_EQ(events, (Events{"first trigger ball"}));
  // The ball was deactivated, not destroyed, so its reference still works; it only has no part in
  // the simulation.
  EXPECT_FALSE(ball.isSimulated());
}

TEST_F(PhysicsScene, ReportsArriveInCreationOrder) {
  wedge("gate", 0.0f, true);
  driven("b1", 0.5f, 6.0f);
  Rigidbody& b2 = driven("b2", 0.5f, 6.0f);
  // The boxes are 0.2 wide, so centres 0.3 apart leave a gap of 0.1 and they do not touch. At the
  // same height they enter the gate in the same step, which leaves the order to creation.
  b2.setPosition({0.3f, 0.5f, 0.9f});
  step(30);
  EXPECT_EQ(events, (Events{"gate trigger b1", "b1 trigger gate", "gate trigger b2", "b2 trigger gate"}));
}

TEST_F(PhysicsScene, ConstraintsHoldABodyUntilReleasedThenItRisesAndFalls) {
  SceneObject& o = engine.scene().create("piece");
  o.setPosition({0.0f, 1.0f, 0.0f});
  auto& rb = o.addComponent<Rigidbody>();
  o.addComponent<BoxCollider>(Vec3{0.1f});
  rb.setConstraints(RigidbodyConstraints::FreezeAll);
  step(25);
  // Gravity is on during these 25 steps, and the position must still be exactly the starting one,
  // not just near it.
  EXPECT_EQ(rb.position(), (Vec3{0.0f, 1.0f, 0.0f}));
  rb.setConstraints(RigidbodyConstraints::None);
  rb.setVelocity({8.0f, 8.0f, 8.0f});
  // Far above what a body may spin at. The value is held to the body's own maximum, which the last
  // check reads back.
  rb.setAngularVelocity({-600.0f, 599.0f, 12.0f});
  float highest = rb.position().y;
  for (int i = 0; i < 100; ++i) {
    step();
    highest = std::max(highest, rb.position().y);
  }
  // v = 8 up under 9.81: the peak is 8^2 / (2 x 9.81) = 3.26 above the start, after 0.82 s.
  EXPECT_NEAR(highest - 1.0f, 3.26f, 0.1f);
  EXPECT_LT(rb.position().y, 1.0f);  // 2 s later it has come down past the start
  // Nothing slows the piece sideways, so 8 units a second for 2 s gives 16.
  EXPECT_NEAR(rb.position().x, 16.0f, 0.05f);
  EXPECT_NEAR(rb.position().z, 16.0f, 0.05f);
  EXPECT_LE(glm::length(rb.angularVelocity()), rb.maxAngularVelocity() + 1e-3f);
}

TEST_F(PhysicsScene, FrozenAxesStayWhileFreeOnesMove) {
  SceneObject& o = engine.scene().create("slider");
  auto& rb = o.addComponent<Rigidbody>();
  o.addComponent<SphereCollider>(0.1f);
  // Both the upward velocity given next and gravity act on y, and neither may move it. The spin is
  // dropped as well, leaving the rotation exactly at identity.
  rb.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rb.setVelocity({1.0f, 5.0f, 0.0f});
  rb.setAngularVelocity({3.0f, 0.0f, 0.0f});
  step(50);
  EXPECT_NEAR(rb.position().x, 1.0f, 1e-3f);
  EXPECT_EQ(rb.position().y, 0.0f);
  EXPECT_EQ(rb.angularVelocity(), Vec3{0.0f});
  EXPECT_EQ(rb.rotation(), (engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(PhysicsScene, FreezingAnAxisInFlightStopsItAtOnceAndKeepsTheRest) {
  SceneObject& o = engine.scene().create("stone");
  auto& rb = o.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  // There is no collider here: a body without a shape still moves at its velocity.
  rb.setVelocity({1.0f, 5.0f, 0.0f});
  step(5);
  const float y = rb.position().y;
  rb.setConstraints(RigidbodyConstraints::FreezePositionY);
  step(5);
  EXPECT_EQ(rb.position().y, y);
  // Freezing removes only the speed along the frozen axis. x keeps its 1 unit a second and covers
  // 0.2 over the ten steps.
  EXPECT_EQ(rb.velocity(), (Vec3{1.0f, 0.0f, 0.0f}));
  EXPECT_NEAR(rb.position().x, 0.2f, 1e-4f);
}

TEST_F(PhysicsScene, NonFiniteMotionIsRefusedAndTheBodyGoesOn) {
  Rigidbody& box = driven("box", 0.0f, 1.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One bad component refuses the whole vector, so the earlier velocity of -1 stays. Letting it in
  // would spread through the body's position in the following steps.
  box.setVelocity({nan, 0.0f, 0.0f});
  box.setAngularVelocity({0.0f, std::numeric_limits<float>::infinity(), 0.0f});
  box.setPosition({0.0f, nan, 0.0f});
  step(5);
  EXPECT_EQ(box.velocity(), (Vec3{0.0f, -1.0f, 0.0f}));
  // The bad position was refused too: five steps at 1 unit a second from 0 give -0.1.
  EXPECT_NEAR(box.position().y, -0.1f, 1e-4f);
}

TEST_F(PhysicsScene, MovePositionTakesEffectAtTheNextStep) {
  Rigidbody& box = driven("box", 0.0f, 0.0f);
  box.movePosition({1.0f, 2.0f, 3.0f});
  // The move waits for the step, so the old position is still read until then.
  EXPECT_EQ(box.position(), (Vec3{0.0f, 0.0f, 0.9f}));
  step();
  EXPECT_EQ(box.position(), (Vec3{1.0f, 2.0f, 3.0f}));
}

TEST_F(PhysicsScene, KinematicBodyMovedToAWallPushesADynamicBody) {
  SceneObject& pusher = engine.scene().create("pusher");
  auto& k = pusher.addComponent<Rigidbody>();
  k.setKinematic(true);
  pusher.addComponent<BoxCollider>(Vec3{0.5f});
  Rigidbody& box = driven("box", 0.0f, 0.0f);
  // The box's near face is at 0.9 and the pusher's starts at 0.25, so they meet after about 13
  // moves of 0.05.
  box.setPosition({1.0f, 0.0f, 0.0f});
  for (int i = 1; i <= 20; ++i) {
    k.movePosition({0.05f * static_cast<float>(i), 0.0f, 0.0f});
    step();
  }
  EXPECT_NEAR(pusher.position().x, 1.0f, 1e-5f);
  // The pusher ends with its face at 1.25, and the box's centre is 0.1 beyond its own face, so
  // about 1.35 is the least it can be pushed to.
  EXPECT_GT(box.position().x, 1.3f);  // pushed ahead of the pusher's face
}

TEST_F(PhysicsScene, PartsFollowTheirSpinningHolder) {
  SceneObject& holder = engine.scene().create("holder");
  wedge("part", 0.0f, false, 0.1f, &holder);
  holder.setLocalEulerAngles({0.0f, 180.0f, 0.0f});  // the wedge now covers (0, 0, -0.9)
  // Turning the holder changes only the transform; the step carries it over to the wedge's frozen
  // body. The first ray then shows that the old place is empty.
  step();
  EXPECT_FALSE(world.raycast({0.0f, 1.0f, 0.9f}, {0.0f, -1.0f, 0.0f}, 2.0f).has_value());
  const auto hit = world.raycast({0.0f, 1.0f, -0.9f}, {0.0f, -1.0f, 0.0f}, 2.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object->name(), "part");
}

TEST_F(PhysicsScene, CollidersFollowTheirObjectsScale) {
  SceneObject& holder = engine.scene().create("holder");
  wedge("part", 0.0f, false, 0.1f, &holder);
  const Vec3 from{0.0f, 1.0f, 1.8f};  // beyond the wedge's outer radius of 1.3
  const Vec3 down{0.0f, -1.0f, 0.0f};
  step();
  EXPECT_FALSE(world.raycast(from, down, 2.0f).has_value());
  // Doubling x and z moves the ring from 0.5-1.3 out to 1.0-2.6, which puts the ray at 1.8 over
  // the wedge. The height is unchanged.
  holder.setLocalScale({2.0f, 1.0f, 2.0f});  // a bump widens the figure
  step();
  EXPECT_TRUE(world.raycast(from, down, 2.0f).has_value());
}

TEST_F(PhysicsScene, ShapesFollowTheirSettings) {
  SceneObject& o = engine.scene().create("post");
  // No Rigidbody here, so the shape is static. Its centre is 2 along x from the object, and the
  // casts below find each new shape and setting without a step between.
  auto& sphere = o.addComponent<SphereCollider>(0.25f, Vec3{2.0f, 0.0f, 0.0f});
  const Vec3 down{0.0f, -1.0f, 0.0f};
  const auto hit = world.raycast({2.0f, 1.0f, 0.0f}, down, 2.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 0.25f, 1e-3f);
  EXPECT_FALSE(world.raycast({0.0f, 1.0f, 0.0f}, down, 2.0f).has_value());
  sphere.setRadius(0.5f);
  EXPECT_NEAR(world.raycast({2.0f, 1.0f, 0.0f}, down, 2.0f)->point.y, 0.5f, 1e-3f);
  auto& box = o.addComponent<BoxCollider>(Vec3{1.0f});
  EXPECT_NEAR(world.raycast({0.0f, 1.0f, 0.0f}, down, 2.0f)->point.y, 0.5f, 1e-3f);
  box.setSize({1.0f, 3.0f, 1.0f});
  // The box is now 3 high with its top at 1.5, so this ray starts at 2 to begin above it.
  EXPECT_NEAR(world.raycast({0.0f, 2.0f, 0.0f}, down, 2.0f)->point.y, 1.5f, 1e-3f);
}

TEST_F(PhysicsScene, RemovingARigidbodyLeavesAStaticColliderAndRemovingTheColliderAShapelessBody) {
  SceneObject& o = engine.scene().create("thing");
  o.setPosition({0.0f, -0.5f, 0.0f});
  auto& rb = o.addComponent<Rigidbody>();
  auto& box = o.addComponent<BoxCollider>(Vec3{0.4f});
  // Without its body the collider stays in the world as static, so rays still find it while
  // gravity no longer moves the object.
  engine.scene().destroy(rb);
  step(10);
  EXPECT_EQ(o.position(), (Vec3{0.0f, -0.5f, 0.0f}));  // static now: gravity no longer moves it
  ASSERT_TRUE(world.raycast({0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 1.0f).has_value());
  auto& again = o.addComponent<Rigidbody>();
  engine.scene().destroy(box);
  step(10);
  EXPECT_TRUE(again.isSimulated());
  // 0.2 s of falling from -0.5 covers about 0.2 units and ends near -0.7.
  EXPECT_LT(o.position().y, -0.6f);  // falls, touching nothing
  EXPECT_FALSE(world.raycast({0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 3.0f).has_value());
}

TEST_F(PhysicsScene, SeveralCollidersOnOneBodyDoNotPushEachOther) {
  SceneObject& o = engine.scene().create("dumbbell");
  auto& rb = o.addComponent<Rigidbody>();
  o.addComponent<SphereCollider>(0.2f, Vec3{-0.3f, 0.0f, 0.0f});
  o.addComponent<SphereCollider>(0.2f, Vec3{0.3f, 0.0f, 0.0f});
  // The box reaches 0.25 to each side and the spheres come in to 0.1, so the shapes overlap. A
  // push between them would show up as sideways speed or spin.
  o.addComponent<BoxCollider>(Vec3{0.5f});
  step(10);
  // Ten steps make 0.2 s of free fall, with no part of it lost to contacts.
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.2f, 1e-3f);
  EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-6f);
  EXPECT_EQ(glm::length(rb.angularVelocity()), 0.0f);
}

TEST_F(PhysicsScene, RayCastHitsTheFirstLayerFifteenWedgeWithinReachOnly) {
  wedge("near", -0.5f, false);
  wedge("far", -2.0f, false);
  SceneObject& other = wedge("otherLayer", -0.2f, false);
  other.setLayer(3);
  step();  // layer changes reach the world at the next step
  const std::uint32_t mask = PhysicsWorld::layerBit(14) | PhysicsWorld::layerBit(15);
  // The direction is three units long while the reach is 1. The hit at 0.45 shows that distances
  // are measured in units and not in lengths of the given direction.
  const auto hit = world.raycast({0.0f, 0.0f, 0.9f}, {0.0f, -3.0f, 0.0f}, 1.0f, mask);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object->name(), "near");
  EXPECT_EQ(hit->collider, hit->object->getComponent<Collider>());
  EXPECT_NEAR(hit->distance, 0.45f, 0.01f);
  EXPECT_NEAR(hit->point.y, -0.45f, 0.01f);
  EXPECT_GT(hit->normal.y, 0.99f);
  // From -0.9 the far wedge's top at -1.95 is 1.05 away, just out of reach, and the near wedge is
  // above the start.
  EXPECT_FALSE(world.raycast({0.0f, -0.9f, 0.9f}, {0.0f, -1.0f, 0.0f}, 1.0f, mask).has_value());
  // Without a mask the wedge on layer 3 counts too, and its top at -0.15 is the first thing met.
  EXPECT_EQ(world.raycast({0.0f, 0.0f, 0.9f}, {0.0f, -1.0f, 0.0f}, 1.0f)->object->name(), "otherLayer");
}

TEST_F(PhysicsScene, RayCastsSeeTriggersAsTheWorldSettingSays) {
  wedge("gate", -0.5f, true);
  const Vec3 from{0.0f, 0.0f, 0.9f};
  const Vec3 down{0.0f, -1.0f, 0.0f};
  EXPECT_TRUE(world.raycast(from, down, 1.0f).has_value());
  // Applies to all casts of this world. Solid shapes are not affected, and the wedge itself stays
  // a trigger.
  world.setQueriesHitTriggers(false);
  EXPECT_FALSE(world.raycast(from, down, 1.0f).has_value());
}

TEST_F(PhysicsScene, RayCastRejectsDegenerateRays) {
  wedge("wall", -0.5f, false);
  const Vec3 from{0.0f, 0.0f, 0.9f};
  // The wall's top is 0.45 below the start, so only the bad input can explain a miss. A zero
  // direction has no way to go, and a reach of zero or less covers nothing.
  EXPECT_FALSE(world.raycast(from, Vec3{0.0f}, 1.0f).has_value());
  EXPECT_FALSE(world.raycast(from, {0.0f, -1.0f, 0.0f}, 0.0f).has_value());
  EXPECT_FALSE(world.raycast(from, {0.0f, -1.0f, 0.0f}, -1.0f).has_value());
}

/// A fast ball with 0.02 s steps must not cross a 0.1-thick wedge unreported, whatever the phase
/// of its steps against the wedge, for a trigger and for a solid wedge, and when the wedge turns.
/// The ball is tiny, so that at some phases no step ends with it inside the wedge.
TEST(PhysicsTunnelling, FastBallNeverPassesAThinWedgeUnreported) {
  struct Case {
    bool trigger;
    float spinDegreesPerStep;
  };
  for (const Case c : {Case{true, 0.0f}, Case{false, 0.0f}, Case{true, 3.0f}, Case{false, 3.0f}}) {
    // The starts differ by 0.005, so 24 of them spread over 0.115, nearly the whole 0.12 the ball
    // moves in a step.
    for (int phase = 0; phase < 24; ++phase) {
      Events events;
      Engine engine;
      engine.addSystem(std::make_unique<PhysicsWorld>());
      SceneObject& holder = engine.scene().create("holder");
      SceneObject& w = engine.scene().create("wedge", &holder);
      w.addComponent<Rigidbody>().setConstraints(RigidbodyConstraints::FreezeAll);
      w.addComponent<MeshCollider>(testing_support::ringWedge(0.5f, 1.3f, -40.0f, 40.0f, 0.1f)).setTrigger(c.trigger);
      SceneObject& ball = engine.scene().create("ball");
      ball.setPosition({0.0f, 0.3f + 0.005f * static_cast<float>(phase), 0.9f});
      auto& rb = ball.addComponent<Rigidbody>();
      rb.setUseGravity(false);
      // With a radius of 0.001 the ball can be above the 0.1-thick wedge at the end of one step
      // and below it at the next, so checking only end positions would miss it.
      ball.addComponent<SphereCollider>(0.001f);
      ball.addComponent<ContactProbe>(&events);
      rb.setVelocity({0.0f, -6.0f, 0.0f});
      for (int i = 0; i < 20; ++i) {
        // The ball arrives within the first few steps, when 3 degrees a step have turned the wedge
        // by about 12 at most, so its 40 degrees to each side still cover the ball's path.
        holder.rotate({0.0f, c.spinDegreesPerStep, 0.0f});
        engine.frame(kStep);
      }
      const std::string expected = c.trigger ? "ball trigger wedge" : "ball collision wedge";
      // Only the ball carries a probe, so exactly one entry is expected: none would be a ball that
      // slipped through, two a contact reported twice.
      EXPECT_EQ(events, Events{expected}) << "trigger " << c.trigger << " spin " << c.spinDegreesPerStep
                                          << " phase " << phase;
    }
  }
}

/// Builds a small column, drops pieces and drives a ball; answers every body's final position.
std::vector<Vec3> runColumnScene() {
  Events events;
  Engine engine;
  engine.addSystem(std::make_unique<PhysicsWorld>());
  SceneObject& holder = engine.scene().create("holder");
  std::vector<Rigidbody*> bodies;
  for (int f = 0; f < 5; ++f) {
    SceneObject& figure = engine.scene().create("figure", &holder);
    figure.setLocalPosition({0.0f, -0.3f * static_cast<float>(f), 0.0f});
    for (int p = 0; p < 8; ++p) {
      SceneObject& part = engine.scene().create("part", &figure);
      part.setLocalEulerAngles({0.0f, 45.0f * static_cast<float>(p), 0.0f});
      auto& rb = part.addComponent<Rigidbody>();
      rb.setConstraints(RigidbodyConstraints::FreezeAll);
      // Parts 0, 3 and 6 of each figure are solid and the others are triggers, so the run goes
      // through both kinds of contact.
      part.addComponent<MeshCollider>(testing_support::ringWedge(0.3f, 1.0f, -22.0f, 22.0f, 0.1f)).setTrigger(p % 3 != 0);
      bodies.push_back(&rb);
    }
  }
  SceneObject& ball = engine.scene().create("ball");
  ball.setPosition({0.0f, 0.4f, 0.7f});
  auto& ballBody = ball.addComponent<Rigidbody>();
  ballBody.setUseGravity(false);
  ball.addComponent<BoxCollider>(Vec3{0.2f});
  ballBody.setVelocity({0.0f, -6.0f, 0.0f});
  for (int i = 0; i < 120; ++i) {
    holder.rotate({0.0f, 2.0f, 0.0f});
    if (i == 10) {  // release a figure's parts, as a smash does
      // Bodies are stored figure by figure, eight each, so 8 to 15 are the parts of the second
      // figure.
      for (std::size_t k = 8; k < 16; ++k) {
        bodies[k]->setConstraints(RigidbodyConstraints::None);
        bodies[k]->setVelocity({k % 2 == 0 ? 8.0f : -8.0f, 8.0f, 8.0f});
        bodies[k]->setAngularVelocity({static_cast<float>(k), 3.0f, -2.0f});
      }
    }
    // A frame of 1/60 s is shorter than a fixed step of 0.02 s, so some frames run no step and
    // carry their time over. That carrying has to repeat exactly as well.
    engine.frame(1.0 / 60.0);
  }
  std::vector<Vec3> out;
  for (Rigidbody* rb : bodies) {
    out.push_back(rb->position());
  }
  // The ball comes last, after the 40 parts; both runs build the same order, so positions can be
  // compared by index.
  out.push_back(ballBody.position());
  return out;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsGiveIdenticalPositions) {
  const std::vector<Vec3> first = runColumnScene();
  const std::vector<Vec3> second = runColumnScene();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Compared without tolerance: the smallest difference in one step would grow through later
    // contacts.
    EXPECT_EQ(first[i], second[i]) << "body " << i;
  }
  EXPECT_NE(first[8], first[0]);  // the released pieces did fly
}

TEST(PhysicsWithoutWorld, ComponentsStoreTheirValuesAndSimulateNothing) {
  Engine engine;
  SceneObject& o = engine.scene().create("lonely");
  auto& rb = o.addComponent<Rigidbody>();
  auto& box = o.addComponent<BoxCollider>();
  rb.setVelocity({1.0f, 2.0f, 3.0f});
  rb.setPosition({4.0f, 5.0f, 6.0f});
  box.setTrigger(true);
  box.setEnabled(false);
  // Without a world nothing acts on the velocity, so the frame leaves the object where it was put.
  engine.frame(kStep);
  EXPECT_FALSE(rb.isSimulated());
  EXPECT_EQ(rb.velocity(), (Vec3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(o.position(), (Vec3{4.0f, 5.0f, 6.0f}));
  EXPECT_TRUE(box.isTrigger());
  // With no step to wait for, the move takes effect at once, unlike in a scene that has a world.
  rb.movePosition({0.0f, 1.0f, 0.0f});
  EXPECT_EQ(o.position(), (Vec3{0.0f, 1.0f, 0.0f}));
}

TEST(PhysicsTemplates, CopiesOfATemplateGetTheirOwnBodies) {
  Engine engine;
  PhysicsWorld& world = engine.addSystem(std::make_unique<PhysicsWorld>());
  // Objects under the template root are patterns for copying. Their components hold values but get
  // no bodies.
  SceneObject& t = engine.scene().create("piece", &engine.scene().templates());
  t.addComponent<Rigidbody>().setVelocity({0.0f, 1.0f, 0.0f});
  t.addComponent<SphereCollider>(0.2f).setTrigger(true);
  EXPECT_EQ(world.bodyCount(), 0u);  // nothing under the template root runs
  // Each copy becomes an active object of the scene, so it gets a body of its own, with the
  // trigger flag and velocity that were set on the template.
  SceneObject& a = engine.scene().instantiate(t);
  SceneObject& b = engine.scene().instantiate(t);
  EXPECT_EQ(world.bodyCount(), 2u);
  EXPECT_TRUE(the<Collider>(a).isTrigger());
  EXPECT_EQ(the<Rigidbody>(b).velocity(), (Vec3{0.0f, 1.0f, 0.0f}));
  EXPECT_TRUE(the<Rigidbody>(b).isSimulated());
}

}  // namespace
