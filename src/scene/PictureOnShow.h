// Gives an interface image its generated picture the first time the image is shown, for pictures
// on screens a run may never open (the ball selection's icons).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

#include <functional>

class PictureOnShow : public engine::ComponentOf<PictureOnShow> {
 public:
  /// Draws the picture; called once, at the first show of an image that has no sprite yet.
  std::function<engine::Texture()> make;

 protected:
  /// Sets the object's Image's sprite to the whole of the drawn picture.
  void onEnable() override;
};
