// Interface element events: the handler interfaces a component implements to receive them, and
// the data each event carries.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  Vec2 position{0.5f, 0.5f};        ///< Normalised screen position, (0, 0) top left.
  Vec2 pressPosition{0.5f, 0.5f};
  SceneObject* pressed = nullptr;   ///< The element that took the pointer-down.
  int pointerId = 0;
};

struct BaseEventData {
  SceneObject* selected = nullptr;
};

/// Implemented by components that take pointer-down on their element (or a child of it).
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEventData& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEventData& e) = 0;
};
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void onSelect(const BaseEventData& e) = 0;
};
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void onDeselect(const BaseEventData& e) = 0;
};
/// Implemented by components that close something on Escape or gamepad B (a dialog, a panel).
/// The cancel starts at the focused control and goes up its parents to the first handler that
/// answers true.
class CancelHandler {
 public:
  virtual ~CancelHandler() = default;
  virtual bool onCancel(const BaseEventData& e) = 0;
};

}  // namespace engine
