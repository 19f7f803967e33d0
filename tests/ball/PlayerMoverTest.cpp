// The ball's movement: touch-downs, the bounce curve, drive and settle, wall contacts and death.
#include "app/StateSnapshot.h"
#include "ball/BallRig.h"

#include "effects/EFFMoveRigidTo.h"
#include "effects/ParticleController.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace {

using balltest::BallRig;

class BallMover : public BallRig {
 protected:
  /// The finger goes down (as the play field's press would drive the ball) and the drive smashes
  /// `smashed` figures.
  void pressWithSmashes(int smashed) {
    e.input().queue({engine::InputEvent::Type::PointerDown, {}, {0.5f, 0.6f}});
    mover->PresseMove(true);
    body->setDestroyCount(smashed);
  }
  void releaseByFinger() {
    e.input().queue({engine::InputEvent::Type::PointerUp, {}, {0.5f, 0.6f}});
  }
  std::size_t puffs() { return roots("BallPuff"); }
};

TEST_F(BallMover, FirstFrameAfterInitIsATouchDownOnceTheAppHasRunPastTheGap) {
  // Before 0.2 s since start the gap to "the last touch-down" (0 after Init) is too short.
  frames(1);
  EXPECT_EQ(jumps(), 0u);
  runFor(0.5);
  mover->Init();
  const std::size_t before = jumps();
  const std::size_t puffsBefore = puffs();
  frames(1);
  EXPECT_EQ(jumps(), before + 1);
  EXPECT_EQ(puffs(), puffsBefore + 1);
  EXPECT_NEAR(ballPos().y, 0.0f, 1e-4f);  // at the rest height, vPos
  frames(1);
  EXPECT_EQ(jumps(), before + 1);  // one event per bounce
}

TEST_F(BallMover, BounceStaysWithinItsHeightAndScaleAndTouchesDownOncePerBounce) {
  runFor(0.5);
  mover->Init(engine::Vec3{0.0f, -2.0f, 0.0f});
  const std::size_t before = jumps();
  float lowest = 1e9f;
  float highest = -1e9f;
  float widest = 1.0f;
  float narrowest = 1.0f;
  for (int i = 0; i < 126; ++i) {  // 2.1 s: the first touch-down and four bounces (pi / 6 s each)
    frames(1);
    const float y = ballPos().y;
    const engine::Vec3 s = refs.ball->localScale();
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    widest = std::max(widest, s.x);
    narrowest = std::min(narrowest, s.x);
    ASSERT_GE(y, -2.0f - 1e-4f);
    ASSERT_LE(y, -2.0f + 1.1f + 1e-4f);
    ASSERT_FLOAT_EQ(s.x, s.z);
    ASSERT_NEAR(s.x + s.y, 2.0f, 1e-5f);  // wider exactly as much as it is lower
    ASSERT_GE(s.x, 0.85f - 1e-5f);
    ASSERT_LE(s.x, 1.15f + 1e-5f);
  }
  EXPECT_GT(highest, -2.0f + 1.05f);
  EXPECT_LT(lowest, -2.0f + 0.05f);
  EXPECT_GT(widest, 1.13f);
  EXPECT_LT(narrowest, 0.87f);
  EXPECT_EQ(jumps() - before, 5u);
}

TEST_F(BallMover, DrivingMovesTheBallDownAtItsSpeed) {
  runFor(0.3);
  mover->Init();
  frames(1);
  const float y0 = ballPos().y;
  mover->PresseMove(true);
  EXPECT_EQ(body->DestroyCount(), 0);
  EXPECT_EQ(refs.ball->localScale(), engine::Vec3{1.0f});
  runFor(0.5);
  EXPECT_NEAR(y0 - ballPos().y, 3.0f, 0.15f);
  EXPECT_TRUE(mover->IsMoving());
  EXPECT_NEAR(mover->MoveTime(), 0.5f, 0.02f);
}

TEST_F(BallMover, PressWhoseFirstContactIsAWallKillsAtOnce) {
  runFor(0.3);
  mover->PresseMove(true);
  frames(1);
  mover->BossEnemyEnter();
  EXPECT_TRUE(mover->IsKill());
  EXPECT_EQ(crashes(), 1u);
  EXPECT_TRUE(body->IsPlayerDeath());
  EXPECT_FALSE(refs.ball->getComponent<engine::BoxCollider>()->enabled());
}

struct HaltCase {
  double releaseAfter;  // seconds after the wall contact
  bool dies;
};

class BallHalt : public BallMover, public ::testing::WithParamInterface<HaltCase> {};

TEST_P(BallHalt, HaltAfterSmashesSurvivesOnlyAQuickRelease) {
  runFor(0.3);
  pressWithSmashes(2);
  frames(2);
  mover->BossEnemyEnter();
  ASSERT_FALSE(mover->IsKill());
  ASSERT_TRUE(mover->IsStopping());
  runFor(GetParam().releaseAfter);
  releaseByFinger();
  runFor(0.5);
  EXPECT_EQ(mover->IsKill(), GetParam().dies);
  EXPECT_EQ(crashes(), GetParam().dies ? 1u : 0u);
  if (!GetParam().dies) {
    EXPECT_FALSE(mover->IsStopping());
    EXPECT_GT(jumps(), 0u);  // bouncing again
  }
}

INSTANTIATE_TEST_SUITE_P(ReleaseTimes, BallHalt, ::testing::Values(HaltCase{0.1, false}, HaltCase{0.2, true}),
                         [](const auto& p) { return p.param.dies ? "LateReleaseDies" : "QuickReleaseSurvives"; });

struct SettleCase {
  int smashed;
  float below;  // settle target under the attack position
};

class BallSettle : public BallMover, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(BallSettle, ReleaseGlidesTowardsTheSettleTarget) {
  runFor(0.3);
  mover->Init();
  runFor(0.25);  // near the top of the bounce, well above either target
  const float atk = mover->CurAtkPos().y;
  pressWithSmashes(GetParam().smashed);
  frames(1);
  mover->PresseMove(false);
  const float target = atk - GetParam().below;
  EXPECT_NEAR(mover->PlayerPos().y, target, 1e-4f);  // what the camera follows
  auto* queue = refs.ball->getComponent<ParticleController>();
  const auto* glide = dynamic_cast<const EFFMoveRigidTo*>(queue->BackEffect());
  ASSERT_NE(glide, nullptr);
  EXPECT_NEAR(glide->endPos().y, target, 1e-4f);
  const float released = ballPos().y;
  frames(4);
  EXPECT_LT(ballPos().y, released - 0.5f * (released - target));
  EXPECT_GT(ballPos().y, target);
}

INSTANTIATE_TEST_SUITE_P(Smashes, BallSettle, ::testing::Values(SettleCase{0, 0.36f}, SettleCase{1, 0.3f}),
                         [](const auto& p) { return p.param.smashed == 0 ? "NothingSmashed" : "OneSmashed"; });

TEST_F(BallMover, ReleaseWhileASettleRunsAddsNoSecondMove) {
  runFor(0.3);
  auto* queue = refs.ball->getComponent<ParticleController>();
  mover->PresseMove(true);
  frames(1);
  mover->PresseMove(false);
  ASSERT_EQ(queue->EffectCount(), 1u);
  frames(1);
  body->setDestroyCount(0);
  mover->PresseMove(true);
  body->setDestroyCount(1);
  mover->PresseMove(false);
  EXPECT_EQ(queue->EffectCount(), 1u);
  // The phase and the settle target still follow the second release.
  EXPECT_NEAR(mover->PlayerPos().y, mover->CurAtkPos().y - 0.3f, 1e-4f);
}

TEST_F(BallMover, AfterDeathNoWallContactOrFrameCrashesAgain) {
  runFor(0.3);
  pressWithSmashes(1);
  mover->BossEnemyEnter();
  runFor(0.3);  // held past the grace time
  ASSERT_TRUE(mover->IsKill());
  ASSERT_EQ(crashes(), 1u);
  const engine::SceneObject* parts = body->BallParts();
  mover->BossEnemyEnter();
  mover->PresseMove(true);
  mover->BossEnemyEnter();
  mover->PresseMove(false);
  const std::size_t jumpsAtDeath = jumps();
  runFor(1.0);
  EXPECT_EQ(crashes(), 1u);
  EXPECT_EQ(body->BallParts(), parts);  // no second broken copy
  EXPECT_EQ(jumps(), jumpsAtDeath);     // no bounce either
}

// Holding the finger (or the space key) after a death must not drive the broken ball down the
// column, with the camera after it, behind the game-over screen.
TEST_F(BallMover, DeadBallStaysWhereItDiedWhateverTheFingerDoes) {
  runFor(0.3);
  mover->PresseMove(true);
  mover->BossEnemyEnter();
  ASSERT_TRUE(mover->IsKill());
  runFor(0.2);  // the settle onto the wall is over
  const engine::Vec3 diedAt = ballPos();
  mover->PresseMove(false);
  mover->PresseMove(true);
  runFor(0.5);
  EXPECT_NEAR(ballPos().y, diedAt.y, 1e-4f);
  EXPECT_NEAR(mover->PlayerPos().y, diedAt.y, 1e-4f);  // what the camera follows stays put too
  mover->PresseMove(false);
  mover->PresseMove(true);
  runFor(0.5);
  EXPECT_NEAR(ballPos().y, diedAt.y, 1e-4f);
  EXPECT_EQ(app::StateSnapshot::ball(*mover)["state"], "dead");
}

TEST_F(BallMover, InitBringsADeadBallBackToABounce) {
  runFor(0.3);
  mover->PresseMove(true);
  mover->BossEnemyEnter();
  ASSERT_TRUE(mover->IsKill());
  mover->Init(engine::Vec3{0.0f, -1.0f, 0.0f});
  body->Init();
  EXPECT_FALSE(mover->IsKill());
  EXPECT_FALSE(body->IsPlayerDeath());
  EXPECT_TRUE(refs.ball->getComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(mover->CurAtkPos(), (engine::Vec3{0.0f, -0.7f, 0.0f}));
  frames(1);
  EXPECT_NEAR(ballPos().y, -1.0f, 1e-4f);
}

TEST_F(BallMover, PlayerPosIsTheLowestOfRestSettleTargetAndBody) {
  runFor(0.3);
  mover->Init(engine::Vec3{0.0f, -1.0f, 0.0f});
  frames(3);  // bouncing above rest
  EXPECT_NEAR(mover->PlayerPos().y, -1.0f, 1e-4f);
  mover->PresseMove(true);
  runFor(0.3);  // driving far below the rest height
  EXPECT_NEAR(mover->PlayerPos().y, ballPos().y, 1e-4f);
  EXPECT_LT(mover->PlayerPos().y, -2.0f);
}

}  // namespace
