// Interface element events from pointer input, and the keyboard and gamepad focus.
#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/UIElement.h"
#include "engine/render/Image.h"
#include "engine/ui/ControlLook.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

/// Where `o` stands in the scene's drawing order (depth first): its index among the roots, then
/// among its parent's children at each level down. A later path is drawn later, a parent before
/// its children.
std::vector<std::size_t> drawingPath(const Scene& scene, const SceneObject& o) {
  std::vector<std::size_t> path;
  const SceneObject* at = &o;
  for (; at->parent() != nullptr; at = at->parent()) {
    const SceneObject& parent = *at->parent();
    std::size_t i = 0;
    while (i < parent.childCount() && parent.child(i) != at) {
      ++i;
    }
    path.push_back(i);
  }
  std::size_t root = 0;
  while (root < scene.rootCount() && scene.root(root) != at) {
    ++root;
  }
  path.push_back(root);
  std::reverse(path.begin(), path.end());
  return path;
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

/// `o` is a control: it has an element and a shown, enabled control component that takes input.
bool isControl(const SceneObject& o) {
  if (o.getComponent<UIElement>() == nullptr) {
    return false;
  }
  for (const auto& c : o.components()) {
    if (const auto* s = dynamic_cast<const Selectable*>(c.get()); s != nullptr && s->interactable && c->isActiveAndEnabled()) {
      return true;
    }
  }
  return false;
}

/// The middle of an element, as a share of the interface's column `stage` (where it is pinned
/// elsewhere, as far from the column's top as it sits on the window).
Vec2 centreOf(const SceneObject& o, const Rect& stage) {
  const auto* e = o.getComponent<UIElement>();
  if (e == nullptr) {
    return {0.5f, 0.5f};
  }
  const Rect own = UiStage::of(o, stage);
  return {e->rect.x + e->rect.w * 0.5f + (own.x - stage.x) / std::max(stage.w, 1e-6f),
          e->rect.y + e->rect.h * 0.5f + (own.y - stage.y) / std::max(stage.h, 1e-6f)};
}

void collectControls(SceneObject& o, std::vector<SceneObject*>& out) {
  if (!o.activeInHierarchy()) {
    return;
  }
  if (isControl(o)) {
    out.push_back(&o);
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    collectControls(*o.child(i), out);
  }
}

/// The column is 9 wide to 16 high: distances across weigh that much less than distances down.
constexpr float kAcrossWeight = UiStage::kAspect;

}  // namespace

SceneObject* EventSystem::hit(Scene& scene, const Vec2& p) const {
  // The interface's elements from the scene's list of them, not a walk over every object (the
  // column's hundreds of parts too) each frame; the topmost is the last in drawing order.
  const Rect stage = UiStage::of(m_screen.x, m_screen.y);
  SceneObject* best = nullptr;
  std::vector<std::size_t> bestPath;
  scene.forEachActiveOf<UIElement>([&](UIElement& e) {
    SceneObject& o = e.object();
    if (!e.raycastTarget || o.getComponent<UIElement>() != &e ||
        !(e.fullWindow || UiStage::place(e.rect, UiStage::of(o, stage)).contains(p))) {
      return;
    }
    std::vector<std::size_t> path = drawingPath(scene, o);
    if (best == nullptr || bestPath < path) {
      best = &o;
      bestPath = std::move(path);
    }
  });
  return best;
}

EventSystem::Action EventSystem::actionOfKey(std::string_view key) {
  if (key == "up") return Action::Up;
  if (key == "down") return Action::Down;
  if (key == "left") return Action::Left;
  if (key == "right") return Action::Right;
  if (key == "tab") return Action::Next;
  if (key == "space" || key == "return" || key == "keypad enter") return Action::Submit;
  if (key == "escape") return Action::Cancel;
  return Action::None;
}

EventSystem::Action EventSystem::actionOfPad(std::string_view button) {
  if (button == "dpup") return Action::Up;
  if (button == "dpdown") return Action::Down;
  if (button == "dpleft") return Action::Left;
  if (button == "dpright") return Action::Right;
  if (button == "a") return Action::Submit;
  if (button == "b") return Action::Cancel;
  return Action::None;
}

std::vector<SceneObject*> EventSystem::focusStops(Scene& scene) const {
  std::vector<SceneObject*> all;
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    if (scene.root(i) != &scene.templates()) {
      collectControls(*scene.root(i), all);
    }
  }
  // A stop is a control that a press at its centre reaches: nothing covers it.
  std::vector<SceneObject*> stops;
  for (SceneObject* o : all) {
    if (isStop(scene, *o)) {
      stops.push_back(o);
    }
  }
  const Rect stage = UiStage::of(m_screen.x, m_screen.y);
  std::stable_sort(stops.begin(), stops.end(), [&stage](SceneObject* a, SceneObject* b) {
    const Vec2 ca = centreOf(*a, stage);
    const Vec2 cb = centreOf(*b, stage);
    const float rowA = std::round(ca.y * 100.0f);
    const float rowB = std::round(cb.y * 100.0f);
    return rowA != rowB ? rowA < rowB : ca.x < cb.x;
  });
  return stops;
}

bool EventSystem::fieldReachable(Scene& scene) const {
  SceneObject* over = hit(scene, touchPoint);
  return handlerObject<PointerDownHandler>(over) != nullptr && handlerObject<PointerClickHandler>(over) == nullptr;
}

Vec2 EventSystem::touchOnStage() const {
  const Rect stage = UiStage::of(m_screen.x, m_screen.y);
  return {(touchPoint.x - stage.x) / std::max(stage.w, 1e-6f), (touchPoint.y - stage.y) / std::max(stage.h, 1e-6f)};
}

void EventSystem::setFocusedObject(SceneObject* control) {
  if (SceneObject* old = m_focused.get(); old != nullptr && old != control) {
    setLook(old, &Selectable::setFocused, false);
  }
  m_focused = Handle<SceneObject>(control);
  setLook(control, &Selectable::setFocused, m_focusVisible);
}

void EventSystem::setFocused(SceneObject* control) {
  m_focusVisible = true;
  setFocusedObject(control);
}

bool EventSystem::isStop(Scene& scene, SceneObject& o) const {
  if (!o.activeInHierarchy() || !isControl(o)) {
    return false;
  }
  const Rect stage = UiStage::of(m_screen.x, m_screen.y);
  const Vec2 c = centreOf(o, stage);
  return handlerObject<PointerClickHandler>(hit(scene, {stage.x + c.x * stage.w, stage.y + c.y * stage.h})) == &o;
}

void EventSystem::validateFocus(Scene& scene) {
  // Every frame: one look at the focused control (or the field), and the whole list of stops
  // only when a panel has just covered the field.
  SceneObject* now = m_focused.get();
  if (now != nullptr && !isStop(scene, *now)) {
    now = nullptr;
  }
  if (now == nullptr && !fieldReachable(scene)) {
    const std::vector<SceneObject*> stops = focusStops(scene);
    now = stops.empty() ? nullptr : stops.front();
  }
  setFocusedObject(now);
}

void EventSystem::move(Scene& scene, Action a) {
  const std::vector<SceneObject*> stops = focusStops(scene);
  SceneObject* from = m_focused.get();
  const bool field = fieldReachable(scene);
  if (a == Action::Next) {
    // Reading order, with the play field (when reachable) before the first control.
    std::vector<SceneObject*> ring = stops;
    if (field) {
      ring.insert(ring.begin(), nullptr);
    }
    if (ring.empty()) {
      return;
    }
    const auto at = std::find(ring.begin(), ring.end(), from);
    setFocusedObject(at == ring.end() || at + 1 == ring.end() ? ring.front() : *(at + 1));
    return;
  }
  const Vec2 dir = a == Action::Up ? Vec2{0.0f, -1.0f}
                   : a == Action::Down ? Vec2{0.0f, 1.0f}
                   : a == Action::Left ? Vec2{-1.0f, 0.0f}
                                       : Vec2{1.0f, 0.0f};
  const Rect stage = UiStage::of(m_screen.x, m_screen.y);
  const Vec2 p = from != nullptr ? centreOf(*from, stage) : touchOnStage();
  // The nearest stop whose centre lies that way; what lies off the line counts double.
  SceneObject* best = from;
  float bestScore = std::numeric_limits<float>::max();
  auto consider = [&](SceneObject* o, Vec2 c) {
    Vec2 v = c - p;
    v.x *= kAcrossWeight;
    const float along = v.x * dir.x + v.y * dir.y;
    const float across = std::abs(v.x * dir.y) + std::abs(v.y * dir.x);
    if (along <= 1e-3f) {
      return;
    }
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = o;
    }
  };
  for (SceneObject* o : stops) {
    if (o != from) {
      consider(o, centreOf(*o, stage));
    }
  }
  if (field && from != nullptr) {
    consider(nullptr, touchOnStage());
  }
  setFocusedObject(best);
}

void EventSystem::cancel(Scene& scene, bool fromKey) {
  SceneObject* start = m_focused.get();
  if (start == nullptr) {
    // On the play field the cancel goes to the layer of the first control, as a close would.
    const std::vector<SceneObject*> stops = focusStops(scene);
    start = stops.empty() ? nullptr : stops.front();
  }
  BaseEventData data{start};
  for (SceneObject* o = start; o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (auto* h = dynamic_cast<CancelHandler*>(c.get()); h != nullptr && c->isActiveAndEnabled() && h->onCancel(data)) {
        return;
      }
    }
  }
  if (fromKey && fieldReachable(scene)) {
    m_quitRequested = true;
  }
}

void EventSystem::press(Scene& scene, Input& input, const std::string& name, Action a, bool fromKey) {
  validateFocus(scene);
  const bool wasVisible = m_focusVisible;
  m_focusVisible = true;
  switch (a) {
    case Action::None: return;
    case Action::Up:
    case Action::Down:
    case Action::Left:
    case Action::Right:
    case Action::Next:
      // The first move of a hidden focus only shows where it is.
      if (wasVisible || m_focused.get() == nullptr) {
        move(scene, a);
      } else {
        setFocusedObject(m_focused.get());
      }
      return;
    case Action::Submit:
      if (SceneObject* control = m_focused.get()) {
        setFocusedObject(control);
        click(*control);
      } else if (m_touchBy.empty() && fieldReachable(scene)) {
        m_touchBy = name;
        const InputEvent down{InputEvent::Type::PointerDown, {}, touchPoint};
        input.applyPointer(down);
        pointerDown(scene, touchPoint);
        m_focusVisible = wasVisible;  // playing shows no ring
      }
      return;
    case Action::Cancel: cancel(scene, fromKey); return;
  }
}

void EventSystem::release(Scene& scene, Input& input, const std::string& name) {
  if (m_touchBy.empty() || m_touchBy != name) {
    return;
  }
  m_touchBy.clear();
  const InputEvent up{InputEvent::Type::PointerUp, {}, touchPoint};
  input.applyPointer(up);
  pointerUp(scene, touchPoint);
}

void EventSystem::placeRing() {
  SceneObject* control = m_focusVisible && drawFocusRing ? m_focused.get() : nullptr;
  if (control != nullptr && control->getComponent<ControlLook>() != nullptr) {
    control = nullptr;  // the control draws its own focused look
  }
  SceneObject* ring = m_ring.get();
  if (ring != nullptr && (control == nullptr || ring->parent() != control)) {
    ring->scene().destroy(*ring);
    m_ring.reset();
    ring = nullptr;
  }
  if (control == nullptr) {
    return;
  }
  const Rect r = control->getComponent<UIElement>()->rect;
  if (ring == nullptr) {
    ring = &control->scene().create(kFocusRingName, control);
    m_ring = Handle<SceneObject>(ring);
    for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
      SceneObject& bar = control->scene().create(side, ring);
      bar.addComponent<UIElement>().raycastTarget = false;
      bar.addComponent<Image>().color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
  }
  // A plain outline just outside the control, about four pixels of a 960-pixel-high screen thick.
  constexpr float kThick = 0.0045f;
  constexpr float kThickAcross = kThick / kAcrossWeight;
  const Rect out{r.x - kThickAcross, r.y - kThick, r.w + 2.0f * kThickAcross, r.h + 2.0f * kThick};
  const Rect sides[] = {{out.x, out.y, out.w, kThick},
                        {out.x, out.y + out.h - kThick, out.w, kThick},
                        {out.x, out.y, kThickAcross, out.h},
                        {out.x + out.w - kThickAcross, out.y, kThickAcross, out.h}};
  for (std::size_t i = 0; i < ring->childCount() && i < 4; ++i) {
    ring->child(i)->getComponent<UIElement>()->rect = sides[i];
  }
}

EventSystem& EventSystem::of(Engine& engine) {
  if (EventSystem* existing = engine.system<EventSystem>()) {
    return *existing;
  }
  return engine.addSystem(std::make_unique<EventSystem>());
}

void EventSystem::input(Engine& engine, const std::vector<InputEvent>& events) {
  setScreenSize(engine.graphics().screenWidth(), engine.graphics().screenHeight());
  process(engine.scene(), engine.input(), events);
}

void EventSystem::lateFrame(Engine& engine) {
  // Only while the keyboard or gamepad is in use: a pointer player pays nothing for the focus,
  // and the first key press puts it right (press() looks first).
  if (m_focusVisible || m_focused.get() != nullptr) {
    validateFocus(engine.scene());
  }
  placeRing();
}

void EventSystem::process(Scene& scene, Input& input, const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        // The pointer takes over from the keyboard: the focus hides and starts again from the
        // field, or a panel's first control.
        m_focusVisible = false;
        setFocusedObject(nullptr);
        pointerDown(scene, e.position);
        break;
      case InputEvent::Type::PointerUp: pointerUp(scene, e.position); break;
      case InputEvent::Type::PointerMove: pointerMove(e.position); break;
      case InputEvent::Type::KeyDown: press(scene, input, "key " + e.name, actionOfKey(e.name), true); break;
      case InputEvent::Type::PadDown: press(scene, input, "pad " + e.name, actionOfPad(e.name), false); break;
      case InputEvent::Type::KeyUp: release(scene, input, "key " + e.name); break;
      case InputEvent::Type::PadUp: release(scene, input, "pad " + e.name); break;
      case InputEvent::Type::FocusLost:
      case InputEvent::Type::FocusGained: break;
    }
    if (e.isPointer()) {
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
