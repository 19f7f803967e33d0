// The pointer relay's four events.
#include "flow/IPointerEventHandler.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

// Forwards presses to the subscriber and merely logs drag starts, selection and deselection.
void IPointerEventHandler::awake() { engine::EventSystem::of(engine()); }

void IPointerEventHandler::onPointerDown(const engine::PointerEventData& e) {
  // Calling an empty std::function throws std::bad_function_call, so a press that arrives before a
  // subscriber is installed is dropped.
  if (ActionPointerDown) {
    ActionPointerDown(e);
  }
}

void IPointerEventHandler::onBeginDrag(const engine::PointerEventData&) { engine().log().info("OnBeginDrag"); }

void IPointerEventHandler::onSelect(const engine::BaseEventData&) { engine().log().info("OnSelect"); }

void IPointerEventHandler::onDeselect(const engine::BaseEventData&) { engine().log().info("OnDeselect"); }
