// Applies queued raw input at the start of the input phase.
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

// Turns the events queued since the last frame into held state and one-frame edges. Edges are
// cleared first, then the events go in order through apply, which passes pointer events on to
// applyPointer. A focus loss ends the batch early with releases made up from the held state.
// takeFocusBack only trims the queue and leaves held state and edges alone.
std::vector<InputEvent> Input::beginFrame() {
  m_down.clear();
  m_up.clear();
  m_pointerDown = false;
  m_pointerUp = false;
  m_focusLost = false;
  std::vector<InputEvent> queued;
  queued.swap(m_queued);
  std::vector<InputEvent> events;
  for (const InputEvent& e : queued) {
    events.push_back(e);
    if (e.type == InputEvent::Type::FocusLost) {
      // Nothing more reaches a window without focus, and nothing it held is released later.
      m_focusLost = true;
      // releases() builds its own list, so apply can erase from the held sets while this loop
      // runs.
      for (const InputEvent& r : releases()) {
        apply(r);
        events.push_back(r);
      }
      break;
    }
    apply(e);
  }
  return events;
}

bool Input::takeFocusBack() {
  const auto back = std::find_if(m_queued.begin(), m_queued.end(),
                                 [](const InputEvent& e) { return e.type == InputEvent::Type::FocusGained; });
  if (back == m_queued.end()) {
    m_queued.clear();
    return false;
  }
  // FocusGained itself goes too: KeyDown, FocusGained, KeyUp leaves just the KeyUp queued.
  m_queued.erase(m_queued.begin(), back + 1);
  return true;
}

void Input::apply(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::KeyDown:
      // A KeyDown for a key already held, such as a repeat, inserts nothing and so makes no second
      // down edge.
      if (m_held.insert(e.name).second) {
        m_down.insert(e.name);
      }
      break;
    case InputEvent::Type::KeyUp:
      if (m_held.erase(e.name) > 0) {
        m_up.insert(e.name);
      }
      break;
    case InputEvent::Type::PadDown: m_padHeld.insert(e.name); break;
    case InputEvent::Type::PadUp: m_padHeld.erase(e.name); break;
    case InputEvent::Type::PointerDown:
    case InputEvent::Type::PointerUp:
    case InputEvent::Type::PointerMove: applyPointer(e); break;
    case InputEvent::Type::FocusLost:
    case InputEvent::Type::FocusGained: break;
  }
}

void Input::applyPointer(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      m_pointerDown = true;
      m_pointerHeld = true;
      break;
    case InputEvent::Type::PointerUp:
      // A release with no press before it, for instance after a focus loss already let go, makes
      // no edge.
      if (m_pointerHeld) {
        m_pointerUp = true;
      }
      m_pointerHeld = false;
      break;
    default: break;
  }
  m_pointerPos = e.position;
}

std::vector<InputEvent> Input::releases() const {
  std::vector<InputEvent> out;
  for (const std::string& k : m_held) {
    out.push_back({InputEvent::Type::KeyUp, k, {}});
  }
  for (const std::string& b : m_padHeld) {
    out.push_back({InputEvent::Type::PadUp, b, {}});
  }
  if (m_pointerHeld) {
    out.push_back({InputEvent::Type::PointerUp, {}, m_pointerPos});
  }
  return out;
}

}  // namespace engine
