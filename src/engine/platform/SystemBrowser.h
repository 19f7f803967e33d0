// The system browser: opens web pages outside the game. Every page asked for is a "browser" line
// in the trace, whether or not the platform could show it.
#pragma once

#include "engine/core/EngineSystem.h"

#include <string>
#include <string_view>

namespace engine {

class Engine;

class SystemBrowser : public EngineSystem {
 public:
  /// The engine's browser, added on first use: the desktop one with a window, else one that
  /// opens nothing (headless runs, tests).
  static SystemBrowser& of(Engine& engine);

  /// Whether `url` may be handed to the platform: an https address of printable characters
  /// without spaces, quotes or backslashes, so it can only ever name a page.
  static bool isSafeUrl(std::string_view url);

  /// Traces and opens `url`; answers whether the platform showed it. An unsafe address is traced
  /// and logged but never handed to the platform.
  bool open(Engine& engine, const std::string& url);

 protected:
  /// Hands a safe `url` to the platform; answers whether it was shown.
  virtual bool show(Engine& engine, const std::string& url) = 0;
};

}  // namespace engine
