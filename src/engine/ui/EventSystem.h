// Turns the frame's pointer events into interface element events: pointer-down, pointer-up,
// click, begin-drag, and select/deselect of the current selection. It also keeps the controls'
// hovered and pressed looks (Selectable) true to where the pointer is and what it holds.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/ui/UiEvents.h"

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

  void process(Scene& scene, const std::vector<InputEvent>& pointerEvents);
  /// The input phase: the frame's pointer events become element events on the engine's scene.
  void input(Engine& engine, const std::vector<InputEvent>& pointerEvents) override;

  /// The topmost active element under `p` that takes presses, or nullptr.
  SceneObject* hit(Scene& scene, const Vec2& p) const;
  /// Sends a click to `control` as a completed press would; false when it is hidden or inactive.
  bool click(SceneObject& control);

  /// The window's size in pixels, which places the interface's column (UiStage) for hits.
  void setScreenSize(int width, int height) { m_screen = {static_cast<float>(width), static_cast<float>(height)}; }

  SceneObject* selected() const { return m_selected.get(); }
  /// Makes `o` the selection: deselect to the old one, select to the new one.
  void setSelected(SceneObject* o);

 private:
  void pointerDown(Scene& scene, const Vec2& p);
  void pointerUp(Scene& scene, const Vec2& p);
  void pointerMove(const Vec2& p);
  /// The control under the last known pointer position looks hovered; the one before no longer.
  void updateHover(Scene& scene);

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
};

}  // namespace engine
