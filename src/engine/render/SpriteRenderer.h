// A component that draws one sprite in the 3D scene at its object's placement, as a flat card in
// the object's local x-y plane, or stretched over the whole view behind everything (a backdrop).
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
 public:
  SpriteRenderer() = default;

  /// What is drawn; nullptr draws the material alone on a 1 x 1 card (or the full view).
  SpritePtr sprite;
  /// Multiplies the sprite's pixels and the material's colour.
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  /// Covers the camera's whole view, behind all geometry, whatever the transform.
  bool fullScreen = false;
  /// World size of the card; zero takes the sprite's own size.
  Vec2 size{0.0f};

  Vec2 drawnSize() const {
    if (size.x > 0.0f && size.y > 0.0f) {
      return size;
    }
    return sprite ? sprite->worldSize() : Vec2{1.0f, 1.0f};
  }
};

}  // namespace engine
