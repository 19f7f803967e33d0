// The fire meter: charging after a streak, lighting fire mode, draining back to idle.
#include "ball/FireBallProc.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

// Both the step handed to the engine and the unit by which run() turns seconds into frames.
constexpr double kFrame = 1.0 / 60.0;

void smash(FireBallProc& fire, int times) {
  for (int i = 0; i < times; ++i) {
    fire.onKillBrick();
  }
}

TEST(FireMeter, FiveSmashesChargeNothingAndTheSixthStartsAtTwiceTheGain) {
  FireBallProc fire;
  smash(fire, 5);
  EXPECT_FLOAT_EQ(fire.GetFill(), 0.0f);
  EXPECT_FALSE(fire.IsAccFire());
  EXPECT_FALSE(fire.IsFire());
  fire.onKillBrick();
  EXPECT_FLOAT_EQ(fire.GetFill(), 0.1f);
  EXPECT_TRUE(fire.IsAccFire());
  EXPECT_FALSE(fire.IsFire());
}

TEST(FireMeter, EighteenMoreSmashesLightFireModeAndFurtherSmashesLeaveTheMeter) {
  FireBallProc fire;
  smash(fire, 6);
  // 0.1 from the sixth smash plus 17 gains of 0.05 makes 0.95, one gain short of full.
  smash(fire, 17);
  EXPECT_TRUE(fire.IsAccFire());
  EXPECT_FALSE(fire.IsFire());
  EXPECT_LT(fire.GetFill(), 1.0f);
  fire.onKillBrick();  // the 18th after the one that started charging
  EXPECT_TRUE(fire.IsFire());
  EXPECT_FALSE(fire.IsAccFire());
  EXPECT_FLOAT_EQ(fire.GetFill(), 1.0f);
  // Moves the meter off 1.0 first. On a full meter, smashes that were merely capped would look the
  // same as smashes that add nothing.
  fire.Drain(0.5f);
  const float drained = fire.GetFill();
  smash(fire, 3);
  EXPECT_FLOAT_EQ(fire.GetFill(), drained);
  EXPECT_TRUE(fire.IsFire());
}

TEST(FireMeter, ResetEmptiesTheMeterAndRestartsTheStreak) {
  FireBallProc fire;
  smash(fire, 30);
  ASSERT_TRUE(fire.IsFire());
  fire.Reset();
  EXPECT_FLOAT_EQ(fire.GetFill(), 0.0f);
  EXPECT_FALSE(fire.IsFire());
  EXPECT_FALSE(fire.IsAccFire());
  EXPECT_EQ(fire.NumKills(), 0);
  // Five is the longest streak that charges nothing, so a kill count surviving Reset would show
  // here as a filled meter.
  smash(fire, 5);
  EXPECT_FLOAT_EQ(fire.GetFill(), 0.0f);
}

TEST(FireMeter, IdleMeterKeepsCountingSmashesAcrossTime) {
  FireBallProc fire;
  smash(fire, 3);
  fire.Drain(10.0f);  // an empty meter does not drain, so the streak survives
  EXPECT_EQ(fire.NumKills(), 3);
  smash(fire, 3);
  EXPECT_TRUE(fire.IsAccFire());
}

// The meter on a real object drains by the frame time in its frame update.
class FireMeterFrames : public ::testing::Test {
 protected:
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number loses none:
    // 1.9 s gives 114 frames and 0.12 s (7.2) gives 7.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
      m_engine.frame(kFrame);
    }
  }
  engine::Engine m_engine;
  // Must stay declared after m_engine: members are initialised in declaration order, and this
  // reference is obtained from that engine's scene.
  FireBallProc& m_fire = m_engine.scene().create("GameController").addComponent<FireBallProc>();
};

TEST_F(FireMeterFrames, FullMeterLastsTwoSecondsOfFireMode) {
  m_engine.frame(kFrame);
  smash(m_fire, 24);
  ASSERT_TRUE(m_fire.IsFire());
  run(1.9);
  EXPECT_TRUE(m_fire.IsFire());
  EXPECT_NEAR(m_fire.GetFill(), 0.05f, 0.01f);
  // Frame 121 in total, one past the 120 that a full meter lasts at half a meter per second.
  run(0.12);
  EXPECT_FALSE(m_fire.IsFire());
  EXPECT_FALSE(m_fire.IsAccFire());
  EXPECT_FLOAT_EQ(m_fire.GetFill(), 0.0f);
  EXPECT_EQ(m_fire.NumKills(), 0);
}

TEST_F(FireMeterFrames, ChargingMeterOfOneTenthDrainsToIdleIn034Seconds) {
  m_engine.frame(kFrame);
  smash(m_fire, 6);
  ASSERT_FLOAT_EQ(m_fire.GetFill(), 0.1f);
  run(0.3);
  EXPECT_TRUE(m_fire.IsAccFire());
  EXPECT_GT(m_fire.GetFill(), 0.0f);
  // Rounds to 2 frames, 20 with the 18 before: a third of a second, which is what 0.1 takes at
  // 0.05 per 1/6 s.
  run(0.04);
  EXPECT_FALSE(m_fire.IsAccFire());
  EXPECT_FLOAT_EQ(m_fire.GetFill(), 0.0f);
  EXPECT_EQ(m_fire.NumKills(), 0);
}

TEST_F(FireMeterFrames, SixSmashesASecondCannotOutrunTheDrain) {
  // Each smash adds 0.05 while 1/6 s drains 0.05: the meter hovers and never lights.
  m_engine.frame(kFrame);
  smash(m_fire, 6);
  for (int i = 0; i < 60; ++i) {
    run(1.0 / 6.0);
    m_fire.onKillBrick();
  }
  EXPECT_FALSE(m_fire.IsFire());
  // Each round drains before it smashes, so the reading comes right after a gain: 0.1 - 0.05 +
  // 0.05 is about 0.1 again.
  EXPECT_LT(m_fire.GetFill(), 0.2f);
}

}  // namespace
