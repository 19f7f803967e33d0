// Keyboard and pointer state per frame. The platform (window or script) queues raw events at any
// time; the engine applies them in the input phase of the next frame.
#pragma once

#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace engine {

enum class Key { Space, Escape, Count };

struct InputEvent {
  enum class Type { KeyDown, KeyUp, PointerDown, PointerUp, PointerMove };
  Type type = Type::PointerDown;
  Key key = Key::Space;
  /// Pointer position, normalised to the screen: (0, 0) top left, (1, 1) bottom right.
  Vec2 position{0.5f, 0.5f};
};

class Input {
 public:
  void queue(const InputEvent& e) { m_queued.push_back(e); }

  /// The input phase: clears last frame's edges and applies the queued events. Returns the
  /// pointer events of this frame, in order, for the interface's event system.
  std::vector<InputEvent> beginFrame();

  bool getKey(Key k) const { return m_held[index(k)]; }
  /// The key went down (or up) during this frame. Both may be true in one frame.
  bool getKeyDown(Key k) const { return m_down[index(k)]; }
  bool getKeyUp(Key k) const { return m_up[index(k)]; }

  /// The primary pointer (mouse button or first finger) is held, went down, was released.
  bool pointerHeld() const { return m_pointerHeld; }
  bool pointerDownThisFrame() const { return m_pointerDown; }
  bool pointerReleasedThisFrame() const { return m_pointerUp; }
  Vec2 pointerPosition() const { return m_pointerPos; }

 private:
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

  std::vector<InputEvent> m_queued;
  std::array<bool, kKeys> m_held{};
  std::array<bool, kKeys> m_down{};
  std::array<bool, kKeys> m_up{};
  bool m_pointerHeld = false;
  bool m_pointerDown = false;
  bool m_pointerUp = false;
  Vec2 m_pointerPos{0.5f, 0.5f};
};

}  // namespace engine
