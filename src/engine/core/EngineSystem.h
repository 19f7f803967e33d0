// A backend service that takes part in the loop (physics, audio, rendering, native side, the
// interface events), or that only lives as long as the engine (the store). The engine owns its
// systems; a folder above core reaches its own through a static `of(Engine&)` that adds it on
// first use, so the engine itself never names them.
#pragma once

#include <vector>

namespace engine {

class Engine;
struct InputEvent;

/// Systems are called in the order they were added. Each hook is optional.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// After every component's fixedUpdate() of one fixed step; physics steps and reports here.
  virtual void fixedStep(Engine& /*engine*/, float /*dt*/) {}
  /// In the input phase, after keys, buttons and pointer are read (`events`, in order) and before
  /// posted callbacks run.
  virtual void input(Engine& /*engine*/, const std::vector<InputEvent>& /*events*/) {}
  /// After the components' update() and the delayed calls of a frame.
  virtual void lateFrame(Engine& /*engine*/) {}
  /// The game paused (the window lost its focus) or resumed; sound stops and goes on here.
  virtual void setPaused(Engine& /*engine*/, bool /*paused*/) {}
};

}  // namespace engine
