// Binds what Escape or gamepad B closes (a dialog, a panel) to an element: the cancel of a focused
// control below it reaches this unless a nearer handler took it.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

#include <functional>

namespace engine {

class CancelTrigger : public ComponentOf<CancelTrigger>, public CancelHandler {
 public:
  /// Answers whether it closed something; false lets the cancel go on up.
  std::function<bool()> onCancelled;

  bool onCancel(const BaseEventData&) override { return onCancelled && onCancelled(); }
};

}  // namespace engine
