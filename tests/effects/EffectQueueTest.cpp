// The effect queue's rules: sequences without idle frames, side-by-side runs, final frames,
// zero-length effects, clearing, and the timing contract of the effect base.
#include "effects/EFFMove.h"
#include "effects/EFFScale.h"
#include "effects/EFFTurnActive.h"
#include "effects/ParticleController.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// What a probe effect saw: the frame and coefficient of each update, and its starts. Kept by the
/// test, since the queue frees an effect when it ends.
struct ProbeLog {
  struct Call {
    std::uint64_t frame = 0;
    float coeff = 0.0f;
  };
  std::vector<Call> calls;
  int starts = 0;
  std::uint64_t firstFrame() const { return calls.front().frame; }
  std::uint64_t lastFrame() const { return calls.back().frame; }
};

class ProbeEffect : public Effect {
 public:
  ProbeEffect(const engine::Engine& e, ProbeLog& log, float length, bool runsAlongside)
      : Effect(length, runsAlongside), m_engine(e), m_log(log) {}
  void Update() override { m_log.calls.push_back({m_engine.time().frameCount(), GetCoeff()}); }
  void onStart() override { ++m_log.starts; }

 private:
  const engine::Engine& m_engine;
  ProbeLog& m_log;
};

class EffectQueue : public ::testing::Test {
 protected:
  engine::Engine e;
  engine::SceneObject& obj = e.scene().create("target");
  ParticleController& queue = obj.addComponent<ParticleController>();

  Effect* probe(ProbeLog& log, float length, bool next) {
    return queue.AddEffect(std::make_unique<ProbeEffect>(e, log, length, next));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      e.frame(kFrame);
    }
  }
  /// Runs frames until the queue is empty (at most `limit`); answers the frame it emptied in.
  std::uint64_t runUntilEmpty(int limit = 600) {
    for (int i = 0; i < limit && queue.HasEffects(); ++i) {
      e.frame(kFrame);
    }
    return e.time().frameCount();
  }
};

TEST_F(EffectQueue, SequenceStartsEachEffectInTheFrameThePreviousOneEnds) {
  ProbeLog a;
  ProbeLog b;
  probe(a, 0.1f, false);
  probe(b, 0.15f, false);
  const std::uint64_t emptied = runUntilEmpty();
  ASSERT_FALSE(a.calls.empty());
  ASSERT_FALSE(b.calls.empty());
  EXPECT_EQ(a.firstFrame(), 1u);
  EXPECT_FLOAT_EQ(a.calls.front().coeff, 0.0f);
  EXPECT_FLOAT_EQ(a.calls.back().coeff, 1.0f);
  // No idle frame: the second's first update (c = 0) comes in the first's last frame.
  EXPECT_EQ(b.firstFrame(), a.lastFrame());
  EXPECT_FLOAT_EQ(b.calls.front().coeff, 0.0f);
  EXPECT_FLOAT_EQ(b.calls.back().coeff, 1.0f);
  // HasEffects held until the frame the second ended.
  EXPECT_EQ(emptied, b.lastFrame());
  // 0.1 s, then 0.15 s, at 60 frames a second.
  EXPECT_EQ(a.lastFrame() - a.firstFrame(), 6u);
  EXPECT_EQ(b.lastFrame() - b.firstFrame(), 9u);
  EXPECT_EQ(a.starts + b.starts, 2);
}

TEST_F(EffectQueue, NextFlagRunsTheEffectBehindSideBySide) {
  ProbeLog alongside;
  ProbeLog main;
  ProbeLog after;
  probe(alongside, 0.1f, true);
  probe(main, 0.2f, false);
  probe(after, 0.05f, false);
  frames(1);
  EXPECT_EQ(alongside.calls.size(), 1u);
  EXPECT_EQ(main.calls.size(), 1u);
  EXPECT_EQ(after.starts, 0) << "effects held back are not started";
  runUntilEmpty();
  EXPECT_EQ(alongside.firstFrame(), main.firstFrame());
  // The third waited for the effect without `next` (the longer one), not for the first.
  EXPECT_EQ(after.firstFrame(), main.lastFrame());
  EXPECT_GT(main.lastFrame(), alongside.lastFrame());
}

TEST_F(EffectQueue, FinalFrameIsAppliedBeforeTheEffectLeaves) {
  queue.AddEffect(std::make_unique<EFFScale>(1.0f, 2.5f, 0.1f, true));
  engine::SceneObject& child = e.scene().create("child", &obj);
  auto* hide = queue.AddEffect(std::make_unique<EFFTurnActive>(false, 0.1f, false));
  hide->SetTargetObjName("child");
  frames(3);
  EXPECT_TRUE(child.activeSelf()) << "turns inactive only at its end";
  EXPECT_LT(obj.localScale().x, 2.5f);
  const std::uint64_t emptied = runUntilEmpty();
  EXPECT_EQ(obj.localScale(), engine::Vec3(2.5f));
  EXPECT_FALSE(child.activeSelf());
  EXPECT_EQ(emptied, 7u) << "both end in the frame their 0.1 s is up";
}

TEST_F(EffectQueue, ZeroLengthEffectsStartUpdateOnceAndLeaveInOneFrame) {
  ProbeLog zero;
  ProbeLog negative;
  ProbeLog later;
  probe(zero, 0.0f, false);
  queue.AddEffect(std::make_unique<EFFScale>(1.0f, 3.0f, 0.0f, false));
  probe(negative, -0.5f, false);
  Effect* last = probe(later, 0.1f, false);
  frames(1);
  EXPECT_EQ(zero.starts, 1);
  EXPECT_EQ(zero.calls.size(), 1u);
  EXPECT_EQ(negative.calls.size(), 1u);
  EXPECT_EQ(obj.localScale(), engine::Vec3(3.0f)) << "a zero-length scale lands on its end value";
  // The whole chain of instant effects ran in frame 1, and the next one started there too.
  EXPECT_EQ(queue.EffectCount(), 1u);
  EXPECT_EQ(queue.BackEffect(), last);
  EXPECT_EQ(later.calls.size(), 1u);
  frames(1);
  EXPECT_EQ(zero.calls.size(), 1u);
}

TEST_F(EffectQueue, MoveQueuedBehindAnotherStartsWhereThatOneEnded) {
  obj.setLocalPosition({1.0f, 0.0f, 0.0f});
  queue.AddEffect(std::make_unique<EFFMove>(engine::Vec3{0.0f, 2.0f, 0.0f}, 0.1f, false));
  queue.AddEffect(std::make_unique<EFFMove>(engine::Vec3{0.0f, 0.0f, -3.0f}, 0.1f, false));
  runUntilEmpty();
  const engine::Vec3 p = obj.localPosition();
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  EXPECT_FLOAT_EQ(p.z, -3.0f);
}

TEST_F(EffectQueue, ClearEffectsMidwayLeavesTheObjectWhereItWas) {
  queue.AddEffect(std::make_unique<EFFMove>(engine::Vec3{10.0f, 0.0f, 0.0f}, 1.0f, false));
  frames(20);
  const float midway = obj.localPosition().x;
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 10.0f);
  queue.ClearEffects();
  EXPECT_FALSE(queue.HasEffects());
  frames(90);
  EXPECT_FLOAT_EQ(obj.localPosition().x, midway);
}

/// Clears its own queue from its update, as game code reached from an effect may do.
class ClearingEffect : public Effect {
 public:
  explicit ClearingEffect(ParticleController& q) : Effect(1.0f, true), m_queue(q) {}
  void Update() override { m_queue.ClearEffects(); }

 private:
  ParticleController& m_queue;
};

TEST_F(EffectQueue, QueueClearedByItsOwnEffectStopsTheRunSafely) {
  ProbeLog behind;
  queue.AddEffect(std::make_unique<ClearingEffect>(queue));
  probe(behind, 1.0f, false);
  frames(2);
  EXPECT_FALSE(queue.HasEffects());
  EXPECT_TRUE(behind.calls.empty()) << "a cleared effect gets no further frame";
}

TEST_F(EffectQueue, AddEffectAimsTheEffectAtTheQueuesObject) {
  engine::SceneObject& other = e.scene().create("other");
  auto fx = std::make_unique<EFFScale>(1.0f, 2.0f, 1.0f, false);
  fx->SetTargetObj(&other);
  EFFScale* added = queue.AddEffect(std::move(fx));
  EXPECT_EQ(added->GetTargetObj(), &obj);
  EXPECT_EQ(queue.BackEffect(), added);
}

TEST(EffectTiming, CoefficientAndEndOfAnEffectNotStarted) {
  engine::Engine e;
  e.frame(kFrame);
  EFFScale noLength(1.0f, 2.0f, -1.0f, false);
  EXPECT_EQ(noLength.GetCoeff(), 0.0f);
  for (float length : {0.001f, 0.5f, 100.0f}) {
    EFFScale fx(1.0f, 2.0f, length, false);
    fx.SetTargetObj(&e.scene().create("t"));
    EXPECT_FALSE(fx.IsEnd()) << length;
    EXPECT_EQ(fx.GetLifeTime(), 0.0f);
    EXPECT_FALSE(fx.isStarted());
  }
}

TEST(EffectTiming, CoefficientEasesOutAlongTheQuarterSine) {
  engine::Engine e;
  auto& o = e.scene().create("t");
  EFFScale fx(1.0f, 2.0f, 1.0f, false);
  fx.SetTargetObj(&o);
  fx.Start();
  EXPECT_EQ(fx.GetCoeff(), 0.0f);
  std::vector<float> c;
  for (int i = 0; i < 70; ++i) {
    e.frame(kFrame);
    c.push_back(fx.GetCoeff());
  }
  for (std::size_t i = 1; i < c.size(); ++i) {
    EXPECT_GE(c[i], c[i - 1]);
  }
  // Half the time gives sin(pi / 4); the first steps are the biggest.
  EXPECT_NEAR(c[29], std::sin(0.5f * 0.5f * engine::kPi), 1e-4f);
  EXPECT_GT(c[1] - c[0], c[58] - c[57]);
  EXPECT_EQ(c.back(), 1.0f);
}

}  // namespace
