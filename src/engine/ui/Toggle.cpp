// The switch's state changes.
#include "engine/ui/Toggle.h"

#include "engine/core/Scene.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::setIsOn(bool on, bool notify) {
  // Runs ahead of the equality check, so setting the state already held still brings a mismatched
  // graphic into line.
  if (graphic != nullptr && graphic->activeSelf() != on) {
    graphic->setActive(on);
  }
  if (m_isOn == on) {
    return;
  }
  // Stored before anyone is told, so the group and the listeners read the new state.
  m_isOn = on;
  if (on && group != nullptr) {
    group->notifyToggleOn(*this);
  }
  if (notify) {
    // Iterates over a copy, so a listener may add another without invalidating the loop.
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
  if (m_isOn && group != nullptr && !group->allowSwitchOff) {
    return true;
  }
  setIsOn(!m_isOn);
  return true;
}

void Toggle::remapReferences(const CloneMap& map) {
  group = map.map(group);
  graphic = map.map(graphic);
}

}  // namespace engine
