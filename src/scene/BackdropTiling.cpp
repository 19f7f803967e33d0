// Square repeats of the background picture, from the window's shape.
#include "scene/BackdropTiling.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

// Sizes the sprite's rect in texture pixels, beyond the texture itself where the pattern must
// repeat, and swaps the sprite only when that rect changes.
void BackdropTiling::update() {
  auto* picture = object().getComponent<engine::SpriteRenderer>();
  if (picture == nullptr || !picture->sprite || !picture->sprite->texture) {
    return;
  }
  const engine::Texture& t = *picture->sprite->texture;
  const engine::Graphics& g = engine().graphics();
  // A 1600 by 800 window with a square texture and tilesDown 3.5 gives 7 repeats across.
  const float across = tilesDown * static_cast<float>(g.screenWidth()) / static_cast<float>(g.screenHeight()) *
                       static_cast<float>(t.height) / static_cast<float>(std::max(t.width, 1));
  const engine::Vec4 rect{0.0f, 0.0f, static_cast<float>(t.width) * across, static_cast<float>(t.height) * tilesDown};
  if (picture->sprite->rect == rect) {
    return;
  }
  // The rect changes in a copy, so other holders of this sprite keep theirs.
  auto sprite = std::make_shared<engine::Sprite>(*picture->sprite);
  sprite->rect = rect;
  picture->sprite = std::move(sprite);
}
