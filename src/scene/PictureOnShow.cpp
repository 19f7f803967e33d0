// Interface pictures drawn on first show.
#include "scene/PictureOnShow.h"

#include "engine/render/Image.h"

#include <memory>

// Turns the texture from `make` into the Image's sprite on enabling, leaving an existing sprite
// alone.
void PictureOnShow::onEnable() {
  auto* image = getComponent<engine::Image>();
  if (image == nullptr || image->sprite || !make) {
    return;
  }
  image->sprite = std::make_shared<const engine::Sprite>(
      engine::Sprite::whole(std::make_shared<const engine::Texture>(make())));
  // Drops the callback's captures; later enables return early even if the sprite is cleared.
  make = nullptr;
}
