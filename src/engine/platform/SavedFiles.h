// Makes the files just written in the data dir last. On the desktop a committed write is already
// on disk; in a browser the data dir is a folder in memory mirrored to the page's IndexedDB, and
// the page's glue copies it there (one copy at a time, again if more was written meanwhile).
#pragma once

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

class SavedFiles {
 public:
  /// Called after every committed save.
  static void persist() {
#ifdef __EMSCRIPTEN__
    // NOLINTNEXTLINE: the page's glue, absent in the node build
    EM_ASM({
      if (Module['persistSavedFiles']) Module['persistSavedFiles']();
    });
#endif
  }
};

}  // namespace engine
