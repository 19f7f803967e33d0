// An on/off switch: a click flips it and tells its listeners the new state.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvents.h"

#include <functional>
#include <vector>

namespace engine {

class ToggleGroup;

class Toggle : public ComponentOf<Toggle>, public Selectable, public PointerClickHandler {
 public:
  /// The group this switch belongs to, or nullptr: switching it on switches the group's others
  /// off, and unless the group allows it a click does not switch it off.
  ToggleGroup* group = nullptr;
  /// Shown while the switch is on and hidden while it is off (a check mark, a highlight), or
  /// nullptr.
  SceneObject* graphic = nullptr;

  bool isOn() const { return m_isOn; }
  /// Sets the state; listeners hear of a change only when `notify` is true.
  void setIsOn(bool on, bool notify = true);
  void addListener(std::function<void(bool)> fn) { m_listeners.push_back(std::move(fn)); }
  /// Flips the switch when it is shown and interactable; answers whether it took the click (the
  /// member of a group that is on takes it and stays on, unless the group allows switching off).
  bool click();

  void onPointerClick(const PointerEventData&) override { click(); }
  /// Makes sure the engine turns pointer input into interface events for this control.
  void awake() override { EventSystem::of(engine()); }
  void remapReferences(const CloneMap& map) override;

 private:
  bool m_isOn = false;
  std::vector<std::function<void(bool)>> m_listeners;
};

}  // namespace engine
