// Keeping one switch of a group on.
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::notifyToggleOn(const Toggle& on) {
  for (Toggle* t : object().getComponentsInChildren<Toggle>(true)) {
    if (t != &on && t->group == this) {
      // Notifies by default, so the others' listeners hear false before the new switch's hear
      // true, even if that one was set silently.
      t->setIsOn(false);
    }
  }
}

// Should several members be on, the first in search order is returned.
Toggle* ToggleGroup::activeToggle() const {
  for (Toggle* t : object().getComponentsInChildren<Toggle>(true)) {
    if (t->group == this && t->isOn()) {
      return t;
    }
  }
  return nullptr;
}

}  // namespace engine
