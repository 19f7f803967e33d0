// An interface image: a sprite (or a plain rectangle) tinted by a colour, partly shown by a fill.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawnPicture.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {

class Image : public ComponentOf<Image> {
 public:
  /// Tint, alpha included; a plain rectangle of this colour when there is no sprite.
  Color color = Color::white();
  /// nullptr shows a plain rectangle.
  SpritePtr sprite;
  /// A picture drawn at the element's pixel size, shown instead of the sprite when set; which of
  /// its variants shows is `drawnVariant` (a control's look sets it).
  DrawnPicturePtr drawn;
  int drawnVariant = 0;
  /// `drawn` is painted at this many times the element's pixel size and shown at the element's
  /// size. 1 paints at the shown size. An element whose size animates sets it so that the few
  /// sizes it paints at serve every size it passes through: painting (on the processor) and
  /// uploading a picture at each new size costs milliseconds a frame.
  float drawnOversize = 1.0f;
  /// Oversizes (as drawnOversize) that an animation of the element will ask for: the renderer
  /// paints `drawn` at them ahead, a few a frame, so the animation's first showing paints nothing.
  std::vector<float> drawnAhead;
  /// How a fill below 1 cuts the image: from the left, from the bottom, or clockwise from the top
  /// around the centre (rings and dials).
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// The shown part, 0 (nothing) to 1 (all).
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
};

}  // namespace engine
