// A window with an OpenGL 3.3 context for tests that render: on the display CTest provides
// (Xvfb), else through SDL's offscreen driver (EGL, no X server). Null when neither gives one.
#pragma once

#include "engine/platform/Window.h"

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace testing_support {

/// The system's OpenGL driver and the desktop bus keep a few allocations for the life of the
/// process; the leak checker of the sanitizer builds would report them at exit, and could not name
/// them once the driver is unloaded. Loaded here for good, so the suppressions below can name them.
inline void keepDriversLoaded() {
  for (const char* lib : {"libdbus-1.so.3", "libGLX_mesa.so.0", "libEGL_mesa.so.0",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1"}) {
    dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
  }
}

inline std::unique_ptr<engine::Window> openTestWindow(int width, int height, std::string& why, bool depthBuffer = true) {
  keepDriversLoaded();
  engine::WindowConfig config;
  config.width = width;
  config.height = height;
  config.msaaSamples = 0;  // the renderer smooths edges itself
  config.vsync = false;
  config.depthBuffer = depthBuffer;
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

/// Leaks the sanitizer builds leave to the system's libraries: defined in one file of a test
/// binary; the binary's other files define TUMBLE_LEAK_SUPPRESSIONS_ELSEWHERE before including.
#ifndef TUMBLE_LEAK_SUPPRESSIONS_ELSEWHERE
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libGLX_mesa.so\nleak:libEGL_mesa.so\nleak:libLLVM\n"
         "leak:libX11.so\nleak:libSDL2\n";
}
#endif
