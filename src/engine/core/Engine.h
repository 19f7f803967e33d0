// The engine: owns the scene and the platform services, and runs one frame of the loop:
//   1. fixed steps of 0.02 s owed by the frame: components' fixedUpdate(), then each system's
//      fixedStep() (the physics step and its contact reports);
//   2. input: queued keys, gamepad buttons and pointer events, each system's input() (the
//      interface element events and the focus), posted callbacks;
//   3. components' update();
//   4. delayed calls and routines whose wait is over;
//   5. systems' lateFrame(), delayed destroys, release of destroyed objects.
// Rendering, when there is a window, follows frame() in the program's loop.
//
// Pause. When the window loses its focus (or is minimised) the frame that hears it still runs, with
// everything held let go (so a held press ends as a release would end it); from the next frame on
// the engine is paused: a frame only listens for the focus to come back, and nothing else moves:
// no game time, no fixed steps, no updates, no delayed calls, no posted callbacks, no sound. The
// frame that hears the focus return runs as usual, from where the game stood.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Graphics.h"
#include "engine/core/Input.h"
#include "engine/core/InstallPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

struct EngineConfig {
  bool headless = true;
  std::uint64_t seed = 1;
  /// Where the store and logs live; empty for none (tests that need no files).
  std::filesystem::path dataDir;
  /// Where text resources are read from (engine::Resources): the installation's, else the source tree's.
  std::filesystem::path assetDir = InstallPaths::assetDir();
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return m_config; }
  bool headless() const { return m_config.headless; }

  Log& log() { return m_log; }
  Time& time() { return m_time; }
  const Time& time() const { return m_time; }
  Input& input() { return m_input; }
  Scene& scene() { return *m_scene; }
  Scheduler& scheduler() { return m_scheduler; }
  Random& random() { return m_random; }
  Trace& trace() { return m_trace; }
  /// Screen size, quality levels and the device's names.
  Graphics& graphics() { return m_graphics; }
  const Graphics& graphics() const { return m_graphics; }
  /// Where the frame's time goes; off unless the program turns it on.
  FrameProfile& profile() { return m_profile; }

  /// The engine made last that is still alive, or nullptr: how plain game classes, which are not
  /// components, reach the running engine.
  static Engine* current() { return s_live.empty() ? nullptr : s_live.back(); }
  /// This engine's number in the process, from 1: per-run state compares it to notice a new run.
  std::uint64_t id() const { return m_id; }

  /// Adds a backend service to the loop; the engine owns it.
  template <class T>
  T& addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    m_systems.push_back(std::move(system));
    return ref;
  }
  /// The first system of type T, or nullptr.
  template <class T>
  T* system() const {
    for (const auto& s : m_systems) {
      if (auto* t = dynamic_cast<T*>(s.get())) {
        return t;
      }
    }
    return nullptr;
  }

  /// Queues `fn` to run on the main thread in the next input phase. Safe from any thread.
  void post(std::function<void()> fn);

  /// Runs one frame that lasted `realSeconds` (headless: 1/60).
  void frame(double realSeconds);
  /// The window has no focus: frames only wait for it (see the top of this file).
  bool paused() const { return m_paused; }

 private:
  EngineConfig m_config;
  Log m_log;
  Time m_time;
  Input m_input;
  Random m_random;
  Trace m_trace;
  Scheduler m_scheduler;
  Graphics m_graphics;
  FrameProfile m_profile;
  std::vector<std::unique_ptr<EngineSystem>> m_systems;
  std::mutex m_postedMutex;
  std::vector<std::function<void()>> m_posted;
  void setPaused(bool paused);

  std::uint64_t m_id = 0;
  bool m_paused = false;
  static inline std::vector<Engine*> s_live;  ///< Engines alive, in the order they were made.
  std::unique_ptr<Scene> m_scene;  // last: destroyed first, while the systems still exist
};

}  // namespace engine
