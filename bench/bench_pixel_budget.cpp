// The renderer's pixel budget: how many pixels each frame shades per window pixel, by kind of
// draw, at every quality level, counted by the driver (a samples-passed query around every draw,
// every pass included: the shadow map, the backdrop, the scene, the resolve of a smoothed scene
// and the interface). The bot plays the game headless at fixed 1/60 s frames, so every run sees
// the same frames; each frame is drawn into a real window, opened for each level as the game
// opens it for that level.
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/bench/bench_pixel_budget [WxH ...] [low|medium|high ...]
// Sizes default to 540x960 and levels to all three; TUMBLE_BENCH_SECONDS sets the game time of
// each run (default 10).
// The figures do not depend on the machine's speed, only on what is drawn. With TUMBLE_BENCH_PNG=DIR
// each run also writes its frames at 3, 5 and 7 s of game time there (DIR/WxH-quality-Ts.png), the
// same frames at every level and in every build, for side-by-side comparison.
// TUMBLE_BENCH_FRAMES=A-B counts (or times) only the frames from A to B (from 1, at 60 a second of
// game time) instead of every frame after the first second, and writes each of them as
// DIR/WxH-quality-fN.png instead: a moment's frames alone, such as fire mode's start.
// TUMBLE_BENCH_LOG=FILE also writes one JSON line per counted frame there: its size, level and
// number, and either its samples by kind (rasterised and shaded) or, timed, its drawing's
// milliseconds; that finds which frames are the slowest and what they draw.
// With TUMBLE_BENCH_TIME=1 nothing is counted and the table gives instead what drawing those same
// frames costs on this machine: each frame is drawn three times and the fastest kept, and the table
// gives the median, 90th and 99th percentile wall time of a frame's drawing and showing, and the
// processor time of the whole process (the software renderer's threads included) per frame. The
// frames being the same in every build, that compares builds' drawing cost with the game's own
// work and its frame-to-frame changes left out. Its 99th percentile is the slowest frames' drawing
// (a new level's full column, fire mode's start) without the window's run-to-run changes in which
// frames fall where; run it on quiet cores, e.g.
//   TUMBLE_BENCH_TIME=1 LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a ... bench_pixel_budget
#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/core/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TrailRenderer.h"
#include "engine/platform/Window.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::GlRenderBackend;

/// The kinds of draw the budget is read by, in the table's order.
const std::vector<std::string> kKinds{"backdrop", "figures", "parts",     "pole",      "shadow copies", "shadows",
                                      "particles", "trail",   "ball",      "interface", "resolve",       "other"};

bool under(const engine::SceneObject& o, const std::string& name) {
  for (const engine::SceneObject* p = &o; p != nullptr; p = p->parent()) {
    if (p->name() == name) {
      return true;
    }
  }
  return false;
}

std::string kindOf(const GlRenderBackend::PixelCount& c) {
  switch (c.pass) {
    case GlRenderBackend::Pass::Shadow:
      return "shadows";
    case GlRenderBackend::Pass::Backdrop:
      return "backdrop";
    case GlRenderBackend::Pass::Interface:
      return "interface";
    case GlRenderBackend::Pass::Resolve:
      return "resolve";
    case GlRenderBackend::Pass::Scene:
      break;
  }
  if (c.source == nullptr) {
    return "other";
  }
  if (dynamic_cast<const engine::ParticleSystem*>(c.source) != nullptr) {
    return "particles";
  }
  if (dynamic_cast<const engine::TrailRenderer*>(c.source) != nullptr) {
    return "trail";
  }
  const engine::SceneObject& o = c.source->object();
  if (o.name() == "Pole") {
    return "pole";
  }
  if (o.name() == "new ModuleComponent") {
    return "shadow copies";
  }
  if (o.name().starts_with("Part")) {
    // A figure's parts stay under it until it is smashed; then they fly free.
    return o.parent() != nullptr && o.parent()->name().starts_with("Figure") ? "figures" : "parts";
  }
  return under(o, "Ball") ? "ball" : "other";
}

/// Mean samples per window pixel over the run, by kind, and in all.
struct Layers {
  std::map<std::string, double> byKind;
  double total = 0.0;
  double worstTotal = 0.0;  ///< The frame with most.

  void add(const std::map<std::string, double>& frame) {
    double sum = 0.0;
    for (const auto& [kind, v] : frame) {
      byKind[kind] += v;
      sum += v;
    }
    total += sum;
    worstTotal = std::max(worstTotal, sum);
  }
  void divide(int frames) {
    for (auto& [kind, v] : byKind) {
      v /= frames;
    }
    total /= frames;
  }
};

struct Budget {
  Layers shaded;      ///< Samples that passed the depth test.
  Layers rasterised;  ///< Samples covered, shown or not.
  int frames = 0;
  std::vector<double> frameMs;  ///< Timed runs: each frame's drawing and showing, wall clock.
  double cpuMs = 0.0;           ///< Timed runs: the process's processor time per frame.
};

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Frames from `from` to `to`, counted from 1; none when `to` < `from`.
struct FrameRange {
  int from = 0;
  int to = -1;
};

/// One run of the bot at `quality` in a window of `size`, every frame drawn and those after the
/// first second (or those of `range`) counted.
Budget measure(engine::Window& window, const app::WindowSize& size, int quality, double seconds, bool timed,
               const FrameRange& range, std::FILE* log, std::string& error) {
  Budget budget;
  const auto dir = std::filesystem::temp_directory_path() / ("tumbleorb-bench-pixels-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.dataDir = dir;
  options.seconds = seconds;
  options.seed = 1;
  auto session = app::GameSession::create(options, error);
  if (!session) {
    return budget;
  }
  auto backend = GlRenderBackend::create(error, &engine::Window::hasCurrentContext);
  if (!backend) {
    return budget;
  }
  GlRenderBackend& gl = *backend;
  engine::Engine& e = session->engine();
  auto& render = e.addSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
  e.graphics().setScreenSize(window.drawableWidth(), window.drawableHeight());
  e.graphics().setQualityLevel(quality);
  if (!timed && !gl.setPixelCounting(true)) {
    error = "the driver has no counting queries";
    return budget;
  }
  const double windowPixels = static_cast<double>(size.width) * static_cast<double>(size.height);
  // The first second settles the start (the backdrop's picture, the first level's column).
  const int settle = 60;
  const char* pngDir = std::getenv("TUMBLE_BENCH_PNG");
  const bool pngRange = range.to >= range.from;
  const std::array<const char*, 3> qualityNames{"low", "medium", "high"};
  int frame = 0;
  while (session->stepHeadless()) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuMs();
    render.render(e);
    const bool inRange = frame + 1 >= range.from && frame + 1 <= range.to;
    if (pngDir != nullptr && (pngRange ? inRange : (frame + 1) % 120 == 60 && (frame + 1) / 60 >= 3)) {
      const std::string file = std::string(pngDir) + "/" + std::to_string(size.width) + "x" +
                               std::to_string(size.height) + "-" + qualityNames[static_cast<std::size_t>(quality)] +
                               "-" + (pngRange ? "f" + std::to_string(frame + 1) : std::to_string((frame + 1) / 60) + "s") +
                               ".png";
      std::string pngError;
      if (!window.writePng(file, pngError)) {
        std::fprintf(stderr, "bench_pixel_budget: %s\n", pngError.c_str());
      }
    }
    window.swap();
    if (pngRange ? !inRange : frame + 1 <= settle) {
      ++frame;
      continue;
    }
    ++frame;
    if (timed) {
      // The same frame drawn twice more, the fastest of the three kept: what the other
      // programs on the machine add to a frame now and then stays out of the figure.
      double best = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      double bestCpu = processCpuMs() - cpuStart;
      for (int again = 0; again < 2; ++again) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = processCpuMs();
        render.render(e);
        window.swap();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        bestCpu = std::min(bestCpu, processCpuMs() - c0);
      }
      budget.frameMs.push_back(best);
      budget.cpuMs += bestCpu;
      if (log != nullptr) {
        std::fprintf(log, "{\"size\":\"%dx%d\",\"quality\":%d,\"f\":%d,\"ms\":%.3f}\n", size.width, size.height,
                     quality, frame, best);
      }
      ++budget.frames;
      continue;
    }
    std::map<std::string, double> shaded;
    std::map<std::string, double> rasterised;
    for (const auto& c : gl.pixelCounts()) {
      shaded[kindOf(c)] += static_cast<double>(c.shaded) / windowPixels;
      rasterised[kindOf(c)] += static_cast<double>(c.rasterised) / windowPixels;
    }
    budget.shaded.add(shaded);
    budget.rasterised.add(rasterised);
    if (log != nullptr) {
      std::fprintf(log, "{\"size\":\"%dx%d\",\"quality\":%d,\"f\":%d", size.width, size.height, quality, frame);
      for (const auto* counts : {&rasterised, &shaded}) {
        std::fprintf(log, counts == &rasterised ? ",\"rasterised\":{" : ",\"shaded\":{");
        const char* comma = "";
        for (const auto& [kind, v] : *counts) {
          std::fprintf(log, "%s\"%s\":%.4f", comma, kind.c_str(), v);
          comma = ",";
        }
        std::fprintf(log, "}");
      }
      std::fprintf(log, "}\n");
    }
    ++budget.frames;
  }
  if (budget.frames > 0) {
    budget.cpuMs /= budget.frames;
    budget.shaded.divide(budget.frames);
    budget.rasterised.divide(budget.frames);
  }
  render.shutdown();
  session.reset();
  std::filesystem::remove_all(dir);
  return budget;
}

}  // namespace

int main(int argc, char** argv) {
  const std::array<const char*, 3> names{"low", "medium", "high"};
  std::vector<app::WindowSize> sizes;
  std::vector<int> qualities;
  for (int i = 1; i < argc; ++i) {
    const auto named = std::find_if(names.begin(), names.end(), [&](const char* n) { return std::string(n) == argv[i]; });
    if (named != names.end()) {
      qualities.push_back(static_cast<int>(named - names.begin()));
      continue;
    }
    const auto s = app::parseWindowSize(argv[i]);
    if (!s) {
      std::fprintf(stderr, "bench_pixel_budget: neither a size WxH nor low, medium or high: %s\n", argv[i]);
      return 2;
    }
    sizes.push_back(*s);
  }
  if (sizes.empty()) {
    sizes.push_back({540, 960});
  }
  if (qualities.empty()) {
    qualities = {0, 1, 2};
  }
  const char* secondsText = std::getenv("TUMBLE_BENCH_SECONDS");
  const double seconds = secondsText != nullptr ? std::atof(secondsText) : 10.0;
  const char* timeText = std::getenv("TUMBLE_BENCH_TIME");
  const bool timed = timeText != nullptr && std::string(timeText) == "1";
  FrameRange range;
  if (const char* framesText = std::getenv("TUMBLE_BENCH_FRAMES");
      framesText != nullptr && (std::sscanf(framesText, "%d-%d", &range.from, &range.to) != 2 || range.from < 1 ||
                                range.to < range.from)) {
    std::fprintf(stderr, "bench_pixel_budget: TUMBLE_BENCH_FRAMES is not A-B with 1 <= A <= B: %s\n", framesText);
    return 2;
  }
  const std::array<double, 3> goals{2.0, 3.0, 3.0};
  std::FILE* log = nullptr;
  if (const char* logPath = std::getenv("TUMBLE_BENCH_LOG"); logPath != nullptr) {
    log = std::fopen(logPath, "w");
    if (log == nullptr) {
      std::fprintf(stderr, "bench_pixel_budget: cannot write TUMBLE_BENCH_LOG: %s\n", logPath);
      return 2;
    }
  }

  if (timed) {
    std::printf("Drawing the same frames as the pixel counts (%.0f s of autoplay, fixed frames, each drawn three times and the fastest kept): wall time of a frame's "
                "drawing and showing, and the process's processor time per frame\n\n"
                "| size | quality | median ms | 90th-percentile ms | 99th-percentile ms | processor ms | frames |\n"
                "|---|---|---|---|---|---|---|\n",
                seconds);
  } else {
    std::printf("Samples per window pixel, mean over %.0f s of autoplay, every pass counted: shaded (passed the depth "
                "test) / rasterised (covered, shown or not)\n\n",
                seconds);
    std::printf("| size | quality |");
    for (const std::string& k : kKinds) {
      std::printf(" %s |", k.c_str());
    }
    std::printf(" total | worst frame | goal |\n|---|---|");
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
      std::printf("---|");
    }
    std::printf("---|---|---|\n");
  }
  int failures = 0;
  const engine::Graphics device;  // its quality levels
  for (const app::WindowSize& size : sizes) {
    for (const int q : qualities) {
      // Each level gets a window as the game opens one for it: with no depth buffer where the
      // level smooths its edges.
      engine::WindowConfig config;
      config.width = size.width;
      config.height = size.height;
      config.msaaSamples = 0;
      config.vsync = false;
      config.depthBuffer = !device.qualityLevels()[static_cast<std::size_t>(q)].smoothEdges;
      std::string error;
      auto window = engine::Window::open(config, error);
      if (!window) {
        std::fprintf(stderr, "bench_pixel_budget: %s (run under xvfb-run)\n", error.c_str());
        return 1;
      }
      Budget b = measure(*window, size, q, seconds, timed, range, log, error);
      if (b.frames == 0) {
        std::fprintf(stderr, "bench_pixel_budget: %s\n", error.c_str());
        ++failures;
        continue;
      }
      std::printf("| %dx%d | %s |", size.width, size.height, names[static_cast<std::size_t>(q)]);
      if (timed) {
        std::sort(b.frameMs.begin(), b.frameMs.end());
        const auto at = [&](double share) {
          return b.frameMs[std::min(b.frameMs.size() - 1, static_cast<std::size_t>(share * static_cast<double>(b.frameMs.size())))];
        };
        std::printf(" %.2f | %.2f | %.2f | %.2f | %d |\n", at(0.5), at(0.9), at(0.99), b.cpuMs, b.frames);
        std::fflush(stdout);
        continue;
      }
      for (const std::string& k : kKinds) {
        const auto s = b.shaded.byKind.find(k);
        const auto r = b.rasterised.byKind.find(k);
        std::printf(" %.2f / %.2f |", s != b.shaded.byKind.end() ? s->second : 0.0,
                    r != b.rasterised.byKind.end() ? r->second : 0.0);
      }
      const double goal = goals[static_cast<std::size_t>(q)];
      std::printf(" **%.2f / %.2f** | %.2f / %.2f | <= %.0f: %s |\n", b.shaded.total, b.rasterised.total,
                  b.shaded.worstTotal, b.rasterised.worstTotal, goal,
                  b.rasterised.total <= goal ? "met" : (b.shaded.total <= goal ? "met shaded, not rasterised" : "not met"));
      std::fflush(stdout);
    }
  }
  if (log != nullptr) {
    std::fclose(log);
  }
  return failures == 0 ? 0 : 1;
}
