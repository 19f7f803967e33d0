// A backend service that takes part in the loop (physics, audio, rendering, native side).
#pragma once

namespace engine {

class Engine;

/// Systems are called in the order they were added. Each hook is optional.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// After every component's fixedUpdate() of one fixed step; physics steps and reports here.
  virtual void fixedStep(Engine& /*engine*/, float /*dt*/) {}
  /// After the components' update() and the delayed calls of a frame.
  virtual void lateFrame(Engine& /*engine*/) {}
};

}  // namespace engine
