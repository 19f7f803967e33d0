// Shows a control's look: each frame it picks the variant of the control's drawn picture that
// matches what the control is doing (idle, hovered, pressed, focused, disabled) and, for a switch,
// whether it is on. Sits on the control's own object, beside its Button or Toggle and its Image.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;

class ControlLook : public ComponentOf<ControlLook> {
 public:
  /// Looks a drawn picture of a control has: one per visual state, then the same again for a
  /// switch that is on.
  static constexpr int kStates = 5;
  static int variant(Selectable::VisualState state, bool on) {
    return static_cast<int>(state) + (on ? kStates : 0);
  }
  static Selectable::VisualState stateOf(int variant) {
    return static_cast<Selectable::VisualState>(variant % kStates);
  }
  static bool onOf(int variant) { return variant >= kStates; }

  /// Sets the image's variant now (the look is right from the first frame drawn, too).
  void refresh();
  void start() override { refresh(); }
  void update() override { refresh(); }
};

}  // namespace engine
