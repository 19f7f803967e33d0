// Setting up a run and its two loops.
#include "app/GameSession.h"

#include "app/NativeSide.h"
#include "app/StateSnapshot.h"
#include "engine/audio/AudioClipMaker.h"
#include "engine/render/FontAtlas.h"
#include "engine/core/FrameStats.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/native/ScriptedAdSide.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Threads.h"
#include "engine/platform/Window.h"
#include "engine/ui/EventSystem.h"
#include "scene/SceneAuthor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

namespace app {
namespace {

/// Seconds a paused window waits for an event before it looks again.
constexpr double kPausedWait = 0.25;

}  // namespace

std::unique_ptr<GameSession> GameSession::create(const Options& options, std::string& error) {
  std::unique_ptr<GameSession> s(new GameSession());
  s->m_options = options;

  // A replay runs with the recorded run's settings.
  if (!options.replay.empty()) {
    s->m_replay = Recording::load(options.replay, error);
    if (!s->m_replay) {
      return nullptr;
    }
    s->m_options.seed = s->m_replay->seed;
    s->m_options.ads = s->m_replay->ads;
    s->m_options.adsGiven = true;
    s->m_options.autoplay = s->m_replay->autoplay;
  }
  std::optional<InputScript> script;
  if (!options.script.empty()) {
    script = InputScript::load(options.script, error);
    if (!script) {
      return nullptr;
    }
  }
  if (!options.trace.empty() && !s->m_trace.open(options.trace, error)) {
    return nullptr;
  }

  engine::EngineConfig config;
  config.headless = options.headless;
  config.seed = s->m_options.seed ? *s->m_options.seed : (options.headless ? 1 : std::random_device{}());
  if (!options.record.empty() &&
      !s->m_recorder.open(options.record.string(), config.seed, options.effectiveAds(), options.autoplay, error)) {
    return nullptr;
  }
  config.dataDir = options.effectiveDataDir();
  std::error_code ec;
  std::filesystem::create_directories(config.dataDir, ec);  // a failure leaves the store in memory
  s->m_engine = std::make_unique<engine::Engine>(config);
  engine::Engine& e = *s->m_engine;

  // Log lines: on standard error from information up in a window (all of them in the data dir's
  // log file), warnings and errors only headless, where the trace carries the rest.
  const bool headless = options.headless;
  e.log().addSink([headless](engine::LogLevel level, std::string_view text) {
    if (level >= (headless ? engine::LogLevel::Warn : engine::LogLevel::Info)) {
      std::fprintf(stderr, "tumbleorb: %.*s: %.*s\n", static_cast<int>(engine::toString(level).size()),
                   engine::toString(level).data(), static_cast<int>(text.size()), text.data());
    }
  });
  if (!headless && !ec) {
    auto file = std::make_shared<std::ofstream>(config.dataDir / "tumbleorb.log", std::ios::trunc);
    if (*file) {
      e.log().addSink([file](engine::LogLevel level, std::string_view text) {
        *file << engine::toString(level) << ": " << text << '\n';
        file->flush();
      });
    }
  }
  if (s->m_trace.isOpen()) {
    s->m_trace.attach(e);
  }

  // The physics world and the native side come before the scene, so that the scene's bodies and
  // colliders join the one and its components find the other.
  e.addSystem(std::make_unique<engine::PhysicsWorld>());
  s->m_scripted = NativeSide::install(e, s->m_options.effectiveAds());
  GameSession* self = s.get();
  if (script) {
    s->m_player = std::make_unique<ScriptPlayer>(
        std::move(*script), [self] { self->writeState(); }, [self](const ScriptCommand& c) { self->onNative(c); });
  }
  if (headless || !engine::Threads::kAvailable) {
    s->buildScene();
    if (!headless) {
      std::string ignored;
      s->m_font = engine::FontAtlas::load(engine::FontAtlas::defaultFontFile(), ignored);
    }
    if (s->m_replay) {
      // The device the recorded window ran on, as it told the game before the first frame.
      if (!s->m_replay->deviceModel.empty() || !s->m_replay->deviceName.empty()) {
        e.graphics().setDevice(s->m_replay->deviceModel, s->m_replay->deviceName);
      }
      if (s->m_replay->quality >= 0 && s->m_replay->quality < e.graphics().qualityLevelCount()) {
        e.graphics().setQualityLevel(s->m_replay->quality);
      }
    }
  } else {
    // In a window the scene is built while the main thread opens the window and the renderer,
    // which touch nothing of the engine's; run() waits for it before the first frame.
    // The sounds are synthesised once the first frame is out: none plays before it, and until
    // then the window, the driver and the scene's build have the processors.
    engine::AudioClipMaker::of(e).hold();
    s->m_sceneBuilder = std::thread([self] {
      self->buildScene();
      // Baking the font takes a few milliseconds the first frame would otherwise wait for; a
      // failure is left to the renderer, which tries again and says why.
      std::string ignored;
      self->m_font = engine::FontAtlas::load(engine::FontAtlas::defaultFontFile(), ignored);
    });
  }
  return s;
}

GameSession::~GameSession() {
  awaitScene();
  // The engine goes first: its last words (the store's final save) still reach the trace.
  m_bot.reset();
  m_player.reset();
  m_engine.reset();
}

void GameSession::buildScene() {
  m_refs = SceneAuthor::build(*m_engine);
  if (m_options.autoplay) {
    m_bot = std::make_unique<AutoPlayer>(m_refs);
  }
}

void GameSession::awaitScene() const {
  if (m_sceneBuilder.joinable()) {
    m_sceneBuilder.join();
  }
}

engine::Engine& GameSession::engine() {
  awaitScene();
  return *m_engine;
}

const SceneRefs& GameSession::refs() const {
  awaitScene();
  return m_refs;
}

void GameSession::onNative(const ScriptCommand& c) {
  if (m_scripted == nullptr) {
    m_engine->log().warn("script line {}: the native side answers from the script only with --ads scripted", c.line);
    return;
  }
  if (c.kind == ScriptCommand::Kind::AdsLoaded) {
    m_scripted->setLoaded(c.placements);
  } else if (c.kind == ScriptCommand::Kind::Callback && !m_scripted->callback(c.method, c.argument)) {
    m_engine->log().warn("script line {}: the native side has no callback {}", c.line, c.method);
  }
}

engine::Json GameSession::snapshot() const { return StateSnapshot::of(m_refs, *m_engine); }

void GameSession::writeState() { m_engine->trace().write("state", snapshot()); }

bool GameSession::shouldStop() const {
  if (m_quit || engine::EventSystem::of(*m_engine).quitRequested() || m_trace.failed() || m_recorder.failed()) {
    return true;
  }
  if (m_replay && m_replayFrame >= m_replay->frames.size()) {
    return true;  // the recorded run ended here
  }
  if (m_options.seconds && m_engine->time().timeAsDouble() + 1e-9 >= *m_options.seconds) {
    return true;
  }
  // Headless, a script's end is the run's end, unless --seconds asks for longer.
  return m_options.headless && m_player && m_player->done() && !m_options.seconds;
}

void GameSession::step(double seconds) {
  engine::Engine& e = *m_engine;
  // The script runs on the run's clock, which goes on while the game is paused.
  m_runClock += std::clamp(seconds, 0.0, engine::Time::kMaxFrame);
  if (m_player) {
    m_player->beforeFrame(e, m_runClock);
  }
  e.frame(seconds);
  // Headless, the bot sees every frame; in a window (and in the replay of one) it rests while
  // the game is paused.
  if (m_bot && ((m_options.headless && !m_replay) || !e.paused())) {
    m_bot->afterFrame(e);
  }
  if (m_player && !m_player->afterFrame()) {
    m_quit = true;
  }
}

bool GameSession::stepHeadless() {
  double seconds = kHeadlessFrame;
  if (m_replay) {
    if (m_replayFrame >= m_replay->frames.size()) {
      return false;  // a recording of no frames at all
    }
    // The recorded frame: the window's input, its size and the frame's measured duration.
    engine::Engine& e = *m_engine;
    const RecordedFrame& f = m_replay->frames[m_replayFrame++];
    for (const engine::InputEvent& event : f.events) {
      e.input().queue(event);
    }
    e.graphics().setScreenSize(f.width, f.height);
    seconds = f.duration;
  }
  step(seconds);
  return !shouldStop();
}

int GameSession::run() {
  const int code = m_options.headless ? runHeadless() : runWindowed();
  if (m_trace.failed() || m_recorder.failed()) {
    // The run stopped at the first line that could not be written: a trace with a hole is no trace.
    std::fprintf(stderr, "tumbleorb: %s\n", (m_trace.failed() ? m_trace.error() : m_recorder.error()).c_str());
    return code != 0 ? code : 1;
  }
  return code;
}

int GameSession::runHeadless() {
  while (stepHeadless()) {
  }
  writeState();
  return 0;
}

int GameSession::runWindowed() {
  engine::Engine& e = *m_engine;
  std::string error;
  engine::WindowConfig windowConfig;
  windowConfig.msaaSamples = 0;  // the renderer smooths edges itself, as the quality level says
  // A level that smooths its edges draws the scene into a picture with its own depth: the
  // window's would only take memory. Should the level be lowered later, the renderer draws the
  // scene into a depth of its own and copies it onto the window.
  if (m_options.quality) {
    const auto& levels = e.graphics().qualityLevels();
    const auto level = static_cast<std::size_t>(std::clamp(*m_options.quality, 0, static_cast<int>(levels.size()) - 1));
    windowConfig.depthBuffer = !levels[level].smoothEdges;
  }
  windowConfig.vsync = !m_options.uncapped;
  // The window opens where the player left it, unless --size says otherwise.
  if (!e.config().dataDir.empty()) {
    m_placementFile = e.config().dataDir / kPlacementFile;
    windowConfig.kept = engine::WindowPlacement::load(m_placementFile, error);
    if (!error.empty()) {
      e.log().warn("window: {}; it opens fitted to the screen", error);
      error.clear();
    }
  }
  // Captures, measurements and scripted runs go on whatever window has the focus; a script pauses
  // with its own window commands.
  windowConfig.followFocus = m_options.screenshot.empty() && m_options.frameStats.empty() &&
                             m_options.frameLog.empty() && !m_options.uncapped && m_options.script.empty();
  if (m_options.windowSize) {
    windowConfig.width = m_options.windowSize->width;
    windowConfig.height = m_options.windowSize->height;
  }
  m_window = engine::Window::open(windowConfig, error);
  if (!m_window) {
    std::fprintf(stderr, "tumbleorb: %s\n", error.c_str());
    return 1;
  }
  // Linked shader programs are kept with the player's data, so a later start loads them.
  const std::filesystem::path programDir = e.config().dataDir.empty() ? std::filesystem::path() : e.config().dataDir / kProgramDir;
  std::unique_ptr<engine::GlRenderBackend> backend =
      engine::GlRenderBackend::create(error, &engine::Window::hasCurrentContext, programDir);
  if (!backend) {
    std::fprintf(stderr, "tumbleorb: %s\n", error.c_str());
    return 1;
  }
  // A start that compiled its programs most likely finds the driver's cache empty as well: the
  // driver's code for the first frame is then built on two processors.
  if (engine::Threads::kAvailable && backend->compiledAtStart()) {
    if (std::optional<engine::Window::HelperContext> helper = m_window->openHelperContext()) {
      engine::Window* window = m_window.get();
      backend->useHelper({helper->bind, helper->unbind, [window] { window->closeHelperContext(); }});
    }
  }
  // The first frames go out with what costs the least to build; the level's own follow.
  backend->drawPlainAtStart();
  awaitScene();
  e.log().info("render: {}", backend->describe());
  e.graphics().detectDevice();
  if (m_options.quality) {
    e.graphics().setQualityLevel(*m_options.quality);
  } else if (backend->isSoftware()) {
    e.graphics().setQualityLevel(0);
  }
  if (m_recorder.isOpen()) {
    m_recorder.device(e.graphics().deviceModel(), e.graphics().deviceName(), e.graphics().qualityLevel());
  }
  m_renderer = &e.addSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
  m_renderer->setFont(std::move(m_font));
  m_frameStats = std::make_unique<engine::FrameStats>();
  if (!m_options.frameLog.empty()) {
    m_frameLog.open(m_options.frameLog, std::ios::trunc);
    if (!m_frameLog) {
      std::fprintf(stderr, "tumbleorb: cannot write the frame log to %s\n", m_options.frameLog.c_str());
      m_renderer->shutdown();
      return 1;
    }
    e.profile().setEnabled(true);
  }
  m_lastFrame = m_window->now();
  m_lastShown = m_lastFrame;
  return engine::FrameLoop::run([this] { return windowedFrame(); }, [this] { return finishWindowed(); });
}

bool GameSession::windowedFrame() {
  engine::Engine& e = *m_engine;
  engine::Window& window = *m_window;
  // What the bot queued after the last frame comes first; the window's events follow.
  const std::size_t queuedBefore = e.input().queued().size();
  engine::FrameProfile& profile = e.profile();
  {
    engine::FrameProfile::Span span(profile, "events");
    if (!window.pollEvents(e.input())) {
      return false;
    }
  }
  // Measure the frame, then simulate it. The frame that hears the focus return starts from where
  // the game stood: no time passed.
  const double now = window.now();
  const double dt = e.paused() ? 0.0 : now - m_lastFrame;
  m_lastFrame = now;
  if (m_recorder.isOpen()) {
    // Only the window's own events: the bot's are made again by the replay's bot.
    const auto& queued = e.input().queued();
    m_recorder.frame({dt, window.drawableWidth(), window.drawableHeight(),
                      {queued.begin() + static_cast<std::ptrdiff_t>(queuedBefore), queued.end()}});
  }
  e.graphics().setScreenSize(window.drawableWidth(), window.drawableHeight());
  {
    engine::FrameProfile::Span span(profile, "simulate");
    step(dt);
  }
  if (e.paused()) {
    // Nothing moves while the window has no focus: the engine only listens for its return.
    // Nothing is drawn while it is minimised; a window still in view keeps its frame.
    if (!window.minimised()) {
      m_renderer->render(e);
      window.swap();
    }
    profile.takeFrame();  // a paused frame is no frame of play
    if (!engine::FrameLoop::kPacedByHost) {
      window.waitEvents(kPausedWait);
    }
    return !shouldStop();
  }
  // Draw, then show the frame.
  {
    engine::FrameProfile::Span span(profile, "render");
    m_renderer->render(e);
  }
  if (!m_options.screenshot.empty() && m_options.screenshotAt &&
      e.time().timeAsDouble() + 1e-9 >= *m_options.screenshotAt) {
    std::string error;
    if (!window.writePng(m_options.screenshot.string(), error)) {
      std::fprintf(stderr, "tumbleorb: %s\n", error.c_str());
      m_exitCode = 1;
    }
    return false;
  }
  {
    engine::FrameProfile::Span span(profile, "swap");
    window.swap();
  }
  m_frameStats->frameShown();
  if (!m_firstShown) {
    // What the first frame did not wait for starts now.
    m_firstShown = true;
    std::string error;
    if (!window.listenForGamepads(error)) {
      e.log().info("window: no game controllers ({})", error);
    }
    engine::AudioClipMaker::of(e).release();
  }
  if (profile.enabled()) {
    writeFrameLine(window.now());
  }
  if (shouldStop()) {
    return false;
  }
  // Swaps are not always throttled (no vsync under a virtual display): keep to the target rate.
  const int fps = m_options.uncapped || engine::FrameLoop::kPacedByHost ? 0 : e.time().targetFrameRate();
  if (fps > 0) {
    const double budget = 1.0 / fps;
    const double spent = window.now() - now;
    if (spent < budget) {
      std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
    }
  }
  return true;
}

void GameSession::writeFrameLine(double shownAt) {
  engine::Engine& e = *m_engine;
  engine::Json line{{"f", e.time().frameCount()},
                    {"t", e.time().timeAsDouble()},
                    {"frame_ms", (shownAt - m_lastShown) * 1000.0}};
  m_lastShown = shownAt;
  line.update(e.profile().takeFrame());
  m_frameLog << line.dump() << '\n';
}

int GameSession::finishWindowed() {
  // The renderer lets go of the device before the window closes.
  m_renderer->shutdown();
  // Where the player leaves the window is where it opens next time.
  std::string why;
  if (!m_placementFile.empty() && !m_window->placement().save(m_placementFile, why)) {
    m_engine->log().warn("window: {}", why);
  }
  if (m_exitCode != 0) {
    return m_exitCode;
  }
  writeState();
  std::string error;
  if (m_frameLog.is_open() && !m_frameLog.flush()) {
    std::fprintf(stderr, "tumbleorb: cannot write the frame log to %s\n", m_options.frameLog.c_str());
    return 1;
  }
  if (!m_options.frameStats.empty() && !m_frameStats->write(m_options.frameStats, error)) {
    std::fprintf(stderr, "tumbleorb: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
