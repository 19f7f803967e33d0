// One run of the game: the engine with its systems, the authored scene, the trace and the
// script, driven headless (fixed 1/60 s frames) or in a window (measured frames, 60 fps).
#pragma once

#include "app/AutoPlayer.h"
#include "app/InputRecorder.h"
#include "app/Options.h"
#include "app/ScriptPlayer.h"
#include "app/TraceWriter.h"
#include "engine/core/Engine.h"
#include "scene/SceneRefs.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace engine {
class FontAtlas;
class FrameStats;
class RenderSystem;
class ScriptedAdSide;
class Window;
}

namespace app {

class GameSession {
 public:
  /// Headless frames last exactly this long.
  static constexpr double kHeadlessFrame = 1.0 / 60.0;
  /// Where the window's place is kept between starts, in the data dir.
  static constexpr const char* kPlacementFile = "window.json";
  /// Where in the data folder the renderer keeps its linked shader programs between starts.
  static constexpr const char* kProgramDir = "shader-programs";

  /// Prepares a run; answers nullptr with `error` (and exit code 2) for bad input such as a
  /// script with a bad line or a trace file that cannot be written.
  static std::unique_ptr<GameSession> create(const Options& options, std::string& error);
  ~GameSession();

  /// Runs until the script ends (headless), --seconds pass, a quit, or the window closes.
  /// Answers the process exit code.
  int run();

  engine::Engine& engine();
  const SceneRefs& refs() const;
  /// The state line of the trace (without "t", "f", "ev").
  engine::Json snapshot() const;
  /// Runs one headless frame with the script's input, as run() does.
  bool stepHeadless();

 private:
  GameSession() = default;
  /// Authors the scene and, with --autoplay, the bot that plays it.
  void buildScene();
  /// Waits for a scene being built on another thread.
  void awaitScene() const;
  /// One frame of `seconds` of either loop: the script's commands due by its end, the engine's
  /// frame, then the bot and the script's after-frame commands.
  void step(double seconds);
  int runHeadless();
  /// Opens the window and the renderer, then hands the frames to the platform's frame loop.
  int runWindowed();
  /// One windowed frame; false once the run is over.
  bool windowedFrame();
  /// After the last windowed frame: the final state line and the frame figures; the exit code.
  int finishWindowed();
  /// One line of --frame-log: the frame shown at `shownAt` (window clock), its time since the
  /// last one, and the engine's profile of it.
  void writeFrameLine(double shownAt);
  bool shouldStop() const;
  void writeState();
  void onNative(const ScriptCommand& c);

  Options m_options;
  std::unique_ptr<engine::Engine> m_engine;
  SceneRefs m_refs;
  TraceWriter m_trace;
  std::unique_ptr<ScriptPlayer> m_player;
  std::unique_ptr<AutoPlayer> m_bot;  ///< With --autoplay.
  InputRecorder m_recorder;            ///< With --record.
  std::optional<Recording> m_replay;   ///< With --replay.
  std::size_t m_replayFrame = 0;       ///< The next recorded frame to play.
  engine::ScriptedAdSide* m_scripted = nullptr;  ///< With --ads scripted; owned by the engine's bridge.
  bool m_quit = false;
  bool m_firstShown = false;  ///< The window has shown its first frame.
  /// Seconds since the run started, paused or not: the script's clock. It equals the game's time
  /// until the window first loses its focus.
  double m_runClock = 0.0;
  /// Builds the scene of a windowed run, and bakes the interface's font, while the window opens;
  /// joined before anything else touches the engine.
  mutable std::thread m_sceneBuilder;
  std::unique_ptr<engine::FontAtlas> m_font;  ///< Baked by the scene builder for the renderer.
  // The windowed run's frame loop state.
  std::unique_ptr<engine::Window> m_window;
  engine::RenderSystem* m_renderer = nullptr;  ///< Owned by the engine.
  std::unique_ptr<engine::FrameStats> m_frameStats;
  std::ofstream m_frameLog;  ///< With --frame-log.
  double m_lastShown = 0.0;  ///< When the last frame was shown, window clock.
  double m_lastFrame = 0.0;
  std::filesystem::path m_placementFile;  ///< Where the window's place is kept; empty for nowhere.
  int m_exitCode = 0;
};

}  // namespace app
