// The game's frame cost on the display it runs on, side by side with the platform's minimum (a
// bare SDL2 + OpenGL program in a window of the same size): frames per second during an autoplay
// run with no frame cap, the 99th-percentile frame, time from process start to the first frame
// shown with a warm and with an empty shader cache, and peak resident memory. Every quality level
// runs at every window size, each size's bare program in the same series, and one table at the
// end gives each figure with its goal beside it.
// Run it on the machine to measure, e.g. with Mesa's software renderer on two cores:
//   taskset -c 0,1 xvfb-run -a -s "-screen 0 1080x1920x24" build/bench/bench_frame_cost
//   bench_frame_cost [--sizes 540x960,720x1280,1080x1920] [--qualities low,medium,high]
//                    [--game PATH] [--bare PATH]   (other builds' programs, to compare builds)
// TUMBLE_BENCH_SECONDS sets the length of each measured run (default 20). Each child is limited
// to the same cores; LP_NUM_THREADS (the software renderer's threads) defaults to 2.
// A first frame moves by a fifth from one start to the next, so each first-frame figure, the bare
// program's as well as the game's, is the median of TUMBLE_BENCH_STARTS short starts (default 3).
//
// Mesa keeps compiled shaders in a cache on disk: the measured runs find the game's there (a
// short run first puts them in, as any earlier start of the game would), and the cold runs give
// the first frame of a start with an empty cache, as on a freshly installed machine (without the
// linked programs the game keeps in its data folder either).
#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/core/Trace.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string gameBinary = TUMBLE_BINARY;
std::string bareBinary = TUMBLE_BARE_BINARY;

std::string runSeconds() {
  const char* s = std::getenv("TUMBLE_BENCH_SECONDS");
  return s != nullptr ? s : "20";
}

std::filesystem::path scratch(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("tumbleorb-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

/// One run's frame figures, as the program wrote them.
struct Figures {
  double medianFps = 0.0;
  double p99Ms = 0.0;
  double firstFrameS = 0.0;
  double peakMb = 0.0;
  double frames = 0.0;
};

/// Runs `args` to its end, with `extraEnv` ("NAME=value") added to the environment; answers its
/// frame figures, or nothing when it failed.
std::optional<Figures> runAndRead(std::vector<std::string> args, const std::filesystem::path& stats,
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
  // The programs' own output (the bare program prints its figures) stays out of the table.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) {
    return std::nullopt;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(stats);
  if (!in || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  const engine::Json j = engine::Json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("median_fps")) {
    return std::nullopt;
  }
  return Figures{j["median_fps"].get<double>(), j["p99_ms"].get<double>(), j["first_frame_s"].get<double>(),
                 j["peak_rss_mb"].get<double>(), j["frames"].get<double>()};
}

/// An empty shader cache of its own for one run.
std::string coldCache(const std::string& name) {
  const auto dir = scratch(name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return "MESA_SHADER_CACHE_DIR=" + dir.string();
}

int startsPerFigure() {
  const char* s = std::getenv("TUMBLE_BENCH_STARTS");
  const int n = s != nullptr ? std::atoi(s) : 3;
  return n > 0 ? n : 1;
}

/// The median first frame of `starts` runs of `run`, or nothing when one of them failed.
template <typename Run>
std::optional<double> medianFirstFrame(int starts, Run run) {
  std::vector<double> seconds;
  for (int i = 0; i < starts; ++i) {
    const std::optional<Figures> f = run();
    if (!f) {
      return std::nullopt;
    }
    seconds.push_back(f->firstFrameS);
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

std::string sizeText(const app::WindowSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

std::optional<Figures> runBare(const app::WindowSize& size, const std::string& seconds,
                               std::vector<std::string> extraEnv = {}) {
  return runAndRead({bareBinary, "--seconds", seconds, "--size", sizeText(size), "--frame-stats",
                     scratch("bare.json").string()},
                    scratch("bare.json"), std::move(extraEnv));
}

/// A run of the game with --quality `quality`. A `fresh` run starts a new installation; the
/// others find the data the last one left, as any later start does. That matters: a first start
/// runs the frame-rate quality test, which may lower the level part-way through the run.
std::optional<Figures> runGame(const app::WindowSize& size, const std::string& quality, const std::string& seconds,
                               bool fresh, std::vector<std::string> extraEnv = {}) {
  const auto data = scratch("data");
  if (fresh) {
    std::filesystem::remove_all(data);
  }
  return runAndRead({gameBinary, "--autoplay", "--uncapped", "--seed", "1", "--ads", "none", "--seconds", seconds,
                     "--size", sizeText(size), "--quality", quality, "--data-dir", data.string(), "--frame-stats",
                     scratch("game.json").string()},
                    scratch("game.json"), std::move(extraEnv));
}

/// The goals the game's frame is held to; a negative figure is no goal at that level and size.
struct Goals {
  double minFps = -1.0;
  double maxP99Ms = -1.0;
};

Goals goalsFor(const std::string& quality, const app::WindowSize& size) {
  const bool small = size.width == 540 && size.height == 960;
  const bool large = size.width == 1080 && size.height == 1920;
  if (quality == "low" && small) {
    return {240.0, 1000.0 / 120.0};
  }
  if (quality == "low" && large) {
    return {60.0, -1.0};
  }
  if (quality == "medium" && small) {
    return {60.0, -1.0};
  }
  if (quality == "high" && small) {
    return {30.0, -1.0};
  }
  return {};
}

constexpr double kWarmFirstFrameGoal = 1.3;   ///< x the bare program's, shader cache warm.
constexpr double kColdFirstFrameGoal = 2.0;   ///< x the bare program's, shader cache empty.
constexpr double kPeakMemoryGoal = 1.25;      ///< x the bare program's.

/// "61.2 (>= 60: met)", or the figure alone where there is no goal; `decimals` places, then `unit`.
std::string against(double value, double goal, bool atLeast, int decimals = 1, const char* unit = "") {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.*f%s", decimals, value, unit);
  std::string s = buf;
  if (goal < 0.0) {
    return s;
  }
  const bool met = atLeast ? value >= goal : value < goal;
  std::snprintf(buf, sizeof buf, " (%s %.3g: %s)", atLeast ? ">=" : "<", goal, met ? "met" : "NOT met");
  return s + buf;
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (!item.empty()) {
      out.push_back(item);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);
  std::vector<std::string> sizeNames{"540x960", "720x1280", "1080x1920"};
  std::vector<std::string> qualities{"low", "medium", "high"};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--sizes") {
      sizeNames = split(argv[i + 1]);
    } else if (arg == "--qualities") {
      qualities = split(argv[i + 1]);
    } else if (arg == "--game") {
      gameBinary = argv[i + 1];
    } else if (arg == "--bare") {
      bareBinary = argv[i + 1];
    } else {
      std::fprintf(stderr, "bench_frame_cost: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  std::vector<app::WindowSize> sizes;
  for (const std::string& n : sizeNames) {
    const auto s = app::parseWindowSize(n);
    if (!s) {
      std::fprintf(stderr, "bench_frame_cost: not a size WxH: %s\n", n.c_str());
      return 2;
    }
    sizes.push_back(*s);
  }

  const std::string seconds = runSeconds();
  std::string table =
      "| size | quality | median fps: bare / game (goal) | p99 frame ms: bare / game (goal) | first frame, warm cache: "
      "bare s / game s, x bare (goal) | first frame, empty cache: bare s / game s, x bare (goal) | peak memory: bare MB "
      "/ game MB, x bare (goal) |\n|---|---|---|---|---|---|---|\n";
  int failures = 0;
  const int starts = startsPerFigure();
  for (const app::WindowSize& size : sizes) {
    const auto bare = runBare(size, seconds);
    const auto bareWarm = medianFirstFrame(starts, [&] { return runBare(size, "0.5"); });
    const auto bareCold = medianFirstFrame(starts, [&] { return runBare(size, "0.5", {coldCache("bare-cache")}); });
    if (!bare || !bareWarm || !bareCold) {
      std::fprintf(stderr, "bench_frame_cost: the bare program failed at %s (is there a display? run under xvfb-run)\n",
                   sizeText(size).c_str());
      return 1;
    }
    for (const std::string& q : qualities) {
      // A first start puts the shaders in the cache and runs the quality test, as on any
      // installation; the measured run is a later start at the level asked for.
      runGame(size, q, "1", true);
      const auto game = runGame(size, q, seconds, false);
      const auto warm = medianFirstFrame(starts, [&] { return runGame(size, q, "0.5", false); });
      // An empty cache is the driver's and the game's own: the programs it kept go too.
      const auto cold = medianFirstFrame(starts, [&] {
        std::filesystem::remove_all(scratch("data") / app::GameSession::kProgramDir);
        return runGame(size, q, "0.5", false, {coldCache("game-cache")});
      });
      if (!game || !warm || !cold) {
        std::fprintf(stderr, "bench_frame_cost: the game failed at %s, %s\n", sizeText(size).c_str(), q.c_str());
        ++failures;
        continue;
      }
      const Goals goals = goalsFor(q, size);
      char buf[1024];
      std::snprintf(buf, sizeof buf, "| %s | %s | %.0f / %s | %.2f / %s | %.3f / %.3f, %s | %.3f / %.3f, %s | %.1f / %.1f, %s |\n",
                    sizeText(size).c_str(), q.c_str(), bare->medianFps,
                    against(game->medianFps, goals.minFps, true).c_str(), bare->p99Ms,
                    against(game->p99Ms, goals.maxP99Ms, false, 2).c_str(), *bareWarm, *warm,
                    against(*warm / *bareWarm, kWarmFirstFrameGoal, false, 2, " x").c_str(), *bareCold, *cold,
                    against(*cold / *bareCold, kColdFirstFrameGoal, false, 2, " x").c_str(), bare->peakMb,
                    game->peakMb, against(game->peakMb / bare->peakMb, kPeakMemoryGoal, false, 2, " x").c_str());
      table += buf;
      std::fprintf(stderr, "%s", buf);  // progress as the series runs
    }
  }
  std::printf("Frame cost, %s s runs, first frames the median of %d starts, LP_NUM_THREADS=%s\n\n%s", seconds.c_str(),
              starts, std::getenv("LP_NUM_THREADS"), table.c_str());
  std::filesystem::remove_all(scratch("").parent_path());
  return failures == 0 ? 0 : 1;
}
