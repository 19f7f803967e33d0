// Authors the interface: the canvas, the play field with its pointer relay, and the hub.
#pragma once

#include "scene/SceneRefs.h"

namespace engine {
class Engine;
}

class UiAuthor {
 public:
  static void build(engine::Engine& engine, SceneRefs& refs);
};
