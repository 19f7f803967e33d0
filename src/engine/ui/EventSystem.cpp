// Interface element events from pointer input.
#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/UIElement.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

/// Depth first, in drawing order: the last element found under the point is the topmost.
void hitRecursive(const SceneObject& o, const Vec2& p, const Rect& stage, SceneObject*& best) {
  if (!o.activeInHierarchy()) {
    return;
  }
  if (const auto* e = o.getComponent<UIElement>(); e != nullptr && e->enabled() && e->raycastTarget &&
                                                     (e->fullWindow || UiStage::place(e->rect, stage).contains(p))) {
    best = const_cast<SceneObject*>(&o);  // NOLINT: the scene is mutable; the walk is not
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    hitRecursive(*o.child(i), p, stage, best);
  }
}

/// The first object from `o` up to the root with an active handler of type H.
template <class H>
SceneObject* handlerObject(SceneObject* o) {
  for (; o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (dynamic_cast<H*>(c.get()) != nullptr && c->isActiveAndEnabled()) {
        return o;
      }
    }
  }
  return nullptr;
}

/// Calls `fn` on every active handler of type H on `o`.
template <class H, class Fn>
void execute(SceneObject* o, Fn&& fn) {
  if (o == nullptr) {
    return;
  }
  std::vector<H*> handlers;
  for (const auto& c : o->components()) {
    if (auto* h = dynamic_cast<H*>(c.get()); h != nullptr && c->isActiveAndEnabled()) {
      handlers.push_back(h);
    }
  }
  Handle<SceneObject> alive(o);
  for (H* h : handlers) {
    if (!alive) {
      return;
    }
    fn(*h);
  }
}

/// Sets one look flag on every control component of `o` (a button and a switch may share one).
void setLook(SceneObject* o, void (Selectable::*set)(bool), bool on) {
  if (o == nullptr) {
    return;
  }
  for (const auto& c : o->components()) {
    if (auto* s = dynamic_cast<Selectable*>(c.get())) {
      (s->*set)(on);
    }
  }
}

}  // namespace

SceneObject* EventSystem::hit(Scene& scene, const Vec2& p) const {
  SceneObject* best = nullptr;
  const Rect stage = UiStage::of(m_screen.x, m_screen.y);
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    hitRecursive(*scene.root(i), p, stage, best);
  }
  return best;
}

EventSystem& EventSystem::of(Engine& engine) {
  if (EventSystem* existing = engine.system<EventSystem>()) {
    return *existing;
  }
  return engine.addSystem(std::make_unique<EventSystem>());
}

void EventSystem::input(Engine& engine, const std::vector<InputEvent>& pointerEvents) {
  setScreenSize(engine.graphics().screenWidth(), engine.graphics().screenHeight());
  process(engine.scene(), pointerEvents);
}

void EventSystem::process(Scene& scene, const std::vector<InputEvent>& pointerEvents) {
  for (const InputEvent& e : pointerEvents) {
    switch (e.type) {
      case InputEvent::Type::PointerDown: pointerDown(scene, e.position); break;
      case InputEvent::Type::PointerUp: pointerUp(scene, e.position); break;
      case InputEvent::Type::PointerMove: pointerMove(e.position); break;
      case InputEvent::Type::KeyDown:
      case InputEvent::Type::KeyUp: break;
    }
    if (e.type != InputEvent::Type::KeyDown && e.type != InputEvent::Type::KeyUp) {
      m_pointer = e.position;
      m_pointerKnown = true;
    }
  }
  // Every frame, not only when the pointer moves: a screen that opens or closes under a still
  // pointer changes what lies under it.
  updateHover(scene);
}

void EventSystem::updateHover(Scene& scene) {
  SceneObject* now = m_pointerKnown ? handlerObject<Selectable>(hit(scene, m_pointer)) : nullptr;
  if (now == m_hovered.get()) {
    return;
  }
  setLook(m_hovered.get(), &Selectable::setHovered, false);
  m_hovered = Handle<SceneObject>(now);
  setLook(now, &Selectable::setHovered, true);
}

void EventSystem::pointerDown(Scene& scene, const Vec2& p) {
  m_held = true;
  m_dragging = false;
  m_pressPos = p;
  SceneObject* over = hit(scene, p);
  m_hitAtPress = Handle<SceneObject>(over);
  // Pressing elsewhere than the selection clears it, as a click on empty space does.
  if (handlerObject<SelectHandler>(over) != m_selected.get()) {
    setSelected(nullptr);
  }
  SceneObject* target = handlerObject<PointerDownHandler>(over);
  m_pressed = Handle<SceneObject>(target);
  SceneObject* look = handlerObject<Selectable>(over);
  m_pressedLook = Handle<SceneObject>(look);
  setLook(look, &Selectable::setPressed, true);
  PointerEventData data{p, p, target, 0};
  execute<PointerDownHandler>(target, [&](PointerDownHandler& h) { h.onPointerDown(data); });
}

void EventSystem::pointerMove(const Vec2& p) {
  if (!m_held || m_dragging) {
    return;
  }
  if (glm::length(p - m_pressPos) < kDragThreshold) {
    return;
  }
  m_dragging = true;
  SceneObject* target = handlerObject<BeginDragHandler>(m_hitAtPress.get());
  PointerEventData data{p, m_pressPos, m_pressed.get(), 0};
  execute<BeginDragHandler>(target, [&](BeginDragHandler& h) { h.onBeginDrag(data); });
}

void EventSystem::pointerUp(Scene& scene, const Vec2& p) {
  if (!m_held) {
    return;
  }
  m_held = false;
  setLook(m_pressedLook.get(), &Selectable::setPressed, false);
  m_pressedLook.reset();
  PointerEventData data{p, m_pressPos, m_pressed.get(), 0};
  execute<PointerUpHandler>(m_pressed.get(), [&](PointerUpHandler& h) { h.onPointerUp(data); });
  // A click needs the release over the element that took the press, and no drag in between.
  SceneObject* clickAtPress = handlerObject<PointerClickHandler>(m_hitAtPress.get());
  SceneObject* clickNow = handlerObject<PointerClickHandler>(hit(scene, p));
  if (!m_dragging && clickAtPress != nullptr && clickAtPress == clickNow) {
    execute<PointerClickHandler>(clickNow, [&](PointerClickHandler& h) { h.onPointerClick(data); });
  }
  m_pressed.reset();
  m_hitAtPress.reset();
  m_dragging = false;
}

bool EventSystem::click(SceneObject& control) {
  if (!control.activeInHierarchy()) {
    return false;
  }
  SceneObject* target = handlerObject<PointerClickHandler>(&control);
  if (target != &control) {
    return false;
  }
  bool any = false;
  PointerEventData data{};
  data.pressed = &control;
  execute<PointerClickHandler>(target, [&](PointerClickHandler& h) {
    h.onPointerClick(data);
    any = true;
  });
  return any;
}

void EventSystem::setSelected(SceneObject* o) {
  SceneObject* old = m_selected.get();
  if (old == o) {
    return;
  }
  m_selected = Handle<SceneObject>(o);
  BaseEventData data{o};
  execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.onDeselect(data); });
  execute<SelectHandler>(o, [&](SelectHandler& h) { h.onSelect(data); });
}

}  // namespace engine
