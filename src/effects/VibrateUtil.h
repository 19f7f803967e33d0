// The haptics gate: drops a buzz that follows an accepted one of the same kind by less than
// 0.045 s, then hands the rest to VibrateAndroid. Kind 0 is a one-shot buzz, kind 1 a pattern.
// The gate's switch and times belong to one engine (one run): a new engine starts closed.
#pragma once

#include "engine/core/EngineSystem.h"

#include <array>
#include <cstdint>
#include <span>

namespace engine {
class Engine;
}

class VibrateUtil : public engine::EngineSystem {
 public:
  /// Master switch of the gate; off until the first DeathShake turns it on.
  static void SetIsVibrate(engine::Engine& engine, bool temp) { of(engine).vibrateOn = temp; }
  static bool IsVibrate(engine::Engine& engine) { return of(engine).vibrateOn; }

  /// One buzz of `arr` milliseconds at amplitude `arr2` (1..255), through gate kind 0.
  static void Show(engine::Engine& engine, int arr, int arr2);
  /// A pattern of timings `arr1` (ms) with amplitudes `arr2`, played once, through gate kind 1.
  static void Show(engine::Engine& engine, std::span<const std::int64_t> arr1, std::span<const int> arr2);

 private:
  /// Accepts a request of kind `i` when the switch is on and the last accepted one of that kind
  /// is at least _interval old (by the frame's time since start), and notes its time.
  static bool IsCan(engine::Engine& engine, int i);
  /// The engine's gate, added on first use.
  static VibrateUtil& of(engine::Engine& engine);

  /// The shortest gap between two accepted requests of one kind.
  static constexpr float _interval = 0.045f;  ///< Seconds.
  bool vibrateOn = false;
  /// Time since start of the last accepted request of each kind: 0 one-shots, 1 patterns.
  std::array<float, 3> _time{0.0f, 0.0f, 0.0f};
};
