// The interface's generated pictures: the rate-us star, the ball-selection icons and the soft
// level background patterns. All drawn by our own code, as white (or the skin's colours) on
// transparent, so the author's tints decide how strong they show.
#pragma once

#include "engine/render/Texture.h"
#include "scene/BallSkinCatalog.h"
#include "ui/PictureOnFirstUse.h"

#include <vector>

class UiPictureBuilder {
 public:
  /// A five-pointed star, white with smooth edges, `size` pixels square.
  static engine::Texture star(int size);
  /// The skin as a lit ball seen from the front, a little from above, `size` pixels square.
  static engine::Texture ballIcon(const BallSkin& skin, int size);
  /// The level background patterns, in the order they are shown: soft dots, waves and rings,
  /// white with alpha, each tiling seamlessly (`repeat` set), `size` pixels square; each is drawn
  /// only when first asked for.
  static std::vector<PictureOnFirstUse> backgrounds(int size);
};
