// A control's look follows the pointer and the focus: hovered under it, pressed while held on it,
// focused when navigation gives it the focus, disabled when it takes no input.
#include "engine/core/Engine.h"
#include "engine/render/UIElement.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

namespace {

using engine::InputEvent;
using VS = engine::Selectable::VisualState;

// Two controls in opposite quarters of the screen, with rects given as position and size: the
// button spans 0 to 0.5 on both axes and the toggle 0.5 to 1. A pointer at (0.2, 0.2) is therefore
// over the button alone, and one at (0.8, 0.8) over the toggle alone.
struct TwoControls {
  TwoControls() {
    engine::SceneObject& a = e.scene().create("a");
    a.addComponent<engine::UIElement>().rect = {0.0f, 0.0f, 0.5f, 0.5f};
    button = &a.addComponent<engine::Button>();
    engine::SceneObject& b = e.scene().create("b");
    b.addComponent<engine::UIElement>().rect = {0.5f, 0.5f, 0.5f, 0.5f};
    toggle = &b.addComponent<engine::Toggle>();
  }
  // Hands one event straight to the event system, without running an engine frame.
  void pointer(InputEvent::Type type, engine::Vec2 p) { engine::EventSystem::of(e).process(e.scene(), e.input(), {{type, {}, p}}); }
  // A pass with no events, for state that has to change although the pointer did not.
  void frame() { engine::EventSystem::of(e).process(e.scene(), e.input(), {}); }

  engine::Engine e;
  engine::Button* button = nullptr;
  engine::Toggle* toggle = nullptr;
};

TEST(Selectable, PointerOverAControlMakesItLookHoveredAndLeavingItUndoesIt) {
  TwoControls c;
  EXPECT_EQ(c.button->visualState(), VS::Normal);
  c.pointer(InputEvent::Type::PointerMove, {0.2f, 0.2f});
  EXPECT_EQ(c.button->visualState(), VS::Hovered);
  EXPECT_EQ(c.toggle->visualState(), VS::Normal);
  c.pointer(InputEvent::Type::PointerMove, {0.8f, 0.8f});
  EXPECT_EQ(c.button->visualState(), VS::Normal);
  EXPECT_EQ(c.toggle->visualState(), VS::Hovered);
}

TEST(Selectable, AControlLooksPressedOnlyWhileThePointerHoldsIt) {
  TwoControls c;
  c.pointer(InputEvent::Type::PointerDown, {0.2f, 0.2f});
  EXPECT_TRUE(c.button->pressed());
  EXPECT_EQ(c.button->visualState(), VS::Pressed);
  // Dragged off, it still looks held until the release.
  c.pointer(InputEvent::Type::PointerMove, {0.8f, 0.8f});
  EXPECT_TRUE(c.button->pressed());
  c.pointer(InputEvent::Type::PointerUp, {0.8f, 0.8f});
  EXPECT_FALSE(c.button->pressed());
  // The release happens over the toggle, but the press began on the button, so the toggle must not
  // take it.
  EXPECT_FALSE(c.toggle->pressed());
}

TEST(Selectable, AHiddenControlStopsLookingHoveredWithoutAPointerMove) {
  TwoControls c;
  c.pointer(InputEvent::Type::PointerMove, {0.2f, 0.2f});
  c.button->object().setActive(false);
  // Hover has to be worked out again even without events, or the hidden button would keep it.
  c.frame();
  EXPECT_FALSE(c.button->hovered());
}

TEST(Selectable, FocusShowsUnlessPressedAndDisabledOutweighsEverything) {
  TwoControls c;
  c.toggle->setFocused(true);
  EXPECT_TRUE(c.toggle->focused());
  EXPECT_EQ(c.toggle->visualState(), VS::Focused);
  c.pointer(InputEvent::Type::PointerDown, {0.8f, 0.8f});
  EXPECT_EQ(c.toggle->visualState(), VS::Pressed);
  // The toggle is still focused and held here, and no pass runs before the next check, so
  // visualState() has to heed the flag as soon as it is read.
  c.toggle->interactable = false;
  EXPECT_EQ(c.toggle->visualState(), VS::Disabled);
}

}  // namespace
