// An effect that swaps a sprite renderer's texture at its end, keeping the sprite's rectangle.
#pragma once

#include "effects/Effect.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

class EFFChangeTexture : public Effect {
 public:
  EFFChangeTexture(engine::SpriteRenderer* renderer, engine::TexturePtr texture, float fxTime, bool _next);

  /// Works on the renderer given, not on the target object.
  void Update() override;

 private:
  engine::TexturePtr _texture;
  engine::Handle<engine::SpriteRenderer> _renderer;
};
