// What each effect kind does to its target, the named sub-target lookup, and the spin component.
#include "effects/EFFChangeTexture.h"
#include "effects/EFFGravity.h"
#include "effects/EFFMoveRigidTo.h"
#include "effects/EFFMoveTo.h"
#include "effects/EFFOpacity.h"
#include "effects/EFFRotateX.h"
#include "effects/EFFRotateY.h"
#include "effects/EFFRotateZ.h"
#include "effects/EFFScale.h"
#include "effects/EFFScore.h"
#include "effects/ParticleController.h"
#include "effects/RotateComponent.h"
#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs effects against a real engine in steps of 1/60 s and checks what they leave on their
// target. In the queue-driven tests an effect is handed to a ParticleController, e.frame()
// advances it, and its result is read back from the object or component it changed. The first
// frame applies the start value, the last the end value, so many tests look at frame one and then
// run the queue dry. The queue owns an added effect and frees it when it ends, so a kept pointer
// is good only while the effect is queued. The named-lookup test works without a queue, and the
// physics and spin tests build their own engine.
constexpr double kFrame = 1.0 / 60.0;

class EffectKinds : public ::testing::Test {
 protected:
  // Members initialise in declaration order: obj needs the engine and queue needs obj, so these
  // three lines can't be reordered.
  engine::Engine e;
  engine::SceneObject& obj = e.scene().create("target");
  ParticleController& queue = obj.addComponent<ParticleController>();

  // Stops after 600 frames (10 s) so that an effect that never ends can't hang the test. Reaching
  // the limit reports nothing; the caller's own expectations must catch it. An empty queue runs no
  // frame.
  void runUntilEmpty() {
    for (int i = 0; i < 600 && queue.HasEffects(); ++i) {
      e.frame(kFrame);
    }
  }
};

TEST_F(EffectKinds, ScoreCountsFromZeroTo37FastThenSlowlyWithoutOvershoot) {
  auto& label = obj.addComponent<engine::Text>();
  queue.AddEffect(std::make_unique<EFFScore>(0, 37, 0.4f));
  std::vector<int> shown;
  // Samples the label once a frame, the final frame included. The bound of 100 keeps a stuck
  // effect finite, and the size assertions below then fail before shown[12] is read. std::stoi
  // throws unless the first frame has already put a number in the label.
  while (queue.HasEffects() && shown.size() < 100) {
    e.frame(kFrame);
    shown.push_back(std::stoi(label.text));
  }
  // 0.4 s from frame 1: 25 frames, or 26 where 0.4f rounds above the sum of frame times.
  ASSERT_GE(shown.size(), 25u);
  ASSERT_LE(shown.size(), 26u);
  EXPECT_EQ(shown.front(), 0);
  EXPECT_EQ(shown.back(), 37);
  EXPECT_EQ(label.text, "37");
  for (std::size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_LE(shown[i], 37);
  }
  // Ease-out: more than half the count is done in the first half of the time.
  const int firstHalf = shown[12] - shown[0];
  // Sample 12 is 12 frames after the first, 0.2 s of the 0.4 s. With 37 in total, the check below
  // needs at least 25 counted by then: 25 against 12 passes, 24 against 13 does not.
  const int secondHalf = shown.back() - shown[12];
  EXPECT_GT(firstHalf, 2 * secondHalf);
}

TEST_F(EffectKinds, ScoreWithoutLabelDoesNothingAndCountsDownToo) {
  queue.AddEffect(std::make_unique<EFFScore>(0, 37, 0.1f));
  runUntilEmpty();  // no label: nothing to show, nothing breaks
  auto& label = obj.addComponent<engine::Text>();
  // Added only once the label exists. The range crosses zero, so the minus sign is covered as well
  // as the downward direction.
  queue.AddEffect(std::make_unique<EFFScore>(10, -5, 0.1f));
  e.frame(kFrame);
  EXPECT_EQ(label.text, "10");
  runUntilEmpty();
  EXPECT_EQ(label.text, "-5");
}

// Uses an effect outside any queue, so its root object is set by hand. The two misses before
// "Holder" also show that a failed search isn't remembered: the next name is looked up afresh.
TEST_F(EffectKinds, NamedSubTargetIsADirectChildFoundOnceAndCached) {
  engine::SceneObject& holder = e.scene().create("Holder", &obj);
  engine::SceneObject& grandchild = e.scene().create("Deep", &holder);
  (void)grandchild;
  // Scale values and length are irrelevant here; the effect is never started.
  auto fx = std::make_unique<EFFScale>(1.0f, 2.0f, 1.0f, false);
  fx->SetTargetObj(&obj);
  fx->SetTargetObjName("Deep");
  EXPECT_EQ(fx->GetTargetObj(), nullptr) << "grandchildren are not searched";
  fx->SetTargetObjName("holder");
  EXPECT_EQ(fx->GetTargetObj(), nullptr) << "names match case-sensitively";
  fx->SetTargetObjName("Holder");
  EXPECT_EQ(fx->GetTargetObj(), &holder);
  // Found once: the cache answers even after the child is renamed...
  holder.setName("Renamed");
  EXPECT_EQ(fx->GetTargetObj(), &holder);
  // ...until the child is destroyed; then the search runs again and finds a newcomer.
  e.scene().destroy(holder);
  // No frame runs between the destroy and this lookup, so the cached child must be dropped at
  // once. This miss must not stick either, or the newcomer below would not be found.
  EXPECT_EQ(fx->GetTargetObj(), nullptr);
  engine::SceneObject& late = e.scene().create("Holder", &obj);
  EXPECT_EQ(fx->GetTargetObj(), &late);
}

TEST_F(EffectKinds, FirstOfSeveralChildrenWithTheNameIsTheTarget) {
  engine::SceneObject& a = e.scene().create("Part", &obj);
  engine::SceneObject& b = e.scene().create("Part", &obj);
  auto* fx = queue.AddEffect(std::make_unique<EFFScale>(1.0f, 2.0f, 0.1f, false));
  // The name is set after AddEffect has aimed the effect at obj, and before the first frame. The
  // search therefore starts from obj's children, and obj itself must stay unscaled.
  fx->SetTargetObjName("Part");
  runUntilEmpty();
  EXPECT_EQ(a.localScale(), engine::Vec3(2.0f));
  EXPECT_EQ(b.localScale(), engine::Vec3(1.0f));
  EXPECT_EQ(obj.localScale(), engine::Vec3(1.0f));
}

// The name becomes the suffix of the generated test's name, so it must be unique and made of
// letters or digits. The axis indexes a Vec3, so it must be 0, 1 or 2.
struct RotateCase {
  const char* name;
  int axis;
};

class RotateKinds : public EffectKinds, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateKinds, TurnsOneAxisAndLeavesTheOtherTwo) {
  // Three different non-zero angles, so that a mixed-up axis shows. For axis 0 the x angle drops
  // from 10 to the effect's start of 0 and ends at 45, while 20 and 30 stay.
  const engine::Vec3 before{10.0f, 20.0f, 30.0f};
  obj.setLocalEulerAngles(before);
  const int axis = GetParam().axis;
  std::unique_ptr<Effect> fx;
  if (axis == 0) {
    fx = std::make_unique<EFFRotateX>(0.0f, 45.0f, 0.2f, false);
  } else if (axis == 1) {
    fx = std::make_unique<EFFRotateY>(0.0f, 90.0f, 0.2f, false);
  } else {
    fx = std::make_unique<EFFRotateZ>(0.0f, 60.0f, 0.2f, false);
  }
  // Repeats the end angles passed to the constructors above; change both together.
  const float to = axis == 0 ? 45.0f : axis == 1 ? 90.0f : 60.0f;
  queue.AddEffect(std::move(fx));
  e.frame(kFrame);
  EXPECT_NEAR(obj.localEulerAngles()[axis], 0.0f, 1e-3f) << "the first frame is at the start angle";
  runUntilEmpty();
  const engine::Vec3 after = obj.localEulerAngles();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(after[i], i == axis ? to : before[i], 1e-2f) << "axis " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(EachAxis, RotateKinds,
                         ::testing::Values(RotateCase{"X", 0}, RotateCase{"Y", 1}, RotateCase{"Z", 2}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(EffectKinds, OpacityFadesTheImageAlphaAndKeepsItsColour) {
  auto& image = obj.addComponent<engine::Image>();
  // The alpha of 0.3 differs from both ends of the fade, so the first frame proves that the effect
  // sets its own start value instead of fading from the current one.
  image.color = {0.2f, 0.4f, 0.6f, 0.3f};
  queue.AddEffect(std::make_unique<EFFOpacity>(1.0f, 0.0f, 0.2f, false));
  e.frame(kFrame);
  EXPECT_FLOAT_EQ(image.color.a, 1.0f) << "starts at its from-alpha";
  e.frame(kFrame);
  EXPECT_LT(image.color.a, 1.0f);
  runUntilEmpty();
  // The extra parentheses are needed: the preprocessor would split the braced list at its commas
  // into separate macro arguments.
  EXPECT_EQ(image.color, (engine::Color{0.2f, 0.4f, 0.6f, 0.0f}));
}

// The parent sits at y = 10, which makes world and local targets differ. The child gets its own
// controller because the fixture's queue drives obj.
TEST_F(EffectKinds, MoveToReachesItsEndInWorldOrLocalTerms) {
  engine::SceneObject& parent = e.scene().create("parent");
  parent.setPosition({0.0f, 10.0f, 0.0f});
  engine::SceneObject& child = e.scene().create("child", &parent);
  auto& q = child.addComponent<ParticleController>();
  auto* world = q.AddEffect(std::make_unique<EFFMoveTo>(engine::Vec3{1.0f, 2.0f, 3.0f}, false, 0.1f, false));
  for (int i = 0; i < 30 && q.HasEffects(); ++i) {
    // The order of the conditions matters: comparing with the queue's back effect first proves
    // that world is still queued, and so not freed, before it is dereferenced.
    if (q.BackEffect() == world && world->isStarted()) {
      EXPECT_EQ(world->startPos(), (engine::Vec3{0.0f, 10.0f, 0.0f}));
      EXPECT_EQ(world->endPos(), (engine::Vec3{1.0f, 2.0f, 3.0f}));
    }
    e.frame(kFrame);
  }
  EXPECT_EQ(child.position(), (engine::Vec3{1.0f, 2.0f, 3.0f}));
  // With the local flag set, y = 1 is relative to the parent, which gives 11 in world terms.
  q.AddEffect(std::make_unique<EFFMoveTo>(engine::Vec3{0.0f, 1.0f, 0.0f}, true, 0.1f, false));
  for (int i = 0; i < 30 && q.HasEffects(); ++i) {
    e.frame(kFrame);
  }
  EXPECT_EQ(child.localPosition(), (engine::Vec3{0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(child.position(), (engine::Vec3{0.0f, 11.0f, 0.0f}));
}

TEST(EffectMoveRigid, BodyMovesThroughThePhysicsStepAndArrivesAtTheEnd) {
  engine::Engine e;
  // The physics system is added before the body is created, and the plain fixture has none, so
  // this test builds its own engine.
  e.addSystem(std::make_unique<engine::PhysicsWorld>());
  auto& ball = e.scene().create("ball");
  ball.setPosition({0.0f, 5.0f, 0.0f});
  auto& body = ball.addComponent<engine::Rigidbody>();
  body.setKinematic(true);
  auto& q = ball.addComponent<ParticleController>();
  auto* fx = q.AddEffect(std::make_unique<EFFMoveRigidTo>(engine::Vec3{0.0f, 7.0f, 0.0f}, 0.3f, false));
  e.frame(kFrame);
  EXPECT_EQ(fx->startPos(), (engine::Vec3{0.0f, 5.0f, 0.0f}));
  EXPECT_EQ(fx->endPos(), (engine::Vec3{0.0f, 7.0f, 0.0f}));
  EXPECT_FLOAT_EQ(ball.position().y, 5.0f) << "the move waits for the next physics step";
  float last = 5.0f;
  for (int i = 0; i < 60 && q.HasEffects(); ++i) {
    e.frame(kFrame);
    // Equality is allowed because the body moves at physics steps, and a frame may pass without
    // changing its position, as the first one did.
    EXPECT_GE(ball.position().y, last);
    last = ball.position().y;
  }
  e.frame(kFrame);  // the last move lands at the step after the effect's final frame
  e.frame(kFrame);
  EXPECT_NEAR(ball.position().y, 7.0f, 1e-4f);
}

// The starting velocity is a distance per frame, not per second. It loses 0.5/60 each frame and so
// reaches zero at frame 24. Samples 10 and 20 lie before that peak, samples 100 and 110 after it.
TEST_F(EffectKinds, GravityPushesUpThenFallsForTwoSeconds) {
  queue.AddEffect(std::make_unique<EFFGravity>(engine::Vec3{0.0f, 0.2f, 0.0f}));
  std::vector<float> ys;
  for (int i = 0; i < 200 && queue.HasEffects(); ++i) {
    e.frame(kFrame);
    ys.push_back(obj.position().y);
  }
  // Two seconds of frames (plus one where the float sum falls short of 2); the last only ends it.
  ASSERT_GE(ys.size(), 120u);
  ASSERT_LE(ys.size(), 121u);
  // The velocity is added once a frame: 0.2 less 0.5/60 in the first frame.
  EXPECT_NEAR(ys[0], 0.2f - 0.5f / 60.0f, 1e-5f);
  // It rises while the velocity is positive (0.2 / 0.5 = 0.4 s), then falls.
  EXPECT_GT(ys[20], ys[10]);
  EXPECT_LT(ys[110], ys[100]);
  EXPECT_EQ(ys.back(), ys[ys.size() - 2]) << "the frame at the end no longer moves";
}

TEST_F(EffectKinds, ChangeTextureSwapsAtTheEndAndKeepsTheRectangle) {
  auto& renderer = obj.addComponent<engine::SpriteRenderer>();
  auto oldTex = std::make_shared<const engine::Texture>(engine::Texture{"old", 64, 64, {}});
  auto newTex = std::make_shared<const engine::Texture>(engine::Texture{"new", 128, 128, {}});
  // The new texture is larger and the pivot is in a corner, so the checks can tell what is kept
  // from what is reset: the rectangle stays in its old pixels, while the pivot moves to the
  // centre.
  renderer.sprite = std::make_shared<const engine::Sprite>(engine::Sprite{oldTex, {8.0f, 8.0f, 32.0f, 16.0f}, {0.0f, 0.0f}});
  queue.AddEffect(std::make_unique<EFFChangeTexture>(&renderer, newTex, 0.1f, false));
  e.frame(kFrame);
  EXPECT_EQ(renderer.sprite->texture, oldTex);
  runUntilEmpty();
  EXPECT_EQ(renderer.sprite->texture, newTex);
  EXPECT_EQ(renderer.sprite->rect, (engine::Vec4{8.0f, 8.0f, 32.0f, 16.0f}));
  EXPECT_EQ(renderer.sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
  // Without a renderer the effect just ends.
  queue.AddEffect(std::make_unique<EFFChangeTexture>(nullptr, newTex, 0.0f, false));
  runUntilEmpty();
  // Needed because runUntilEmpty also returns at its frame limit.
  EXPECT_FALSE(queue.HasEffects());
}

// The speed is in radians per second and the angle follows from the engine's time, so a turn at
// speed 1 takes 2 pi seconds.
TEST(RotateComponentSpin, SpeedOneTurnsOnceIn2PiSecondsAbsolutely) {
  engine::Engine e;
  auto& o = e.scene().create("holder");
  auto& spin = o.addComponent<RotateComponent>();
  spin.m_speed = 1.0f;
  const engine::Vec3 x{1.0f, 0.0f, 0.0f};
  constexpr double kTurn = 2.0 * 3.14159265358979323846;
  int frames = 0;
  // Runs whole frames while more than one remains. A turn is about 376.99 frames, so 376 run here
  // and the shorter frame after the loop covers the rest.
  while (kTurn - e.time().timeAsDouble() > kFrame) {
    e.frame(kFrame);
    ++frames;
    if (frames == 30) {
      // A turn of t radians about up takes the x axis to (cos t, 0, -sin t).
      const float t = e.time().time();
      const engine::Vec3 r = o.rotation() * x;
      EXPECT_NEAR(r.x, std::cos(t), 1e-5f);
      EXPECT_NEAR(r.y, 0.0f, 1e-6f);
      EXPECT_NEAR(r.z, -std::sin(t), 1e-5f);
      // Absolute, not accumulated: a rotation set from outside is replaced next frame.
      o.setRotation(engine::eulerDegrees(30.0f, 0.0f, 10.0f));
    }
  }
  e.frame(kTurn - e.time().timeAsDouble());  // lands on 2 pi seconds
  const engine::Vec3 r = o.rotation() * x;
  EXPECT_NEAR(r.x, 1.0f, 1e-5f) << "one full turn";
  EXPECT_NEAR(r.z, 0.0f, 1e-5f);
  // The x axis alone would not reveal a rotation about itself, so the up axis is checked too.
  EXPECT_NEAR((o.rotation() * engine::Vec3{0.0f, 1.0f, 0.0f}).y, 1.0f, 1e-6f) << "no tilt";
}

}  // namespace
