// The finish platform: one finish per platform, the fire-mode hand-over, the burst and the wobble.
#include "BallProbe.h"
#include "FigureRig.h"

#include "effects/ParticleController.h"
#include "flow/GameController.h"
#include "obstacles/FinishPark.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using testing_support::BallProbe;
using testing_support::FigureRig;

// Sets a finish platform under the rig's core and drops a ball or a plain body on it, then checks
// that the finish is reported once, that fire mode ends on contact, and that the burst and the
// wobble run their course. Finishes are counted from the engine's trace, where the sink picks out
// the game's onFinish events, and bursts by counting the platform's children of that name. The
// constructor runs one frame, so the flow is awake before the first landing.
class FinishPlatform : public ::testing::Test {
 protected:
  FinishPlatform() {
    rig.engine.trace().setSink([this](std::string_view ev, const engine::Json& fields) {
      if (ev == "game" && fields["op"] == "onFinish") {
        ++finishes;
      }
    });
    // The game flow's single instance (it registers when it wakes), to hear the finish; it stays
    // disabled, so it never starts a game of its own.
    engine::SceneObject& flow = rig.engine.scene().create("Game");
    game = &flow.addComponent<GameController>();
    game->setEnabled(false);
    platform = &rig.engine.scene().instantiate(LevelAuthor::makeFinishTemplate(rig.engine.scene()), rig.core);
    park = platform->getComponent<FinishPark>();
    rig.frames(1);
  }
  int bursts() const {
    int n = 0;
    for (std::size_t i = 0; i < platform->childCount(); ++i) {
      n += platform->child(i)->name() == "Finish Burst" ? 1 : 0;
    }
    return n;
  }

  FigureRig rig;
  GameController* game = nullptr;
  engine::SceneObject* platform = nullptr;
  FinishPark* park = nullptr;
  int finishes = 0;
};

TEST_F(FinishPlatform, TheFirstLandingFinishesOnceAndLaterBouncesChangeNothing) {
  ASSERT_FALSE(park->Finished());
  BallProbe ball(rig.engine.scene(), {0.0f, 0.3f, 0.0f}, 4.0f);
  rig.frames(20);
  EXPECT_TRUE(park->Finished());
  EXPECT_TRUE(game->finished());
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(bursts(), 1);
  EXPECT_TRUE(park->m_coreObj->getComponent<ParticleController>()->HasEffects());
  // The ball rests on the platform, not in it.
  EXPECT_GT(ball.object->position().y, -0.15f);

  // Each round puts the ball back and sends it down at 4 units a second. The 60 frames in all are
  // too few for the first burst to remove itself, so a count of one means it is still there and no
  // second has joined it.
  for (int bounce = 0; bounce < 3; ++bounce) {
    ball.body->setPosition({0.0f, 0.3f, 0.0f});
    ball.body->setVelocity({0.0f, -4.0f, 0.0f});
    rig.frames(20);
  }
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(bursts(), 1);
}

TEST_F(FinishPlatform, ABallInFireModeLeavesFireModeThenLandsAndFinishes) {
  BallProbe ball(rig.engine.scene(), {0.0f, 0.3f, 0.0f}, 4.0f);
  ball.ball->SetSuperStatus(true);
  ASSERT_TRUE(ball.collider->isTrigger());
  rig.frames(20);
  EXPECT_FALSE(ball.ball->IsSuperTime());
  EXPECT_EQ(ball.ball->superChanges, 2);  // on, then off once by the platform
  EXPECT_TRUE(park->Finished());
  EXPECT_EQ(finishes, 1);
  // With nothing in its way the ball would cover 4 * 20 / 60 = 1.33 units and end near -1.03. The
  // limit is lower than the -0.15 of a plain landing, as a trigger can sink in before it turns
  // solid.
  EXPECT_GT(ball.object->position().y, -0.4f);  // it landed instead of passing through
}

TEST_F(FinishPlatform, TheBallsOwnBodyInFireModeLandsAndFinishesOnce) {
  BallProbe ball(rig.engine.scene(), {0.0f, 0.3f, 0.0f}, 4.0f, true, true);
  // Fire mode is switched through ball.controller here, not ball.ball, so the collider must turn
  // solid again by that body's own doing.
  ball.controller->SetSuperStatus(true);
  ASSERT_TRUE(ball.collider->isTrigger());
  rig.frames(20);
  EXPECT_FALSE(ball.controller->IsSuperTime());
  EXPECT_FALSE(ball.collider->isTrigger());
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(bursts(), 1);
  EXPECT_GT(ball.object->position().y, -0.4f);
}

TEST_F(FinishPlatform, ABodyWithoutTheBallsMoverChangesNothing) {
  BallProbe stone(rig.engine.scene(), {0.0f, 0.3f, 0.0f}, 4.0f, false);
  rig.frames(20);
  EXPECT_FALSE(park->Finished());
  EXPECT_EQ(finishes, 0);
  EXPECT_EQ(bursts(), 0);
}

TEST_F(FinishPlatform, TheBurstFliesAndRemovesItself) {
  BallProbe ball(rig.engine.scene(), {0.0f, 0.3f, 0.0f}, 4.0f);
  rig.frames(20);
  ASSERT_EQ(bursts(), 1);
  engine::SceneObject* burst = nullptr;
  for (std::size_t i = 0; i < platform->childCount(); ++i) {
    if (platform->child(i)->name() == "Finish Burst") {
      burst = platform->child(i);
    }
  }
  ASSERT_TRUE(burst->activeSelf());
  EXPECT_EQ(burst->localPosition(), engine::Vec3{0.0f});
  const engine::Vec3 start = burst->child(0)->localPosition();
  rig.frames(10);
  EXPECT_GT(glm::distance(burst->child(0)->localPosition(), start), 0.2f);
  // With the 20 and 10 frames before, this makes 150, so the burst is gone at most 2.5 s after it
  // began. The plain pointer to it must not be used after this.
  rig.frames(2 * 60);
  EXPECT_EQ(bursts(), 0);
}

TEST_F(FinishPlatform, TheWobblePassesItsFourScalesAndEndsWhereItBegan) {
  engine::SceneObject& body = *park->m_coreObj;
  ASSERT_EQ(body.localScale(), engine::Vec3{1.0f});
  park->ScaleEffect();
  park->ScaleEffect();  // a second wobble while one runs does nothing
  EXPECT_EQ(body.getComponent<ParticleController>()->EffectCount(), 4u);
  float widest = 1.0f;
  float narrowest = 1.0f;
  float secondPeak = 0.0f;
  int frames = 0;
  // The limit of 120 frames, two seconds, ends the loop even if the effects never run out.
  while (body.getComponent<ParticleController>()->HasEffects() && frames < 120) {
    rig.frames(1);
    ++frames;
    const float x = body.localScale().x;
    EXPECT_FLOAT_EQ(body.localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(body.localScale().z, x);
    widest = std::max(widest, x);
    narrowest = std::min(narrowest, x);
    // The second peak counts only once the dip to 0.92 has been reached; otherwise the first peak
    // of 1.2 would be taken for it.
    if (narrowest < 0.93f) {
      secondPeak = std::max(secondPeak, x);
    }
  }
  EXPECT_NEAR(widest, 1.2f, 1e-4f);
  EXPECT_NEAR(narrowest, 0.92f, 1e-4f);
  EXPECT_NEAR(secondPeak, 1.05f, 1e-4f);
  EXPECT_FLOAT_EQ(body.localScale().x, 1.0f);
  // 0.51 s of effects at 1/60 s a frame, each ending in the frame that reaches its length.
  EXPECT_GE(frames, 31);
  // 0.51 s is 30.6 frames, so 31 at the least. Rounding each of the four effects up to a whole
  // frame adds less than four, which stays below 35.
  EXPECT_LE(frames, 35);
}

TEST_F(FinishPlatform, SetColorTintsOnlyTheTopSurface) {
  const engine::Color tint{0.8f, 0.9f, 1.0f, 1.0f};
  park->SetColor(tint);
  EXPECT_EQ(park->m_topObj->drawnMaterial()->color(), tint);
  EXPECT_TRUE(park->m_topObj->hasOwnMaterial());
  const auto* bodyRenderer = park->m_coreObj->getComponent<engine::MeshRenderer>();
  EXPECT_NE(bodyRenderer->drawnMaterial()->color(), tint);
}

}  // namespace
