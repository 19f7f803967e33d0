// The scene author: builds the one scene of the game, its templates and authored data, and sets
// every reference between its components.
#pragma once

#include "scene/SceneRefs.h"

namespace engine {
class Engine;
}

class SceneAuthor {
 public:
  /// Builds the scene into `engine`. The game's components start with the engine's next frame.
  static SceneRefs build(engine::Engine& engine);
};
