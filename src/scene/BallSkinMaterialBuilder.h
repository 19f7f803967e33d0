// Turns an authored ball skin into the material it is drawn with.
#pragma once

#include "engine/render/Material.h"
#include "scene/BallSkinCatalog.h"

class BallSkinMaterialBuilder {
 public:
  /// A lit material that shows the skin's painted vertex colours with the skin's shine.
  static engine::MaterialPtr build(const BallSkin& skin);
};
