// The contact rules between the ball and a figure's parts, played out on the physics.
#include "BallProbe.h"
#include "FigureRig.h"

#include "effects/ParticleController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::BallProbe;
using testing_support::FigureRig;

/// Turns a figure so that its first part lies under the ball's line.
constexpr float kFirstPartUnderBall = -engine::kPi / 2.0f;

enum class Part { Breakable, Wall, SolidBreakable };
enum class Owner { Standing, None, Smashed };

struct ContactCase {
  const char* name;
  Part part = Part::Breakable;
  Owner owner = Owner::Standing;
  bool mover = true;   ///< The body carries the ball's mover.
  bool broken = false;
  bool fire = false;   ///< Fire mode: the ball's collider a trigger.
  bool fireButSolid = false;  ///< Fire mode while the ball's collider is still solid.
  // What must follow.
  bool smashed = false;
  bool bumped = false;
  int bossEnters = 0;
};

struct Outcome {
  bool smashed = false;
  bool bumped = false;
  int bossEnters = 0;
  int destroyCount = 0;
  engine::Vec3 atk{0.0f};
};

/// Drives the ball down onto the first part of a figure at y = 0 set up as the case says.
Outcome play(const ContactCase& c) {
  FigureRig rig;
  Enemy& figure = rig.figure(8, 0.0f, kFirstPartUnderBall);
  figure.SetWallColor(engine::Color::white(), engine::Color::black());
  EnemyCollision& part = *figure.m_parts[0];
  if (c.part == Part::Wall) {
    figure.SetWallLay({1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  } else if (c.part == Part::SolidBreakable) {
    part.getComponent<engine::Collider>()->setTrigger(false);
  }
  if (c.owner == Owner::None) {
    part.object().setParent(rig.core, true);
  } else if (c.owner == Owner::Smashed) {
    // Smashed in an earlier contact, with this part somehow still on it and still touchable.
    figure.EnemyTriggerEnter(nullptr, engine::Vec3{0.0f});
    part.object().setParent(&figure.object(), true);
    auto* body = part.getComponent<engine::Rigidbody>();
    body->setConstraints(engine::RigidbodyConstraints::FreezeAll);
    part.getComponent<engine::Collider>()->setEnabled(true);
  }
  rig.frames(1);

  BallProbe ball(rig.engine.scene(), {0.0f, 0.3f, 0.0f}, 4.0f, c.mover);
  if (c.fire || c.fireButSolid) {
    ball.ball->super = true;
    ball.collider->setTrigger(c.fire);
  }
  if (c.broken) {
    ball.ball->Break();
    EXPECT_TRUE(ball.ball->IsPlayerDeath());
  }
  rig.frames(15);

  Outcome o;
  o.smashed = c.owner == Owner::Standing && figure.IsDeath();
  o.bumped = c.owner == Owner::Standing && figure.getComponent<ParticleController>()->HasEffects();
  o.bossEnters = ball.mover != nullptr ? ball.mover->bossEnters : 0;
  o.destroyCount = ball.ball->DestroyCount();
  o.atk = ball.mover != nullptr ? ball.mover->CurAtkPos() : engine::Vec3{0.0f};
  return o;
}

TEST(WallPartContacts, FollowTheDecisionTable) {
  const ContactCase cases[] = {
      {.name = "breakable part, ball broken", .broken = true},
      {.name = "breakable part, body without the ball's mover", .mover = false},
      {.name = "breakable part without a figure", .owner = Owner::None},
      {.name = "breakable part, live ball", .smashed = true},
      {.name = "solid breakable part", .part = Part::SolidBreakable},
      {.name = "wall part, body without the ball's mover", .part = Part::Wall, .mover = false},
      {.name = "wall part, ball in fire mode", .part = Part::Wall, .fire = true, .smashed = true},
      {.name = "wall part, fire mode reported as a collision", .part = Part::Wall, .fireButSolid = true,
       .smashed = true},
      {.name = "wall part of a smashed figure", .part = Part::Wall, .owner = Owner::Smashed},
      {.name = "wall part of a standing figure", .part = Part::Wall, .bumped = true, .bossEnters = 1},
      {.name = "wall part without a figure", .part = Part::Wall, .owner = Owner::None, .bossEnters = 1},
      {.name = "wall part, ball broken", .part = Part::Wall, .broken = true, .bumped = true, .bossEnters = 1},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = play(c);
    EXPECT_EQ(o.smashed, c.smashed);
    EXPECT_EQ(o.bumped, c.bumped);
    EXPECT_EQ(o.bossEnters, c.bossEnters);
    EXPECT_EQ(o.destroyCount, c.smashed ? 1 : 0);
    // Only a smash lowers the attack position, to the figure's height.
    EXPECT_FLOAT_EQ(o.atk.y, c.smashed ? 0.0f : (c.mover ? 0.3f : 0.0f));
  }
}

TEST(WallPartContacts, ASmashOnlyEverLowersTheAttackPositionAndKeepsTheBallsLine) {
  FigureRig rig;
  Enemy& figure = rig.figure(8, 0.0f, kFirstPartUnderBall);
  figure.SetWallColor(engine::Color::white(), engine::Color::black());
  rig.frames(1);
  BallProbe ball(rig.engine.scene(), {0.0f, 0.3f, 0.0f}, 4.0f);
  ball.mover->setCurAtkPos({0.0f, -0.5f, 0.0f});
  rig.frames(15);
  ASSERT_TRUE(figure.IsDeath());
  EXPECT_FLOAT_EQ(ball.mover->CurAtkPos().y, -0.5f);
  // The ball's line stays where it is: the figure's x and z are the column's axis, behind it.
  EXPECT_FLOAT_EQ(ball.mover->CurAtkPos().x, 0.0f);
  EXPECT_FLOAT_EQ(ball.mover->CurAtkPos().z, 0.0f);
}

TEST(WallPartContacts, AStreakThroughBreakablePartsCountsEveryFigure) {
  FigureRig rig;
  for (int k = 0; k < 3; ++k) {
    rig.figure(8, -0.28f * static_cast<float>(k), kFirstPartUnderBall)
        .SetWallColor(engine::Color::white(), engine::Color::black());
  }
  Enemy& wall = rig.figure(8, -0.84f, kFirstPartUnderBall);
  wall.SetWallLay({1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, engine::Color::white(), engine::Color::black());
  rig.frames(1);
  BallProbe ball(rig.engine.scene(), {0.0f, 0.3f, 0.0f}, 4.0f);
  rig.frames(40);
  EXPECT_EQ(ball.ball->DestroyCount(), 3);
  EXPECT_NEAR(ball.mover->CurAtkPos().y, -0.56f, 1e-5f);
  // The press that smashed three figures then meets the wall below them.
  EXPECT_EQ(ball.mover->bossEnters, 1);
  EXPECT_FALSE(wall.IsDeath());
}

}  // namespace
