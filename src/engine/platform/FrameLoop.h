// The windowed run's frame loop. On the desktop it is a plain loop that keeps to the target frame
// rate itself; in a browser the page calls for each frame (at the display's refresh), because a
// page that never returns to the browser shows nothing.
#pragma once

#include <functional>

namespace engine {

class FrameLoop {
 public:
  /// One frame: draws it and answers whether to go on.
  using Frame = std::function<bool()>;
  /// After the last frame: answers the exit code.
  using Done = std::function<int()>;

  /// Whether the host paces frames (the browser's display refresh), so a frame need not wait out
  /// the rest of its budget.
  static constexpr bool kPacedByHost =
#ifdef __EMSCRIPTEN__
      true;
#else
      false;
#endif

  /// Runs `frame` until it answers false, then `done`. On the desktop this returns done's answer.
  /// In a browser it does not return: main() is left behind with everything it made still alive,
  /// the page calls `frame` from then on, and `done` runs after the last one.
  static int run(Frame frame, Done done);
};

}  // namespace engine
