// A component that draws one sprite in the 3D scene at its object's placement.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  /// What is drawn; nullptr draws nothing.
  SpritePtr sprite;
  /// Multiplies the sprite's pixels.
  Color color = Color::white();
};

}  // namespace engine
