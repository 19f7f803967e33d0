// Whether this build can start threads of its own. A page served without cross-origin isolation
// has no SharedArrayBuffer, so the browser build is made without threads and the engine's
// background work (scene build, sound synthesis, store checkpoints) runs inline on the one thread.
#pragma once

namespace engine {

class Threads {
 public:
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr bool kAvailable = false;
#else
  static constexpr bool kAvailable = true;
#endif
};

}  // namespace engine
