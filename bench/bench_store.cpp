// The cost of the store on the game's hot path: every smash writes the score and saves it.
// Reports the median and the 99th percentile of single operations on a store file in the
// temporary directory (write-ahead log, synchronous=NORMAL).
#include "engine/core/Engine.h"
#include "state/GlobalDataCenter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

/// A data dir of its own under the temporary directory, removed afterwards.
struct BenchDir {
  BenchDir()
      : path(std::filesystem::temp_directory_path() /
             ("tumbleorb-bench-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path);
  }
  ~BenchDir() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

/// Times each run of `op` alone and reports the median and the 99th percentile, microseconds.
template <class Op>
void timeEach(benchmark::State& state, Op op) {
  std::vector<double> micros;
  micros.reserve(200000);
  int i = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    op(i++);
    const auto t1 = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
  // Operations that would have cost a frame at 60 frames per second.
  state.counters["over_16ms"] = static_cast<double>(
      micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000000.0 / 60.0));
}

void BM_ScoreWriteAndSave(benchmark::State& state) {
  BenchDir dir;
  engine::Engine e(engine::EngineConfig{true, 1, dir.path});
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  timeEach(state, [&](int i) { data.setScores(i); });
}
BENCHMARK(BM_ScoreWriteAndSave)->Iterations(20000);

void BM_LevelRead(benchmark::State& state) {
  BenchDir dir;
  engine::Engine e(engine::EngineConfig{true, 1, dir.path});
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  data.setLevel(3);
  timeEach(state, [&](int) { benchmark::DoNotOptimize(data.level()); });
}
BENCHMARK(BM_LevelRead)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
