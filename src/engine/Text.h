// An interface text label.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {

class Text : public ComponentOf<Text> {
 public:
  /// What the label shows, UTF-8.
  std::string text;
  Color color = Color::white();
};

}  // namespace engine
