// Listeners for an element's pointer-down, for controls that bind an operation to a press.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvents.h"

#include <functional>
#include <vector>

namespace engine {

class EventTrigger : public ComponentOf<EventTrigger>, public PointerDownHandler {
 public:
  void addPointerDown(std::function<void(const PointerEventData&)> fn) { m_pointerDown.push_back(std::move(fn)); }

  /// Makes sure the engine turns pointer input into interface events for this control.
  void awake() override { EventSystem::of(engine()); }

  void onPointerDown(const PointerEventData& e) override {
    const auto listeners = m_pointerDown;  // a listener may add others
    for (const auto& fn : listeners) {
      fn(e);
    }
  }

 private:
  std::vector<std::function<void(const PointerEventData&)>> m_pointerDown;
};

}  // namespace engine
