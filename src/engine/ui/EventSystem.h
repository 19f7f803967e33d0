// Turns the frame's input into interface element events: pointer-down, pointer-up, click,
// begin-drag, select/deselect of the current selection, and the keyboard and gamepad focus.
//
// Focus. Every shown control (a Button or Toggle that a press at its centre would reach, so none
// under a dimmed panel) is a focus stop; so is the play field, the press surface under the
// touch point, while no panel covers it. Arrows and the D-pad move the focus to the nearest stop
// in their direction, Tab to the next in reading order; Space, Return and gamepad A activate the
// focused control, or, on the play field, are the one touch: their press is a pointer press at the
// touch point and their release its release. Escape and gamepad B send a cancel to the focused
// control, which bubbles up to the first CancelHandler that takes it (a dialog's or panel's close);
// an Escape that nothing takes while the play field is reachable asks the program to quit.
// When a panel covers the play field, the focus is always on one of its controls (the first in
// reading order until the player moves it). The focus shows (a plain ring, and the control's
// focused look) only while the keyboard or gamepad is in use; a pointer press hides it. It also
// keeps the controls' hovered and pressed looks (Selectable) true to where the pointer is and what
// it holds.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/ui/UiEvents.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Scene;
class SceneObject;

/// One per engine: the interface controls add it when they wake, and the program and tests reach
/// it through of().
class EventSystem : public EngineSystem {
 public:
  /// The engine's event system, added on first use.
  static EventSystem& of(Engine& engine);

  /// Distance, in normalised screen units, that a held pointer must move to begin a drag.
  static constexpr float kDragThreshold = 0.015f;
  /// The name of the plain focus ring's object, made under a focused control that draws no
  /// focused look of its own.
  static constexpr const char* kFocusRingName = "FocusRing";

  /// What a key or a gamepad button does to the focus.
  enum class Action { None, Up, Down, Left, Right, Next, Submit, Cancel };
  static Action actionOfKey(std::string_view key);
  static Action actionOfPad(std::string_view button);

  /// Where the one touch of a key or gamepad button presses, normalised window units.
  Vec2 touchPoint{0.5f, 0.62f};
  /// Draws the plain focus ring around a focused control without a look of its own.
  bool drawFocusRing = true;

  /// The input phase: pointer events to elements, keys and gamepad buttons to the focus. Presses
  /// made for the one touch are applied to `input` too, so they read as pointer presses.
  void process(Scene& scene, Input& input, const std::vector<InputEvent>& events);
  /// The input phase on the engine's scene and input.
  void input(Engine& engine, const std::vector<InputEvent>& events) override;
  /// The end of a frame: keeps the focus on a stop that still exists and places the ring.
  void lateFrame(Engine& engine) override;

  /// The topmost active element under `p` that takes presses, or nullptr.
  SceneObject* hit(Scene& scene, const Vec2& p) const;
  /// Sends a click to `control` as a completed press would; false when it is hidden or inactive.
  bool click(SceneObject& control);

  /// The window's size in pixels, which places the interface's column (UiStage) for hits.
  void setScreenSize(int width, int height) { m_screen = {static_cast<float>(width), static_cast<float>(height)}; }

  SceneObject* selected() const { return m_selected.get(); }
  /// Makes `o` the selection: deselect to the old one, select to the new one.
  void setSelected(SceneObject* o);

  /// The focused control; nullptr when the focus is on the play field (or nowhere).
  SceneObject* focused() const { return m_focused.get(); }
  /// The focus shows: the keyboard or gamepad was used since the last pointer press.
  bool focusVisible() const { return m_focusVisible; }
  /// Puts the focus on `control` (nullptr: the play field) and shows it.
  void setFocused(SceneObject* control);
  /// The controls that are focus stops now, in reading order (top to bottom, left to right).
  std::vector<SceneObject*> focusStops(Scene& scene) const;
  /// The play field is reachable: the touch point lies on a press surface, not under a panel.
  bool fieldReachable(Scene& scene) const;
  /// An Escape reached nothing that closes and the play field is reachable: the player asks to
  /// quit. Stays set once set.
  bool quitRequested() const { return m_quitRequested; }

 private:
  void pointerDown(Scene& scene, const Vec2& p);
  void pointerUp(Scene& scene, const Vec2& p);
  void pointerMove(const Vec2& p);
  /// The control under the last known pointer position looks hovered; the one before no longer.
  void updateHover(Scene& scene);
  void press(Scene& scene, Input& input, const std::string& name, Action a, bool fromKey);
  void release(Scene& scene, Input& input, const std::string& name);
  void move(Scene& scene, Action a);
  void cancel(Scene& scene, bool fromKey);
  /// `o` is a control that a press at its centre would reach.
  bool isStop(Scene& scene, SceneObject& o) const;
  /// Moves the focus to a valid stop when it is not on one.
  void validateFocus(Scene& scene);
  void setFocusedObject(SceneObject* control);
  void placeRing();
  /// The touch point as a share of the interface's column, where controls are laid out.
  Vec2 touchOnStage() const;

  Handle<SceneObject> m_hovered;      ///< Control that looks hovered.
  Handle<SceneObject> m_pressedLook;  ///< Control that looks pressed while the pointer is held.
  Vec2 m_pointer{0.5f, 0.5f};
  bool m_pointerKnown = false;        ///< No hover before the pointer has been seen.

  Vec2 m_screen{540.0f, 960.0f};
  Handle<SceneObject> m_pressed;      ///< Element that took the current pointer-down.
  Handle<SceneObject> m_hitAtPress;
  Handle<SceneObject> m_selected;
  Vec2 m_pressPos{0.5f, 0.5f};
  bool m_dragging = false;
  bool m_held = false;
  Handle<SceneObject> m_focused;
  Handle<SceneObject> m_ring;
  std::string m_touchBy;  ///< "key NAME" or "pad NAME" whose one touch is held; empty when none.
  bool m_focusVisible = false;
  bool m_quitRequested = false;
};

}  // namespace engine
