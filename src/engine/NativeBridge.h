// The bridge to the platform's native side (the Android activity and its services, or the
// desktop's stand-ins for them): class handles by name, the current activity and the operating
// system's description.
#pragma once

#include "engine/EngineSystem.h"
#include "engine/NativeClass.h"
#include "engine/NativeObject.h"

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
};

}  // namespace engine
