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
  // The new sprite keeps the old one's rectangle (and so its drawn size); a renderer without a
  // sprite shows all of the texture.
  engine::Sprite s = renderer->sprite ? *renderer->sprite : engine::Sprite::whole(_texture);
  s.texture = _texture;
  s.pivot = {0.5f, 0.5f};
  renderer->sprite = std::make_shared<const engine::Sprite>(std::move(s));
}
