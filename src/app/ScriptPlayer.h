// Plays an input script into a running engine: each command at the first frame whose time reaches
// its own.
#pragma once

#include "app/InputScript.h"
#include "engine/core/Math.h"

#include <functional>

namespace engine {
class Engine;
class SceneObject;
}

namespace app {

class ScriptPlayer {
 public:
  /// Where "press" puts the pointer on the play field: centred, below the start menu's title.
  static constexpr engine::Vec2 kPressPoint{0.5f, 0.62f};

  /// `dump` writes a state line; `native` takes the scripted native side's commands (ads, callbacks).
  ScriptPlayer(InputScript script, std::function<void()> dump,
               std::function<void(const ScriptCommand&)> native);

  /// Queues the input of the commands due in the frame about to run, which will have time `frameTime`.
  void beforeFrame(engine::Engine& engine, double frameTime);
  /// Runs the frame's dumps; answers false once a quit command ran.
  bool afterFrame();
  /// Every command has run.
  bool done() const { return m_next >= m_script.commands.size() && m_dueAfter.empty(); }

  /// The control `name` under the screen object `screen`, or nullptr.
  static engine::SceneObject* findControl(engine::Engine& engine, const std::string& screen, const std::string& name);

 private:
  InputScript m_script;
  std::function<void()> m_dump;
  std::function<void(const ScriptCommand&)> m_native;
  std::size_t m_next = 0;
  std::vector<ScriptCommand> m_dueAfter;
};

}  // namespace app
