// The face of a button or switch drawn in a state: a rounded face with a shadow below it, lighter
// under the pointer, darker, lower and drawn in while held, ringed while focused, striped grey
// while disabled. The
// engine's own controls (UiKit) and the game's looks paint their faces with it, so every control
// shows its states the same way.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawnPicture.h"
#include "engine/ui/Selectable.h"

namespace engine {

class VectorPainter;

class ControlFace {
 public:
  /// Where the face sits in a control's picture, leaving room for the shadow and the focus ring.
  struct Layout {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    float radius = 0.0f;
    float shadow = 0.0f;  ///< How far the shadow falls below the face, pixels.
    float ring = 0.0f;    ///< Width of the focus ring, pixels.
    /// How far the face (and what is drawn on it) sinks while held, pixels.
    float sink(Selectable::VisualState s) const { return s == Selectable::VisualState::Pressed ? shadow * 0.5f : 0.0f; }
  };

  static constexpr Color kFocus{0.35f, 0.9f, 1.0f, 1.0f};
  static constexpr Color kFocusRim{0.1f, 0.08f, 0.16f, 1.0f};
  /// A disabled face: flat grey with darker diagonal stripes, unlike any face's idle or hovered look.
  static constexpr Color kDisabled{0.56f, 0.56f, 0.6f, 0.85f};
  static constexpr Color kDisabledStripe{0.3f, 0.3f, 0.34f, 0.9f};

  /// The layout in a `width` x `height` picture.
  static Layout layout(int width, int height);
  /// Shadow, focus ring and face of colour `face` in state `state`.
  static void paint(VectorPainter& p, const Layout& f, Selectable::VisualState state, Color face);
  /// A control's picture with one variant per state (ControlLook), the plain face of colour `face`.
  static DrawnPicturePtr picture(Color face);
  /// A rounded panel with a soft shadow and a faint rim (cards and dialogs), its face `c`.
  static DrawnPicturePtr panel(Color c);
};

}  // namespace engine
