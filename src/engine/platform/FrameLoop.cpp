// The frame loop: a plain loop on the desktop, the page's per-frame callback in a browser.
#include "engine/platform/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <memory>
#include <utility>

namespace engine {

#ifdef __EMSCRIPTEN__

namespace {

struct Loop {
  FrameLoop::Frame frame;
  FrameLoop::Done done;
  bool shown = false;
};

void onAnimationFrame(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  const bool more = loop->frame();
  if (!loop->shown) {
    // When the first frame was drawn, in milliseconds since the page began to load.
    loop->shown = true;
    EM_ASM({ Module['firstFrameMs'] = performance.now(); });
  }
  if (!more) {
    emscripten_cancel_main_loop();
    loop->done();
    delete loop;
  }
}

}  // namespace

int FrameLoop::run(Frame frame, Done done) {
  // Frames at the display's refresh (0: requestAnimationFrame). "Simulate an infinite loop"
  // leaves main() here for good without unwinding it, so what main() made stays alive.
  auto loop = std::make_unique<Loop>(Loop{std::move(frame), std::move(done)});
  emscripten_set_main_loop_arg(onAnimationFrame, loop.release(), 0, 1);
  return 0;  // not reached
}

#else

int FrameLoop::run(Frame frame, Done done) {
  while (frame()) {
  }
  return done();
}

#endif

}  // namespace engine
