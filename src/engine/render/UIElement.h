// An interface element: a rectangle on the screen that can take pointer events.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class SceneObject;

/// A rectangle in normalised screen units, (0, 0) top left, (1, 1) bottom right.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 1.0f;
  float h = 1.0f;
  bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

/// Where an element and every element under it sit in a window taller than the interface's column
/// (a tall phone); in any other window the two are the same.
enum class UiPin {
  Column,  ///< Where the element above it sits; at the top of the tree, in the centred column.
  Top,     ///< With the column's top at the window's top edge: a display that belongs at the top.
};

/// Where the interface is laid out in a window: a portrait column of the reference shape (9:16),
/// as tall as the window and centred in a wider one, as wide as the window and centred in a
/// narrower one, so controls keep their shape in landscape and narrow windows alike. Rectangles
/// of elements are shares of this column, unless the element covers the whole window.
struct UiStage {
  static constexpr float kAspect = 9.0f / 16.0f;  ///< Width over height.
  /// The column in normalised window units for a width x height window.
  static Rect of(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
      return {};
    }
    const float aspect = width / height;
    if (aspect > kAspect) {
      const float w = kAspect / aspect;
      return {(1.0f - w) * 0.5f, 0.0f, w, 1.0f};
    }
    const float h = aspect / kAspect;
    return {0.0f, (1.0f - h) * 0.5f, 1.0f, h};
  }
  /// `r`, a share of `stage`, in window units.
  static Rect place(const Rect& r, const Rect& stage) {
    return {stage.x + r.x * stage.w, stage.y + r.y * stage.h, r.w * stage.w, r.h * stage.h};
  }
  /// The column `stage` as elements pinned by `pin` are laid out in it.
  static Rect pinned(const Rect& stage, UiPin pin) {
    return pin == UiPin::Top ? Rect{stage.x, 0.0f, stage.w, stage.h} : stage;
  }
  /// The column `o`'s element is laid out in: `stage` as pinned by `o`'s element or the
  /// elements above it.
  static Rect of(const SceneObject& o, const Rect& stage);
};

/// Elements are hit in reverse hierarchy order (the last drawn is on top). An element whose
/// raycastTarget is false lets presses through to what lies below it.
class UIElement : public ComponentOf<UIElement> {
 public:
  Rect rect;
  bool raycastTarget = true;
  /// Covers the whole window rather than a share of the interface's column (dims behind
  /// dialogs, the play field); its rect is then ignored.
  bool fullWindow = false;
  /// Where this element and those under it sit in a window taller than the column.
  UiPin pin = UiPin::Column;
};

}  // namespace engine
