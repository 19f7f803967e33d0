// Rumble on the first connected gamepad, the desktop's way to buzz. Without a window (SDL's game
// controller subsystem not started) or without a gamepad, requests do nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class GamepadRumble {
 public:
  GamepadRumble();
  ~GamepadRumble();
  GamepadRumble(const GamepadRumble&) = delete;
  GamepadRumble& operator=(const GamepadRumble&) = delete;

  /// Rumbles both motors at `strength` (0..1) for `milliseconds`, replacing a rumble under way;
  /// strength 0 stops it. Answers whether a gamepad took the request.
  bool rumble(float strength, std::uint32_t milliseconds);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
