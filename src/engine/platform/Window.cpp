// SDL2 window, GL context and event translation.
#include "engine/platform/Window.h"

#include "engine/core/Printable.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {

/// SDL's name of a key, in lower case ("space", "return", "left", "keypad enter").
std::string keyName(SDL_Keycode sym) {
  std::string n = SDL_GetKeyName(sym);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return n;
}

std::vector<ScreenRect> usableAreas() {
  std::vector<ScreenRect> out;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0) {
      out.push_back({r.x, r.y, r.w, r.h});
    }
  }
  return out;
}

/// Where the window opens: the size asked for, else the kept place while it still lies on a
/// screen, else portrait and fitted to the first screen's usable area.
WindowPlacement placementFor(const WindowConfig& config) {
  const std::vector<ScreenRect> areas = usableAreas();
  const ScreenRect first = areas.empty() ? ScreenRect{0, 0, 540, 1067} : areas.front();
  if (config.width > 0 && config.height > 0) {
    WindowPlacement p;
    p.rect = {first.x + (first.w - config.width) / 2, first.y + (first.h - config.height) / 2, config.width,
              config.height};
    return p;
  }
  if (config.kept) {
    if (auto p = config.kept->onScreens(areas)) {
      return *p;
    }
  }
  return WindowPlacement::fitted(first);
}

/// The left stick stands for the D-pad: past this share of its travel it presses a direction.
constexpr int kStickPress = 16384;
constexpr int kStickRelease = 8192;

std::string noDisplay(const std::string& why) {
  return "no display to open a window on (" + why + "); use --headless to run without one";
}

/// False (and `error`) when SDL settled on a driver that shows nothing without being asked to.
bool invisibleDriverAllowed(std::string& error) {
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current != nullptr ? current : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    const char* display = std::getenv("DISPLAY");
    error = noDisplay(display == nullptr || *display == '\0'
                          ? std::string("DISPLAY is not set")
                          : "the display " + printable(display, 64) + " does not answer");
    return false;
  }
  return true;
}

}  // namespace

bool Window::displayAvailable(std::string& error) {
#ifdef __EMSCRIPTEN__
  // A page always has its canvas to draw on.
  (void)error;
  return true;
#endif
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasX11 = x11 != nullptr && *x11 != '\0';
  const bool hasWayland = wayland != nullptr && *wayland != '\0';
  if ((asked == nullptr || *asked == '\0') && !hasX11 && !hasWayland) {
    error = noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return false;
  }
  // With only an X display named, only X can serve: do not let SDL go on to probe others, which
  // print their own complaints when the X server does not answer.
  if ((asked == nullptr || *asked == '\0') && hasX11 && !hasWayland) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = noDisplay(hasX11 && !hasWayland ? "the display " + printable(x11, 64) + " does not answer"
                                            : std::string(SDL_GetError()));
    return false;
  }
  if (!invisibleDriverAllowed(error)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // The display stays open for the window that follows: SDL counts the subsystem's users, so
  // opening the window finds it ready instead of connecting to the display a second time (tens
  // of milliseconds before the first frame).
  return true;
}

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SDL_GLContext helper = nullptr;  ///< A helper thread's context, while it has one.
  Uint64 start = 0;
  bool quit = false;
  bool focused = true;
  bool minimised = false;
  bool active = true;  ///< Focused and not minimised: what the game hears as its focus.
  bool followFocus = true;
  ScreenRect windowed;  ///< The place when not full screen.
  std::vector<SDL_GameController*> pads;
  /// The stick's direction held as a D-pad button, per axis ("" when none).
  std::string stickX;
  std::string stickY;

  /// Just left full screen: the window is on its way back to `windowed`, which stays as it is
  /// until the window stands there.
  bool restoring = false;

  void noteWindowed() {
    if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) {
      return;
    }
    if (restoring) {
      int w = 0;
      int h = 0;
      SDL_GetWindowSize(window, &w, &h);
      if (w != windowed.w || h != windowed.h) {
        return;
      }
      restoring = false;
    }
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
  }
  void updateActive(Input& input) {
    const bool now = !followFocus || (focused && !minimised);
    if (now != active) {
      active = now;
      input.queue({now ? InputEvent::Type::FocusGained : InputEvent::Type::FocusLost, {}, {}});
    }
  }
  void stick(Input& input, std::string& held, int value, const char* negative, const char* positive) {
    std::string want = held;
    if (value <= -kStickPress) {
      want = negative;
    } else if (value >= kStickPress) {
      want = positive;
    } else if (std::abs(value) < kStickRelease) {
      want.clear();
    }
    if (want == held) {
      return;
    }
    if (!held.empty()) {
      input.queue({InputEvent::Type::PadUp, held, {}});
    }
    if (!want.empty()) {
      input.queue({InputEvent::Type::PadDown, want, {}});
    }
    held = want;
  }
};

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: no usable display (") + SDL_GetError() +
            "); use --headless to run without one";
    return nullptr;
  }
  if (!invisibleDriverAllowed(error)) {
    SDL_Quit();
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // WebGL2, which is OpenGL ES 3.0. The page sizes the canvas (the whole view, in CSS pixels);
  // SDL gives it device pixels at the screen's pixel ratio and follows resizes and turns.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.depthBuffer ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, config.msaaSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, config.msaaSamples);
  auto impl = std::make_unique<Impl>();
  const WindowPlacement place = placementFor(config);
  const ScreenRect& r = place.rect;
  constexpr Uint32 kFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  impl->window = SDL_CreateWindow(config.title.c_str(), r.x, r.y, r.w, r.h, kFlags);
  if (impl->window == nullptr && config.msaaSamples > 0) {
    // Some drivers refuse multisampled visuals; a plain one is better than none.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    impl->window = SDL_CreateWindow(config.title.c_str(), r.x, r.y, r.w, r.h, kFlags);
  }
  if (impl->window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (impl->context == nullptr) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(impl->window);
    SDL_Quit();
    return nullptr;
  }
  SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
  impl->start = SDL_GetPerformanceCounter();
  impl->windowed = r;
  impl->followFocus = config.followFocus;
  std::unique_ptr<Window> w(new Window());
  w->m_impl = std::move(impl);
  if (place.fullscreen) {
    w->setFullscreen(true);
  }
  return w;
}

bool Window::minimised() const { return m_impl->minimised; }

WindowPlacement Window::placement() const {
  m_impl->noteWindowed();
  WindowPlacement p;
  p.rect = m_impl->windowed;
  p.fullscreen = (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  return p;
}

void Window::setFullscreen(bool on) {
  if (on) {
    m_impl->noteWindowed();
    m_impl->restoring = false;
    SDL_SetWindowFullscreen(m_impl->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(m_impl->window, 0);
  // Back to the place it had; without a window manager nothing else would put it there, and the
  // size events of the change must not be taken for the player's own.
  const ScreenRect r = m_impl->windowed;
  SDL_SetWindowSize(m_impl->window, r.w, r.h);
  SDL_SetWindowPosition(m_impl->window, r.x, r.y);
  m_impl->restoring = true;
}

bool Window::listenForGamepads(std::string& error) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0 || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    return true;
  }
  error = SDL_GetError();
  return false;
}

void Window::waitEvents(double seconds) { SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0)); }

Window::~Window() {
  if (m_impl) {
    for (SDL_GameController* pad : m_impl->pads) {
      SDL_GameControllerClose(pad);
    }
    closeHelperContext();
    SDL_GL_DeleteContext(m_impl->context);
    SDL_DestroyWindow(m_impl->window);
    SDL_Quit();
  }
}

bool Window::pollEvents(Input& input) {
  int w = 1;
  int h = 1;
  SDL_GetWindowSize(m_impl->window, &w, &h);
  auto norm = [&](int x, int y) {
    return Vec2{static_cast<float>(x) / static_cast<float>(std::max(1, w)),
                static_cast<float>(y) / static_cast<float>(std::max(1, h))};
  };
  SDL_Event e;
  Impl& m = *m_impl;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT: m.quit = true; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST: m.focused = false; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: m.focused = true; break;
          case SDL_WINDOWEVENT_MINIMIZED: m.minimised = true; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN: m.minimised = false; break;
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: m.noteWindowed(); break;
          default: break;
        }
        m.updateActive(input);
        break;
      case SDL_KEYDOWN: {
        if (e.key.repeat != 0) {
          break;
        }
        const SDL_Keycode sym = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
          setFullscreen((SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
          break;  // the game never hears the switch, so Alt+Return does not also activate
        }
        input.queue({InputEvent::Type::KeyDown, keyName(sym), {}});
        break;
      }
      case SDL_KEYUP: input.queue({InputEvent::Type::KeyUp, keyName(e.key.keysym.sym), {}}); break;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          m.pads.push_back(pad);
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = m.pads.begin(); it != m.pads.end(); ++it) {
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
            SDL_GameControllerClose(*it);
            m.pads.erase(it);
            break;
          }
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
          input.queue({e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::PadDown : InputEvent::Type::PadUp, name, {}});
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
          m.stick(input, m.stickX, e.caxis.value, "dpleft", "dpright");
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
          m.stick(input, m.stickY, e.caxis.value, "dpup", "dpdown");
        }
        break;
      // Touch arrives as mouse events too (SDL synthesises them); the mouse is the one pointer.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          input.queue({InputEvent::Type::PointerDown, {}, norm(e.button.x, e.button.y)});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          input.queue({InputEvent::Type::PointerUp, {}, norm(e.button.x, e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION: input.queue({InputEvent::Type::PointerMove, {}, norm(e.motion.x, e.motion.y)}); break;
      default: break;
    }
  }
  return !m.quit;
}

void Window::swap() { SDL_GL_SwapWindow(m_impl->window); }

bool Window::hasCurrentContext() { return SDL_GL_GetCurrentContext() != nullptr; }

std::optional<Window::HelperContext> Window::openHelperContext() {
  closeHelperContext();
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  // SDL makes a new context current where it is made: this thread gets its own back at once.
  m_impl->helper = SDL_GL_CreateContext(m_impl->window);
  SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
  if (m_impl->helper == nullptr) {
    return std::nullopt;
  }
  SDL_Window* window = m_impl->window;
  SDL_GLContext helper = m_impl->helper;
  return HelperContext{[window, helper] { return SDL_GL_MakeCurrent(window, helper) == 0; },
                       [window] { SDL_GL_MakeCurrent(window, nullptr); }};
}

void Window::closeHelperContext() {
  if (m_impl->helper != nullptr) {
    SDL_GL_DeleteContext(m_impl->helper);
    m_impl->helper = nullptr;
    // Deleting a context may leave none current here; the window's own stays this thread's.
    SDL_GL_MakeCurrent(m_impl->window, m_impl->context);
  }
}

int Window::drawableWidth() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
  return h;
}

std::vector<std::uint8_t> Window::readPixels() const {
  const int w = drawableWidth();
  const int h = drawableHeight();
  const auto rowBytes = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(h));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows start at the bottom; images start at the top.
  std::vector<std::uint8_t> flipped(pixels.size());
  for (int y = 0; y < h; ++y) {
    const auto src = static_cast<std::size_t>(h - 1 - y) * rowBytes;
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(src), rowBytes,
                flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes));
  }
  return flipped;
}

bool Window::writePng(const std::string& path, std::string& error) const {
  const std::vector<std::uint8_t> pixels = readPixels();
  const int w = drawableWidth();
  const int h = drawableHeight();
  if (stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4) == 0) {
    error = path + ": cannot write the PNG";
    return false;
  }
  return true;
}

double Window::now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - m_impl->start) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace engine
