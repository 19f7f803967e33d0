// The desktop window: an SDL2 window with an OpenGL 3.3 core context, whose events become the
// engine's input (mouse and first finger as the pointer, the space key, Esc and close to quit).
#pragma once

#include "engine/core/Input.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WindowConfig {
  std::string title = "Tumble Orb";
  int width = 540;   ///< Portrait, in screen pixels.
  int height = 960;
  int msaaSamples = 4;  ///< 0 for none.
  bool vsync = true;
};

class Window {
 public:
  /// Opens the window; answers nullptr and sets `error` when there is no display or no GL 3.3.
  static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Moves pending window events into `input`; answers false once the player closed the window
  /// or pressed Esc.
  bool pollEvents(Input& input);
  void swap();
  /// The drawable size in pixels (it may differ from the window size on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  /// The last drawn frame's pixels, RGBA, top row first.
  std::vector<std::uint8_t> readPixels() const;
  /// Writes the last drawn frame as a PNG; false (and `error`) when it cannot.
  bool writePng(const std::string& path, std::string& error) const;
  /// Whether this thread has an OpenGL context current (none once its window closed).
  static bool hasCurrentContext();
  /// Seconds since the window opened, from the high-resolution counter.
  double now() const;

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
