// A window with an OpenGL 3.3 context for tests that render: on the display CTest provides
// (Xvfb), else through SDL's offscreen driver (EGL, no X server). Null when neither gives one.
#pragma once

#include "engine/Window.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace testing_support {

inline std::unique_ptr<engine::Window> openTestWindow(int width, int height, std::string& why) {
  engine::WindowConfig config;
  config.width = width;
  config.height = height;
  config.msaaSamples = 0;  // the renderer smooths edges itself
  config.vsync = false;
  std::string error;
  if (auto w = engine::Window::open(config, error)) {
    return w;
  }
  why = error;
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (auto w = engine::Window::open(config, error)) {
      return w;
    }
    why += "; offscreen: " + error;
  }
  return nullptr;
}

}  // namespace testing_support
