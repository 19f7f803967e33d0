// Which interface element a point lands on: the topmost under it, the one drawn last (depth
// first, a child over its parent, a later sibling over an earlier one), whatever order the
// elements were made in.
#include "engine/core/Engine.h"
#include "engine/render/UIElement.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;
using engine::UIElement;

struct Stack {
  Stack() {
    engine::Scene& s = e.scene();
    // Made in an order unlike the drawing order: the popup first, then the panel it sits over.
    popup = &element(s.create("Popup"), {0.25f, 0.25f, 0.5f, 0.5f});
    panel = &element(s.create("Panel"), {0.0f, 0.0f, 1.0f, 1.0f});
    button = &element(s.create("Button", panel), {0.0f, 0.0f, 0.5f, 0.5f});
    popup->setSiblingIndex(s.rootCount() - 1);  // drawn after the panel: on top
  }
  static SceneObject& element(SceneObject& o, engine::Rect r) {
    o.addComponent<UIElement>().rect = r;
    return o;
  }
  SceneObject* hit(engine::Vec2 p) { return engine::EventSystem::of(e).hit(e.scene(), p); }

  engine::Engine e;
  SceneObject* popup = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* button = nullptr;
};

TEST(EventSystemHit, TheTopmostElementUnderThePointIsTheOneDrawnLast) {
  Stack s;
  EXPECT_EQ(s.hit({0.1f, 0.1f}), s.button) << "a child over its parent";
  EXPECT_EQ(s.hit({0.4f, 0.4f}), s.popup) << "a later root over an earlier one and its children";
  EXPECT_EQ(s.hit({0.9f, 0.9f}), s.panel);
  s.popup->setSiblingIndex(0);  // now drawn first, under the panel
  EXPECT_EQ(s.hit({0.4f, 0.4f}), s.button);
}

TEST(EventSystemHit, HiddenElementsAndThoseThatTakeNoPointerAreLookedThrough) {
  Stack s;
  s.popup->setActive(false);
  EXPECT_EQ(s.hit({0.4f, 0.4f}), s.button);
  s.button->getComponent<UIElement>()->raycastTarget = false;
  EXPECT_EQ(s.hit({0.4f, 0.4f}), s.panel);
  s.panel->setActive(false);  // its child goes with it
  s.button->getComponent<UIElement>()->raycastTarget = true;
  EXPECT_EQ(s.hit({0.1f, 0.1f}), nullptr);
  s.popup->setActive(true);
  s.popup->getComponent<UIElement>()->fullWindow = true;
  EXPECT_EQ(s.hit({0.95f, 0.05f}), s.popup) << "a full-window element covers every point";
}

}  // namespace
