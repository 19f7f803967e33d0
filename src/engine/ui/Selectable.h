// What a control looks like it is doing: idle, under the pointer, held down, holding the
// keyboard and gamepad focus, or not taking input. Buttons and switches share it; the pointer
// events set hovered and pressed, the focus navigation sets focused, and a look component
// (ControlLook) reads visualState() to draw the control.
#pragma once

namespace engine {

class Selectable {
 public:
  /// The look a control shows, one at a time, strongest first: a control that does not take
  /// input looks disabled whatever else holds; a held one looks pressed even while focused.
  enum class VisualState { Normal, Hovered, Focused, Pressed, Disabled };

  virtual ~Selectable() = default;

  /// Whether the control takes clicks. A control that does not looks disabled.
  bool interactable = true;

  bool hovered() const { return m_hovered; }
  bool pressed() const { return m_pressed; }
  /// Whether the control holds the keyboard and gamepad focus (the one an activation would click).
  bool focused() const { return m_focused; }
  void setHovered(bool on) { m_hovered = on; }
  void setPressed(bool on) { m_pressed = on; }
  void setFocused(bool on) { m_focused = on; }

  VisualState visualState() const {
    if (!interactable) {
      return VisualState::Disabled;
    }
    if (m_pressed) {
      return VisualState::Pressed;
    }
    if (m_focused) {
      return VisualState::Focused;
    }
    return m_hovered ? VisualState::Hovered : VisualState::Normal;
  }

 private:
  bool m_hovered = false;
  bool m_pressed = false;
  bool m_focused = false;
};

}  // namespace engine
