// An interface text label.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

class Text : public ComponentOf<Text> {
 public:
  /// What the label shows, UTF-8.
  std::string text;
  Color color = Color::white();
  /// Pixels from the top of capitals to the lowest descender, at a 960-pixel-high screen (scaled
  /// with the screen); 0 fits the text to its element's height.
  float fontSize = 0.0f;
  enum class Alignment { Left, Center, Right };
  /// Where the line sits across its element; it is always centred up and down.
  Alignment alignment = Alignment::Center;
  /// A border around every character, in `outlineColor`, `outlineWidth` of the font size wide (0:
  /// none). It keeps the text readable over any picture behind it.
  Color outlineColor = Color::black();
  float outlineWidth = 0.0f;
  /// A copy of the text (with its border) under it in `shadowColor`, moved by `shadowOffset`
  /// shares of the font size (right and down); no shadow while the colour is clear.
  Color shadowColor = Color::clear();
  Vec2 shadowOffset{0.0f, 0.08f};
};

}  // namespace engine
