// The bridge to the platform's native side (the Android activity and its services, or the
// desktop's stand-ins for them): class handles by name, the current activity and the operating
// system's description; and the two ways back into the game: calls on a callback proxy the game
// handed over, and messages to named scene objects.
//
// Everything that reaches the game from the native side writes a `callback` trace line
// {"method", "args"} as it is handled, on the main thread. Native code on another thread posts
// (post()); native code already on the main thread delivers at once (deliver(), sendMessage()).
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/native/NativeClass.h"
#include "engine/native/NativeObject.h"

#include "engine/core/Json.h"

#include <string>
#include <string_view>

namespace engine {

class Engine;

class NativeBridge : public EngineSystem {
 public:
  /// The engine's bridge, added on first use: the desktop one when none was added before.
  static NativeBridge& of(Engine& engine);

  /// The class named `name`, or nullptr when the native side has none.
  virtual NativeClassPtr findClass(std::string_view name) = 0;
  /// The activity the game runs in; nullptr when there is none.
  virtual NativeObjectPtr currentActivity() = 0;
  /// The operating system's description text (on Android: release, "API-" and level, build).
  virtual std::string osDescription() const = 0;

  /// Calls `method` on the game's callback proxy `proxy` now; main thread only.
  static void deliver(Engine& engine, const NativeObjectPtr& proxy, std::string_view method, const NativeArgs& args);
  /// Queues the same call for the main thread's next input phase; safe from any thread.
  static void post(Engine& engine, NativeObjectPtr proxy, std::string method, NativeArgs args);
  /// Sends the message `method`(argument) now to every MessageReceiver on the first scene object
  /// named `target` (a root's name, or a path "Root/Child"); main thread only. A missing object
  /// or a message nobody handles writes a warning.
  static void sendMessage(Engine& engine, std::string_view target, std::string_view method, std::string_view argument);

  /// How a value passed to or from the native side appears in a trace line: numbers, texts and
  /// arrays as themselves, an object as its class name, nothing and null objects as null.
  static Json traceValue(const NativeValue& value);
  static Json traceArgs(const NativeArgs& args);
};

}  // namespace engine
