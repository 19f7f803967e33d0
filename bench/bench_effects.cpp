// The effect queues' cost per frame: 500 objects with two effects each (a scale beside a move),
// as a column's figures bulge and the ball and screens animate. Goal: under 0.1 ms per frame.
#include "effects/EFFMove.h"
#include "effects/EFFScale.h"
#include "effects/ParticleController.h"
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 500;
constexpr double kFrame = 1.0 / 60.0;

/// The queue with its frame update reachable, to time the queue run alone.
class TimedQueue : public ParticleController {
 public:
  void run() { update(); }
};

void addPair(ParticleController& q, float length) {
  q.AddEffect(std::make_unique<EFFScale>(1.0f, 1.2f, length, true));
  q.AddEffect(std::make_unique<EFFMove>(engine::Vec3{0.0f, 0.5f, 0.0f}, length, false));
}

/// The queue run alone: every queue advances both its effects each frame; none ends.
void BM_QueueRun500ObjectsTwoEffects(benchmark::State& state) {
  engine::Engine e;
  std::vector<TimedQueue*> queues;
  for (int i = 0; i < kObjects; ++i) {
    auto& o = e.scene().create("figure");
    auto& q = o.addComponent<TimedQueue>();
    addPair(q, 1.0e9f);
    queues.push_back(&q);
  }
  for (auto _ : state) {
    e.time().beginFrame(kFrame);
    for (TimedQueue* q : queues) {
      q->run();
    }
    benchmark::ClobberMemory();
  }
  state.counters["objects"] = kObjects;
}
BENCHMARK(BM_QueueRun500ObjectsTwoEffects)->Unit(benchmark::kMicrosecond);

/// A whole engine frame over the same scene, queues run by the engine; effects of 0.25 s end and
/// are queued again when their queue empties, as bulges repeat.
void BM_Frame500ObjectsTwoEffectsWithTurnover(benchmark::State& state) {
  engine::Engine e;
  std::vector<ParticleController*> queues;
  for (int i = 0; i < kObjects; ++i) {
    auto& o = e.scene().create("figure");
    auto& q = o.addComponent<ParticleController>();
    addPair(q, 0.25f);
    queues.push_back(&q);
  }
  for (auto _ : state) {
    e.frame(kFrame);
    for (ParticleController* q : queues) {
      if (!q->HasEffects()) {
        addPair(*q, 0.25f);
      }
    }
  }
  state.counters["objects"] = kObjects;
}
BENCHMARK(BM_Frame500ObjectsTwoEffectsWithTurnover)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
