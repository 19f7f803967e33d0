// The desktop window: an SDL2 window with an OpenGL 3.3 core context, whose events become the
// engine's input: mouse and first finger as the pointer, every key by its SDL name, gamepad buttons
// (and the left stick as the D-pad) by their SDL names, and the window's loss and return of focus
// (a minimised window counts as one without focus). F11 and Alt+Return toggle full screen and
// reach the game as nothing else; closing the window quits.
#pragma once

#include "engine/core/Input.h"
#include "engine/platform/WindowPlacement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WindowConfig {
  std::string title = "Tumble Orb";
  /// A size asked for, screen pixels; 0 for the kept placement or, without one, the portrait
  /// size that fits the screen's usable area.
  int width = 0;
  int height = 0;
  /// Where the player left the window last time, if it was kept.
  std::optional<WindowPlacement> kept;
  /// Report the loss and return of focus as input; off for runs that nobody plays by hand
  /// (captures, measurements), which other windows on the same desktop must not pause.
  bool followFocus = true;
  int msaaSamples = 4;  ///< 0 for none.
  bool vsync = true;
  /// Whether the window has a depth buffer of its own. A renderer that draws every scene into a
  /// picture with its own depth first (and only flat layers onto the window) never uses the
  /// window's, which costs four bytes a pixel for as long as the window is open.
  bool depthBuffer = true;
};

class Window {
 public:
  /// Opens the window; answers nullptr and sets `error` when there is no display or no GL 3.3.
  static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
  /// Whether a window can be shown at all: false (and `error`, one line) without a display.
  /// SDL's invisible drivers (offscreen, dummy) count only when SDL_VIDEODRIVER names them.
  /// Checked before anything else starts, so the line is the only one a failed start prints.
  /// When it answers true the display is left open for open() to use.
  static bool displayAvailable(std::string& error);
  /// Starts SDL's game controllers, which open() leaves out: finding them takes a few
  /// milliseconds the first frame need not wait for. Pads already plugged in then arrive as
  /// newly added, as later ones do. False (and `error`) when SDL cannot: the window goes on
  /// without pads.
  bool listenForGamepads(std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Moves pending window events into `input`; answers false once the player closed the window.
  bool pollEvents(Input& input);
  /// Waits up to `seconds` for an event to arrive (while the game is paused); the next
  /// pollEvents() takes it.
  void waitEvents(double seconds);
  /// The window is minimised (nothing of it shows: draw nothing).
  bool minimised() const;
  /// Where the window stands now, to keep for the next start.
  WindowPlacement placement() const;
  void setFullscreen(bool on);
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
  /// A second OpenGL context on this window, of the same kind and sharing nothing with the
  /// first, for one helper thread: `bind` makes it current on the calling thread (false when it
  /// cannot), `unbind` lets it go there again. Made on this thread, whose own context stays
  /// current; closed by closeHelperContext() once the helper is done with it, or with the window.
  struct HelperContext {
    std::function<bool()> bind;
    std::function<void()> unbind;
  };
  std::optional<HelperContext> openHelperContext();
  void closeHelperContext();
  /// Seconds since the window opened, from the high-resolution counter.
  double now() const;

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
