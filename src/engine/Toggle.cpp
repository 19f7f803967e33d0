// The switch's state changes.
#include "engine/Toggle.h"

namespace engine {

void Toggle::setIsOn(bool on, bool notify) {
  if (m_isOn == on) {
    return;
  }
  m_isOn = on;
  if (notify) {
    // Loops over a copy, so a listener may call addListener() safely; one added here hears only
    // later changes.
    const auto listeners = m_listeners;
    for (const auto& fn : listeners) {
      fn(on);
    }
  }
}

bool Toggle::click() {
  if (!interactable || !isActiveAndEnabled()) {
    return false;
  }
  setIsOn(!m_isOn);
  return true;
}

}  // namespace engine
