// Keyboard, gamepad, pointer and window-focus input per frame. The platform (window or script)
// queues raw events at any time; the engine applies them in the input phase of the next frame.
//
// Keys are named as SDL names them, in lower case ("space", "return", "escape", "left", "f11");
// gamepad buttons as SDL's game controller API names them ("a", "b", "start", "dpup", "dpdown").
#pragma once

#include "engine/core/Math.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputEvent {
  enum class Type { KeyDown, KeyUp, PadDown, PadUp, PointerDown, PointerUp, PointerMove, FocusLost, FocusGained };
  Type type = Type::PointerDown;
  /// KeyDown / KeyUp: the key's name; PadDown / PadUp: the button's name; empty otherwise.
  std::string name;
  /// Pointer position, normalised to the screen: (0, 0) top left, (1, 1) bottom right.
  Vec2 position{0.5f, 0.5f};

  bool isPointer() const {
    return type == Type::PointerDown || type == Type::PointerUp || type == Type::PointerMove;
  }
};

class Input {
 public:
  void queue(const InputEvent& e) { m_queued.push_back(e); }
  /// The events queued for the coming frame, in order (what a recording of the run keeps).
  const std::vector<InputEvent>& queued() const { return m_queued; }

  /// The input phase: clears last frame's edges and applies the queued events. Returns every
  /// event of this frame, in order, for the interface's event system.
  std::vector<InputEvent> beginFrame();
  /// A focus-lost event came this frame: what followed it was dropped, and the events returned by
  /// beginFrame() end with the releases of everything that was held.
  bool focusLostThisFrame() const { return m_focusLost; }
  /// While paused: drops what is queued up to the return of the focus; answers whether it came
  /// (what came after it stays queued for the frame that resumes).
  bool takeFocusBack();
  /// Applies one pointer event made during the input phase (the one touch of a key or a gamepad
  /// button stands for a press on the play field) as if it had been queued.
  void applyPointer(const InputEvent& e);
  /// The events that let go of everything held now: pointer, keys and gamepad buttons (what a
  /// window that loses focus never hears released).
  std::vector<InputEvent> releases() const;

  /// The key is held, went down (or up) during this frame. Both edges may be true in one frame.
  bool getKey(std::string_view name) const { return contains(m_held, name); }
  bool getKeyDown(std::string_view name) const { return contains(m_down, name); }
  bool getKeyUp(std::string_view name) const { return contains(m_up, name); }
  /// The same for gamepad buttons.
  bool getPad(std::string_view name) const { return contains(m_padHeld, name); }

  /// The primary pointer (mouse button or first finger) is held, went down, was released.
  bool pointerHeld() const { return m_pointerHeld; }
  bool pointerDownThisFrame() const { return m_pointerDown; }
  bool pointerReleasedThisFrame() const { return m_pointerUp; }
  Vec2 pointerPosition() const { return m_pointerPos; }

 private:
  using Names = std::set<std::string, std::less<>>;
  static bool contains(const Names& s, std::string_view n) { return s.find(n) != s.end(); }
  void apply(const InputEvent& e);

  std::vector<InputEvent> m_queued;
  Names m_held;
  Names m_down;
  Names m_up;
  Names m_padHeld;
  bool m_focusLost = false;
  bool m_pointerHeld = false;
  bool m_pointerDown = false;
  bool m_pointerUp = false;
  Vec2 m_pointerPos{0.5f, 0.5f};
};

}  // namespace engine
