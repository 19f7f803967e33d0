// Building a 200-figure column (a level 50 past the opening list): parts, bodies and shadow meshes,
// and the first frame after it, with physics.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "level/EnemyModleController.h"
#include "level/EnemySkinController.h"
#include "level/LevelController.h"
#include "scene/LevelAuthor.h"
#include "scene/SceneRefs.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A scene with physics and an authored level, set up afresh by each benchmark. The physics system
// is added before the level is authored, and refs.level is usable only after that.
struct Column {
  Column() {
    engine.addSystem(std::make_unique<engine::PhysicsWorld>());
    LevelAuthor::build(engine, refs);
    // Twice the list's length plus 50: a list of 100 settings would give level 250.
    levelNumber = 2 * static_cast<int>(refs.level->m_settings.size()) + 50;
  }
  int build() {
    return refs.level->Build(levelNumber, EnemySkinController::Instance()->GetSkin(levelNumber),
                             EnemyModleController::Instance()->GetShape(levelNumber));
  }
  engine::Engine engine;
  SceneRefs refs;
  int levelNumber = 0;
};

void BM_Build200Figures(benchmark::State& state) {
  Column column;
  // The first column and its frame stay untimed, so each timed build replaces an existing column.
  column.build();
  column.engine.frame(1.0 / 60.0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(column.build());
    state.PauseTiming();
    column.engine.frame(1.0 / 60.0);  // frees the column just replaced
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Build200Figures)->Unit(benchmark::kMillisecond);

// The reverse of the build benchmark: the build is paused out and the frame after it is timed,
// including the freeing of the column just replaced.
void BM_FrameAfterBuild(benchmark::State& state) {
  Column column;
  column.build();
  column.engine.frame(1.0 / 60.0);
  for (auto _ : state) {
    state.PauseTiming();
    column.build();
    state.ResumeTiming();
    column.engine.frame(1.0 / 60.0);
  }
}
BENCHMARK(BM_FrameAfterBuild)->Unit(benchmark::kMillisecond);

// Nothing is rebuilt in the loop, so this gives the baseline for the frame after a build; the same
// column moves on by 1/60 s each iteration.
void BM_SteadyFrame(benchmark::State& state) {
  Column column;
  column.build();
  column.engine.frame(1.0 / 60.0);
  for (auto _ : state) {
    column.engine.frame(1.0 / 60.0);
  }
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
