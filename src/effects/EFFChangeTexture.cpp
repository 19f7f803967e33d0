// Texture swap at the effect's end.
#include "effects/EFFChangeTexture.h"

#include <memory>

EFFChangeTexture::EFFChangeTexture(engine::SpriteRenderer* renderer, engine::TexturePtr texture,
                                   float fxTime, bool _next)
    : Effect(fxTime, _next), _texture(std::move(texture)), _renderer(renderer) {}

void EFFChangeTexture::Update() {
  engine::SpriteRenderer* renderer = _renderer.get();
  if (!IsEnd() || renderer == nullptr) {
    return;
  }
  // The new sprite keeps the old one's rectangle; a renderer without a sprite shows all of it.
  engine::Sprite s = renderer->sprite ? engine::Sprite{_texture, renderer->sprite->rect, {0.5f, 0.5f}}
                                      : engine::Sprite::whole(_texture);
  renderer->sprite = std::make_shared<const engine::Sprite>(std::move(s));
}
