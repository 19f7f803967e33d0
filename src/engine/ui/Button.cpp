// The click of a button.
#include "engine/ui/Button.h"

namespace engine {

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) {
    return false;
  }
  const auto listeners = m_listeners;  // a listener may change the list
  for (const auto& fn : listeners) {
    fn();
  }
  return true;
}

}  // namespace engine
