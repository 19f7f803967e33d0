// A sprite: a rectangle of a texture with a pivot, as sprite renderers and interface images show it.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine {

struct Sprite {
  TexturePtr texture;
  /// The part of the texture shown, in texture pixels from the bottom left: x, y, width, height.
  Vec4 rect{0.0f};
  /// The sprite's origin as a fraction of the rectangle, (0.5, 0.5) being its centre.
  Vec2 pivot{0.5f, 0.5f};
  /// Texture pixels per world unit, for the size a sprite renderer draws it at.
  float pixelsPerUnit = 100.0f;

  /// A sprite showing the whole of `texture`, pivot at its centre.
  static Sprite whole(TexturePtr texture) {
    Sprite s;
    if (texture) {
      s.rect = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    }
    s.texture = std::move(texture);
    return s;
  }

  /// Size in world units (1 x 1 for an empty rectangle).
  Vec2 worldSize() const {
    if (rect.z <= 0.0f || rect.w <= 0.0f || pixelsPerUnit <= 0.0f) {
      return {1.0f, 1.0f};
    }
    return {rect.z / pixelsPerUnit, rect.w / pixelsPerUnit};
  }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
