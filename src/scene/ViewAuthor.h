// The view of the scene: the camera rig that follows the ball down, the camera on it with its
// screen adjustment, the lights, the two-colour backdrop behind everything and the first-start quality test.
#pragma once

#include "scene/SceneRefs.h"

namespace engine {
class Engine;
}

class ViewAuthor {
 public:
  /// Adds the view's objects and fills refs.cameraRig, refs.camera and refs.background.
  static void build(engine::Engine& engine, SceneRefs& refs);
};
