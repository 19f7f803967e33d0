// Turns an authored ball skin into its mesh: the skin's shape, painted with its pattern.
#pragma once

#include "engine/core/Mesh.h"
#include "scene/BallMeshBuilder.h"
#include "scene/BallSkinCatalog.h"

class BallSkinMeshBuilder {
 public:
  /// The skin's mesh around the ball's centre, about `radius` in size.
  static engine::Mesh build(const BallSkin& skin, float radius);
  /// The skin's pattern: the colour painted in each direction from the ball's centre (the skin
  /// must outlive the painter).
  static BallMeshBuilder::Painter pattern(const BallSkin& skin);
};
