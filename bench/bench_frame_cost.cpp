// The game's frame cost on the display it runs on, side by side with the platform's minimum (a
// bare SDL2 + OpenGL program in the same window): frames per second during an autoplay run with
// no frame cap, time from process start to the first frame shown, and peak resident memory.
// Run it on the machine to measure, e.g. with Mesa's software renderer on two cores:
//   taskset -c 0,1 xvfb-run -a -s "-screen 0 540x960x24" build/bench/bench_frame_cost
// TUMBLE_BENCH_SECONDS sets the length of each run (default 20). Each child is limited to the
// same cores; LP_NUM_THREADS (the software renderer's threads) defaults to 2.
//
// Mesa keeps compiled shaders in a cache on disk: the measured runs find the game's there (a
// short run first puts them in, as any earlier start of the game would), and the *Cold runs give
// the first frame of a start with an empty cache, as on a freshly installed machine.
#include "engine/core/Trace.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string runSeconds() {
  const char* s = std::getenv("TUMBLE_BENCH_SECONDS");
  return s != nullptr ? s : "20";
}

/// Runs `args` to its end, with `extraEnv` ("NAME=value") added to the environment; answers its
/// frame figures, or an empty object when it failed.
engine::Json runAndRead(std::vector<std::string> args, const std::filesystem::path& stats,
                        std::vector<std::string> extraEnv = {}) {
  std::filesystem::remove(stats);
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : extraEnv) {
    envp.push_back(e.data());
  }
  for (char** e = environ; *e != nullptr; ++e) {
    envp.push_back(*e);
  }
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
    return engine::Json::object();
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(stats);
  if (!in || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return engine::Json::object();
  }
  return engine::Json::parse(in, nullptr, false);
}

void report(benchmark::State& state, const engine::Json& figures) {
  if (!figures.is_object() || !figures.contains("median_fps")) {
    state.SkipWithError("the run failed (is there a display? run under xvfb-run)");
    return;
  }
  state.counters["median_fps"] = figures["median_fps"].get<double>();
  state.counters["p99_ms"] = figures["p99_ms"].get<double>();
  state.counters["cpu_ms_per_frame"] = figures["cpu_ms_per_frame"].get<double>();
  state.counters["first_frame_s"] = figures["first_frame_s"].get<double>();
  state.counters["peak_rss_mb"] = figures["peak_rss_mb"].get<double>();
  state.counters["frames"] = figures["frames"].get<double>();
}

std::filesystem::path scratch(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("tumbleorb-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

void BM_BareWindow(benchmark::State& state) {
  engine::Json figures;
  for (auto _ : state) {
    figures = runAndRead({TUMBLE_BARE_BINARY, "--seconds", runSeconds(), "--frame-stats", scratch("bare.json").string()},
                         scratch("bare.json"));
  }
  report(state, figures);
}

engine::Json runGame(const std::string& seconds, std::vector<std::string> extraEnv = {}) {
  const auto data = scratch("data");
  std::filesystem::remove_all(data);  // a fresh installation each run
  return runAndRead({TUMBLE_BINARY, "--autoplay", "--uncapped", "--seed", "1", "--ads", "none", "--seconds", seconds,
                     "--data-dir", data.string(), "--frame-stats", scratch("game.json").string()},
                    scratch("game.json"), std::move(extraEnv));
}

void BM_GameAutoplay(benchmark::State& state) {
  engine::Json figures;
  runGame("1");  // the shader cache as after any earlier start
  for (auto _ : state) {
    figures = runGame(runSeconds());
  }
  report(state, figures);
}

/// An empty shader cache of its own for one run.
std::string coldCache(const std::string& name) {
  const auto dir = scratch(name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return "MESA_SHADER_CACHE_DIR=" + dir.string();
}

void BM_BareFirstFrameCold(benchmark::State& state) {
  engine::Json figures;
  for (auto _ : state) {
    figures = runAndRead({TUMBLE_BARE_BINARY, "--seconds", "0.5", "--frame-stats", scratch("bare.json").string()},
                         scratch("bare.json"), {coldCache("bare-cache")});
  }
  report(state, figures);
}

void BM_GameFirstFrameCold(benchmark::State& state) {
  engine::Json figures;
  for (auto _ : state) {
    figures = runGame("0.5", {coldCache("game-cache")});
  }
  report(state, figures);
}

}  // namespace

BENCHMARK(BM_BareWindow)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_GameAutoplay)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BareFirstFrameCold)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_GameFirstFrameCold)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
