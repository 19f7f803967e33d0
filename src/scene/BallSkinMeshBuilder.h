// Turns an authored ball skin into its mesh: the skin's shape, painted with its pattern.
#pragma once

#include "engine/Mesh.h"
#include "scene/BallSkinCatalog.h"

class BallSkinMeshBuilder {
 public:
  /// The skin's mesh around the ball's centre, about `radius` in size.
  static engine::Mesh build(const BallSkin& skin, float radius);
};
