// Applies queued raw input at the start of the input phase.
#include "engine/core/Input.h"

namespace engine {

std::vector<InputEvent> Input::beginFrame() {
  m_down.fill(false);
  m_up.fill(false);
  m_pointerDown = false;
  m_pointerUp = false;
  std::vector<InputEvent> pointer;
  std::vector<InputEvent> events;
  events.swap(m_queued);
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::KeyDown:
        if (!m_held[index(e.key)]) {
          m_down[index(e.key)] = true;
        }
        m_held[index(e.key)] = true;
        break;
      case InputEvent::Type::KeyUp:
        if (m_held[index(e.key)]) {
          m_up[index(e.key)] = true;
        }
        m_held[index(e.key)] = false;
        break;
      case InputEvent::Type::PointerDown:
        m_pointerDown = true;
        m_pointerHeld = true;
        m_pointerPos = e.position;
        pointer.push_back(e);
        break;
      case InputEvent::Type::PointerUp:
        if (m_pointerHeld) {
          m_pointerUp = true;
        }
        m_pointerHeld = false;
        m_pointerPos = e.position;
        pointer.push_back(e);
        break;
      case InputEvent::Type::PointerMove:
        m_pointerPos = e.position;
        pointer.push_back(e);
        break;
    }
  }
  return pointer;
}

}  // namespace engine
