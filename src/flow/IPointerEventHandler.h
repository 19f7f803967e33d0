// The pointer relay over the play field: hands the element's pointer-down to one subscriber.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

#include <functional>

class IPointerEventHandler : public engine::ComponentOf<IPointerEventHandler>,
                             public engine::PointerDownHandler,
                             public engine::BeginDragHandler,
                             public engine::SelectHandler,
                             public engine::DeselectHandler {
 public:
  /// The one subscriber; empty until installed. Assigning replaces the previous one.
  std::function<void(const engine::PointerEventData&)> ActionPointerDown;

  /// Makes sure the engine turns pointer input into interface events for the play field.
  void awake() override;
  void onPointerDown(const engine::PointerEventData& e) override;
  void onBeginDrag(const engine::PointerEventData& e) override;
  void onSelect(const engine::BaseEventData& e) override;
  void onDeselect(const engine::BaseEventData& e) override;

  // A template copy of the relay starts with no subscriber: the subscriber belongs to whoever
  // installed it on the original.
  IPointerEventHandler() = default;
  IPointerEventHandler(const IPointerEventHandler& other) : ComponentOf(other) {}
};
