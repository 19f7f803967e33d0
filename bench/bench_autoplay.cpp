// Whole headless games played by the --autoplay bot on 200-figure columns: frames simulated per
// CPU second, the figure that says how far faster than real time tests, bots and replays run.
#include "app/GameSession.h"
#include "app/Options.h"
#include "state/GlobalDataCenter.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

/// Far enough past the opening records that every column has 200 figures.
constexpr int kLevel = 400;
constexpr int kFramesPerIteration = 3000;  // 50 s of game time

double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

/// state.range(0): 1 with the bot playing, 0 with the ball left bouncing on the top figure (the cost
/// of the scene alone, for comparison).
void BM_AutoplayOn200FigureLevels(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("tumbleorb-bench-autoplay-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  app::Options options;
  options.headless = true;
  options.autoplay = state.range(0) != 0;
  options.dataDir = dir;
  options.seconds = 1e9;
  std::string error;
  auto session = app::GameSession::create(options, error);
  if (!session) {
    state.SkipWithError(error.c_str());
    return;
  }
  GlobalDataCenter::Instance().setLevel(kLevel);
  std::int64_t frames = 0;
  double cpu = 0.0;
  for (auto _ : state) {
    const double start = cpuSeconds();
    for (int i = 0; i < kFramesPerIteration; ++i) {
      session->stepHeadless();
    }
    cpu += cpuSeconds() - start;
    frames += kFramesPerIteration;
  }
  state.counters["frames_per_cpu_s"] = static_cast<double>(frames) / cpu;
  state.counters["level"] = GlobalDataCenter::Instance().level();
  session.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplayOn200FigureLevels)->Unit(benchmark::kMillisecond)->Iterations(4)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
