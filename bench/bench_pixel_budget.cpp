// The renderer's pixel budget: how many pixels each frame shades per window pixel, by kind of
// draw, at every quality level, counted by the driver (a samples-passed query around every draw,
// every pass included: the shadow map, the backdrop, the scene, the resolve of a smoothed scene
// and the interface). The bot plays the game headless at fixed 1/60 s frames, so every run sees
// the same frames; each frame is drawn into a real window.
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/bench/bench_pixel_budget [WxH ...]
// Sizes default to 540x960; TUMBLE_BENCH_SECONDS sets the game time of each run (default 10).
// The figures do not depend on the machine's speed, only on what is drawn. With TUMBLE_BENCH_PNG=DIR
// each run also writes its frames at 3, 5 and 7 s of game time there (DIR/WxH-quality-Ts.png), the
// same frames at every level and in every build, for side-by-side comparison.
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

#include <array>
#include <cstdio>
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
};

/// One run of the bot at `quality` in a window of `size`, every frame drawn and counted.
Budget measure(engine::Window& window, const app::WindowSize& size, int quality, double seconds, std::string& error) {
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
  if (!gl.setPixelCounting(true)) {
    error = "the driver has no counting queries";
    return budget;
  }
  const double windowPixels = static_cast<double>(size.width) * static_cast<double>(size.height);
  // The first second settles the start (the backdrop's picture, the first level's column).
  const int settle = 60;
  const char* pngDir = std::getenv("TUMBLE_BENCH_PNG");
  const std::array<const char*, 3> qualityNames{"low", "medium", "high"};
  int frame = 0;
  while (session->stepHeadless()) {
    render.render(e);
    if (pngDir != nullptr && (frame + 1) % 120 == 60 && (frame + 1) / 60 >= 3) {
      const std::string file = std::string(pngDir) + "/" + std::to_string(size.width) + "x" +
                               std::to_string(size.height) + "-" + qualityNames[static_cast<std::size_t>(quality)] +
                               "-" + std::to_string((frame + 1) / 60) + "s.png";
      std::string pngError;
      if (!window.writePng(file, pngError)) {
        std::fprintf(stderr, "bench_pixel_budget: %s\n", pngError.c_str());
      }
    }
    window.swap();
    if (++frame <= settle) {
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
    ++budget.frames;
  }
  if (budget.frames > 0) {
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
  std::vector<app::WindowSize> sizes;
  for (int i = 1; i < argc; ++i) {
    const auto s = app::parseWindowSize(argv[i]);
    if (!s) {
      std::fprintf(stderr, "bench_pixel_budget: not a size WxH: %s\n", argv[i]);
      return 2;
    }
    sizes.push_back(*s);
  }
  if (sizes.empty()) {
    sizes.push_back({540, 960});
  }
  const char* secondsText = std::getenv("TUMBLE_BENCH_SECONDS");
  const double seconds = secondsText != nullptr ? std::atof(secondsText) : 10.0;
  const std::array<const char*, 3> names{"low", "medium", "high"};
  const std::array<double, 3> goals{2.0, 3.0, 3.0};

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
  int failures = 0;
  for (const app::WindowSize& size : sizes) {
    engine::WindowConfig config;
    config.width = size.width;
    config.height = size.height;
    config.msaaSamples = 0;
    config.vsync = false;
    std::string error;
    auto window = engine::Window::open(config, error);
    if (!window) {
      std::fprintf(stderr, "bench_pixel_budget: %s (run under xvfb-run)\n", error.c_str());
      return 1;
    }
    for (int q = 0; q < 3; ++q) {
      const Budget b = measure(*window, size, q, seconds, error);
      if (b.frames == 0) {
        std::fprintf(stderr, "bench_pixel_budget: %s\n", error.c_str());
        ++failures;
        continue;
      }
      std::printf("| %dx%d | %s |", size.width, size.height, names[static_cast<std::size_t>(q)]);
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
  return failures == 0 ? 0 : 1;
}
