// The engine's frame: fixed steps, input, updates, delayed calls, clean-up.
#include "engine/core/Engine.h"

namespace engine {

Engine::Engine(EngineConfig config)
    : m_config(std::move(config)),
      m_random(m_config.seed),
      m_scene(std::make_unique<Scene>(*this)) {
  static std::uint64_t made = 0;
  m_id = ++made;
  s_live.push_back(this);
}

Engine::~Engine() {
  // The run is over: tearing the scene down is not part of its trace.
  m_trace.setSink({});
  // The scene goes first so that components' onDestroy() still finds every system (the store too).
  m_scene.reset();
  m_systems.clear();
  std::erase(s_live, this);
}

void Engine::post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(m_postedMutex);
  m_posted.push_back(std::move(fn));
}

void Engine::setPaused(bool paused) {
  m_paused = paused;
  m_log.info("window: {}", paused ? "focus lost; the game pauses" : "focus back; the game goes on");
  for (std::size_t s = 0; s < m_systems.size(); ++s) {
    m_systems[s]->setPaused(*this, paused);
  }
}

void Engine::frame(double realSeconds) {
  // 0. Paused: only the return of the focus is heard; what came with it belongs to this frame.
  if (m_paused) {
    if (!m_input.takeFocusBack()) {
      return;
    }
    setPaused(false);
  }

  // 1. Fixed steps owed by this frame.
  const int steps = m_time.beginFrame(realSeconds);
  const float dt = m_time.fixedDeltaTime();
  m_profile.addCount("fixed_steps", steps);
  for (int i = 0; i < steps; ++i) {
    {
      FrameProfile::Span span(m_profile, "fixed_update");
      m_scene->runFixedUpdate();
    }
    FrameProfile::Span span(m_profile, "fixed_systems");
    for (std::size_t s = 0; s < m_systems.size(); ++s) {
      m_systems[s]->fixedStep(*this, dt);
    }
  }

  // 2. Input: keys, buttons and pointer, then the systems' input (interface events and the
  //    focus), then what other threads posted.
  {
    FrameProfile::Span span(m_profile, "input");
    const std::vector<InputEvent> events = m_input.beginFrame();
    for (std::size_t s = 0; s < m_systems.size(); ++s) {
      m_systems[s]->input(*this, events);
    }
    std::vector<std::function<void()>> posted;
    {
      std::lock_guard<std::mutex> lock(m_postedMutex);
      posted.swap(m_posted);
    }
    for (auto& fn : posted) {
      fn();
    }
  }

  // 3. Frame updates.
  {
    FrameProfile::Span span(m_profile, "update");
    m_scene->runUpdate();
  }

  // 4. Delayed calls and routines.
  {
    FrameProfile::Span span(m_profile, "delayed");
    m_scheduler.run(m_time);
  }

  // 5. Late systems, delayed destroys, release.
  {
    FrameProfile::Span span(m_profile, "late_systems");
    for (std::size_t s = 0; s < m_systems.size(); ++s) {
      m_systems[s]->lateFrame(*this);
    }
  }
  {
    FrameProfile::Span span(m_profile, "end_frame");
    m_scene->endFrame(m_time.timeAsDouble());
  }
  if (m_input.focusLostThisFrame()) {
    setPaused(true);
  }
}

}  // namespace engine
