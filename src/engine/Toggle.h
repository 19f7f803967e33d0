// An on/off switch: a click flips it and tells its listeners the new state.
#pragma once

#include "engine/Component.h"
#include "engine/UiEvents.h"

#include <functional>
#include <vector>

namespace engine {

class Toggle : public ComponentOf<Toggle>, public PointerClickHandler {
 public:
  bool interactable = true;

  bool isOn() const { return m_isOn; }
  /// Sets the state; listeners hear of a change only when `notify` is true.
  void setIsOn(bool on, bool notify = true);
  void addListener(std::function<void(bool)> fn) { m_listeners.push_back(std::move(fn)); }
  /// Flips the switch when it is shown and interactable; answers whether it did.
  bool click();

  void onPointerClick(const PointerEventData&) override { click(); }

 private:
  bool m_isOn = false;
  std::vector<std::function<void(bool)>> m_listeners;
};

}  // namespace engine
