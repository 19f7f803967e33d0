// Gives a ball skin its mesh the first time the skin is shown, so that start-up builds only the
// skin the ball wears and the rest wait until the player picks them.
#pragma once

#include "engine/core/Component.h"

#include <cstddef>

class BallSkinLook : public engine::ComponentOf<BallSkinLook> {
 public:
  /// The skin's index in BallSkinCatalog::all().
  std::size_t skinId = 0;
  /// The ball's drawn radius, world units.
  float radius = 0.0f;

 protected:
  /// Builds the mesh of the object's MeshRenderer when it has none yet.
  void onEnable() override;
};
