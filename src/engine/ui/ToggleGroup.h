// A group of switches of which at most one is on: switching one on switches the others off.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Toggle;

/// The group's members are the toggles below its object (its own included) whose `group` is it.
class ToggleGroup : public ComponentOf<ToggleGroup> {
 public:
  /// Whether a click may switch off the member that is on, leaving none on.
  bool allowSwitchOff = false;

  /// Switches every other member off, telling their listeners; Toggle calls it when `on` turns on.
  void notifyToggleOn(const Toggle& on);
  /// The member that is on, or nullptr.
  Toggle* activeToggle() const;
};

}  // namespace engine
