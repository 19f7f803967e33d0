// A clickable control: a press released over the same element calls its listeners.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvents.h"

#include <functional>
#include <vector>

namespace engine {

class Button : public ComponentOf<Button>, public Selectable, public PointerClickHandler {
 public:
  void addListener(std::function<void()> fn) { m_listeners.push_back(std::move(fn)); }
  void removeAllListeners() { m_listeners.clear(); }
  /// Calls the listeners when the button is shown (active and enabled) and interactable.
  /// Answers whether it did.
  bool click();

  void onPointerClick(const PointerEventData&) override { click(); }
  /// Makes sure the engine turns pointer input into interface events for this control.
  void awake() override { EventSystem::of(engine()); }

 private:
  std::vector<std::function<void()>> m_listeners;
};

}  // namespace engine
