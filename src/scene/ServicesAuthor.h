// Authors the services' scene objects: the object that receives the native share code's results,
// and the ranking and achievement buttons on the start menu.
#pragma once

#include "scene/SceneRefs.h"

namespace engine {
class Engine;
}

class ServicesAuthor {
 public:
  /// The root object carrying CallbackHandler; the native side sends share results to this name.
  static constexpr const char* kShareCallbackObject = "CallbackHandler";

  /// Needs the interface (refs.ui and its start menu) built first.
  static void build(engine::Engine& engine, SceneRefs& refs);
};
