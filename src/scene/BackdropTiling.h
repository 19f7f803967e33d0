// Keeps the level background picture's pattern square in any window: each frame it sets how
// often the picture repeats across from the window's shape, so the pattern fills the window
// without being stretched (wide windows show more repeats, not wider ones).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}

class BackdropTiling : public engine::ComponentOf<BackdropTiling> {
 public:
  /// Times the pattern repeats down the window.
  float tilesDown = 3.5f;

 protected:
  void start() override { update(); }
  void update() override;
};
