// The thin wrapper over the vibrator service of the platform's native side, reached through the
// engine's native bridge. It picks the older or the newer vibrator calls by the device's API level:
// from level 26 on, vibrations are made as android.os.VibrationEffect objects and handed to
// vibrate(); before, vibrate() takes the durations and drops the amplitudes.
//
// What it obtains from the native side (the activity, its vibrator, the effect class, the API
// level) belongs to one engine, so a new run asks its own native side again.
//
// Every call to the native side writes a `vibrate` trace line, {"call": method, "args": [...]}, an
// object argument appearing as its class name.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/native/NativeBridge.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {
class Engine;
}

class VibrateAndroid : public engine::EngineSystem {
 public:
  /// The first API level with android.os.VibrationEffect.
  static constexpr int kEffectApiLevel = 26;

  static void AndroidVibrate(engine::Engine& engine, std::int64_t milliseconds);
  /// `amplitude`: 1..255, or -1 for the device's default.
  static void AndroidVibrate(engine::Engine& engine, std::int64_t milliseconds, int amplitude);
  /// `pattern`: off and on times alternately, starting with off, in milliseconds; `repeat`: the
  /// index to repeat from, -1 to play once.
  static void AndroidVibrate(engine::Engine& engine, std::span<const std::int64_t> pattern, int repeat);
  static void AndroidVibrate(engine::Engine& engine, std::span<const std::int64_t> pattern,
                             std::span<const int> amplitudes, int repeat);
  static void AndroidCancelVibrations(engine::Engine& engine);
  /// The device's API level, read once from the operating system's description.
  static int AndroidSDKVersion(engine::Engine& engine);

  /// The API level in an operating-system description: the decimal number in the three characters
  /// after its first "-", blanks around the digits allowed ("Android OS 10 / API-29 (QKQ1...)"
  /// reads 29). A text without a hyphen followed by a number, such as the desktop's, reads as
  /// kEffectApiLevel: the desktop's rumble takes durations and strengths, as the newer calls do.
  static int ParseApiLevel(std::string_view description);

 private:
  /// Obtains the activity and its vibrator, once per native side.
  static void SetUp(engine::Engine& engine);
  static bool UsesEffects(engine::Engine& engine) { return AndroidSDKVersion(engine) >= kEffectApiLevel; }
  static engine::NativeValue Call(engine::Engine& engine, const engine::NativeObjectPtr& target, std::string_view method,
                                  const engine::NativeArgs& args);
  static engine::NativeValue CallStatic(engine::Engine& engine, const engine::NativeClassPtr& cls,
                                        std::string_view method, const engine::NativeArgs& args);
  /// Makes an effect with `method` of android.os.VibrationEffect, keeps it, and vibrates with it.
  static void VibrateWithEffect(engine::Engine& engine, std::string_view method, const engine::NativeArgs& args);

  /// The engine's vibrator state, added on first use.
  static VibrateAndroid& of(engine::Engine& engine);

  int _sdkVersion = -1;
  /// Watched, not held: until the native side has an activity, set-up runs again at each call.
  std::weak_ptr<engine::NativeObject> CurrentActivity;
  engine::NativeObjectPtr AndroidVibrator;
  engine::NativeClassPtr VibrationEffectClass;
  engine::NativeObjectPtr VibrationEffect;
};
