// An interface element: a rectangle on the screen that can take pointer events.
#pragma once

#include "engine/core/Component.h"

namespace engine {

/// A rectangle in normalised screen units, (0, 0) top left, (1, 1) bottom right.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 1.0f;
  float h = 1.0f;
  bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

/// Elements are hit in reverse hierarchy order (the last drawn is on top). An element whose
/// raycastTarget is false lets presses through to what lies below it.
class UIElement : public ComponentOf<UIElement> {
 public:
  Rect rect;
  bool raycastTarget = true;
};

}  // namespace engine
