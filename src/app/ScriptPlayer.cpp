// Script commands turned into input events, clicks, native-side events and dumps.
#include "app/ScriptPlayer.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

namespace app {
namespace {

// Walks a timed script alongside the engine's frames and hands each command over when it falls
// due. Before a frame, due commands become queued input, jobs posted to the engine, or entries
// held back until the frame has run; after it, the held dumps and quits are carried out. The two
// steps must therefore be called in turn around every frame. A single index marks the next
// command, so commands must be in time order. Names are looked up depth first, and the first match
// wins.
engine::SceneObject* findByName(engine::SceneObject& o, const std::string& name) {
  if (o.name() == name) {
    return &o;
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    if (engine::SceneObject* f = findByName(*o.child(i), name)) {
      return f;
    }
  }
  return nullptr;
}

}  // namespace

ScriptPlayer::ScriptPlayer(InputScript script, std::function<void()> dump,
                           std::function<void(const ScriptCommand&)> native)
    : m_script(std::move(script)), m_dump(std::move(dump)), m_native(std::move(native)) {}

// The first object named `screen` in each root is searched; if it lacks the control, the search
// moves on to the next root.
engine::SceneObject* ScriptPlayer::findControl(engine::Engine& engine, const std::string& screen,
                                               const std::string& name) {
  engine::Scene& scene = engine.scene();
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    engine::SceneObject* root = scene.root(i);
    // The templates root is skipped, so a click cannot land on a template instead of an object in
    // the scene.
    if (root == &scene.templates()) {
      continue;
    }
    if (engine::SceneObject* s = findByName(*root, screen)) {
      // Starting from the children keeps the screen itself from matching when a control shares its
      // name.
      for (std::size_t c = 0; c < s->childCount(); ++c) {
        if (engine::SceneObject* control = findByName(*s->child(c), name)) {
          return control;
        }
      }
    }
  }
  return nullptr;
}

void ScriptPlayer::beforeFrame(engine::Engine& engine, double frameTime) {
  // Frame times summed from fractions such as 1/60 can land a hair below a decimal time. Without
  // the tolerance, a command at 0.5 could slip to the next frame.
  constexpr double kTolerance = 1e-9;
  // Takes every command that is due, so several with the same time, or a long frame that passes
  // many, are handled together in script order.
  while (m_next < m_script.commands.size() && m_script.commands[m_next].at <= frameTime + kTolerance) {
    const ScriptCommand& c = m_script.commands[m_next++];
    engine::Input& input = engine.input();
    switch (c.kind) {
      case ScriptCommand::Kind::Press: input.queue({engine::InputEvent::Type::PointerDown, {}, kPressPoint}); break;
      case ScriptCommand::Kind::Release: input.queue({engine::InputEvent::Type::PointerUp, {}, kPressPoint}); break;
      case ScriptCommand::Kind::KeyDown: input.queue({engine::InputEvent::Type::KeyDown, c.name, {}}); break;
      case ScriptCommand::Kind::KeyUp: input.queue({engine::InputEvent::Type::KeyUp, c.name, {}}); break;
      case ScriptCommand::Kind::PadDown: input.queue({engine::InputEvent::Type::PadDown, c.name, {}}); break;
      case ScriptCommand::Kind::PadUp: input.queue({engine::InputEvent::Type::PadUp, c.name, {}}); break;
      case ScriptCommand::Kind::FocusLost: input.queue({engine::InputEvent::Type::FocusLost, {}, {}}); break;
      case ScriptCommand::Kind::FocusGained: input.queue({engine::InputEvent::Type::FocusGained, {}, {}}); break;
      case ScriptCommand::Kind::Click:
        // The control is looked up when the job runs, not here, so it is found in the scene as it
        // is then. A missing or unclickable one logs a warning and the script goes on.
        engine.post([&engine, screen = c.screen, name = c.control, line = c.line] {
          engine::SceneObject* control = findControl(engine, screen, name);
          if (control == nullptr) {
            engine.log().warn("script line {}: no control {}.{}", line, screen, name);
          } else if (!engine::EventSystem::of(engine).click(*control)) {
            engine.log().warn("script line {}: {}.{} is hidden or not clickable", line, screen, name);
          }
        });
        break;
      case ScriptCommand::Kind::AdsLoaded:
      case ScriptCommand::Kind::Callback:
        // The job holds a copy of the command but also `this`, so the player must still exist when
        // it runs.
        engine.post([this, c] { m_native(c); });
        break;
      case ScriptCommand::Kind::Dump:
      case ScriptCommand::Kind::Quit:
        // Held until afterFrame, so a dump shows the state after this frame.
        m_dueAfter.push_back(c);
        break;
    }
  }
}

bool ScriptPlayer::afterFrame() {
  bool keepGoing = true;
  for (const ScriptCommand& c : m_dueAfter) {
    if (c.kind == ScriptCommand::Kind::Dump) {
      m_dump();
    } else if (c.kind == ScriptCommand::Kind::Quit) {
      keepGoing = false;
      // Dumps listed after a quit in the same frame are not written; those before it are.
      break;
    }
  }
  // Cleared even after a quit, since done() needs this list empty.
  m_dueAfter.clear();
  return keepGoing;
}

}  // namespace app
