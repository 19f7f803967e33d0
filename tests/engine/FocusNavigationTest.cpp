// The keyboard and gamepad focus: which controls are stops, how arrows move between them, the one
// touch on the play field, and cancels that close what is on top.
#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/UIElement.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelTrigger.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

namespace {

using engine::InputEvent;
using engine::Rect;
using engine::SceneObject;

constexpr double kFrame = 1.0 / 60.0;

/// A play field under a menu of three buttons in a row and one below, and a dialog (hidden) on a
/// full-screen panel with two buttons.
struct Screen {
  engine::Engine e;
  SceneObject* field = nullptr;
  SceneObject* left = nullptr;
  SceneObject* middle = nullptr;
  SceneObject* right = nullptr;
  SceneObject* below = nullptr;
  SceneObject* dialog = nullptr;
  SceneObject* ok = nullptr;
  SceneObject* cancel = nullptr;
  int fieldPresses = 0;
  std::vector<std::string> clicks;
  int dialogCloses = 0;

  Screen() {
    engine::Scene& s = e.scene();
    SceneObject& canvas = s.create("Canvas");
    field = &s.create("PlayField", &canvas);
    field->addComponent<engine::UIElement>();
    field->addComponent<engine::EventTrigger>().addPointerDown([this](const engine::PointerEventData&) { ++fieldPresses; });
    SceneObject& menu = s.create("Menu", &canvas);
    left = &button(menu, "left", {0.05f, 0.85f, 0.25f, 0.06f});
    middle = &button(menu, "middle", {0.375f, 0.85f, 0.25f, 0.06f});
    right = &button(menu, "right", {0.7f, 0.85f, 0.25f, 0.06f});
    below = &button(menu, "below", {0.375f, 0.93f, 0.25f, 0.05f});
    dialog = &s.create("Dialog", &canvas);
    dialog->addComponent<engine::UIElement>();  // full screen: covers the field and the menu
    dialog->addComponent<engine::Image>();
    dialog->addComponent<engine::CancelTrigger>().onCancelled = [this] {
      ++dialogCloses;
      dialog->setActive(false);
      return true;
    };
    ok = &button(*dialog, "ok", {0.2f, 0.5f, 0.25f, 0.06f});
    cancel = &button(*dialog, "cancel", {0.55f, 0.5f, 0.25f, 0.06f});
    dialog->setActive(false);
    e.frame(kFrame);
  }
  SceneObject& button(SceneObject& parent, const char* name, Rect r) {
    SceneObject& o = e.scene().create(name, &parent);
    o.addComponent<engine::UIElement>().rect = r;
    o.addComponent<engine::Button>().addListener([this, name] { clicks.emplace_back(name); });
    return o;
  }
  void key(const char* name, bool down = true) {
    e.input().queue({down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, name, {}});
    e.frame(kFrame);
  }
  void tapKey(const char* name) {
    key(name);
    key(name, false);
  }
  void pad(const char* name, bool down = true) {
    e.input().queue({down ? InputEvent::Type::PadDown : InputEvent::Type::PadUp, name, {}});
    e.frame(kFrame);
  }
  SceneObject* focused() { return engine::EventSystem::of(e).focused(); }
};

TEST(Focus, StopsAreTheShownControlsNotUnderAPanelInReadingOrder) {
  Screen s;
  EXPECT_EQ(engine::EventSystem::of(s.e).focusStops(s.e.scene()), (std::vector<SceneObject*>{s.left, s.middle, s.right, s.below}));
  EXPECT_TRUE(engine::EventSystem::of(s.e).fieldReachable(s.e.scene()));
  s.middle->getComponent<engine::Button>()->interactable = false;
  s.below->setActive(false);
  EXPECT_EQ(engine::EventSystem::of(s.e).focusStops(s.e.scene()), (std::vector<SceneObject*>{s.left, s.right}));
  s.dialog->setActive(true);
  EXPECT_EQ(engine::EventSystem::of(s.e).focusStops(s.e.scene()), (std::vector<SceneObject*>{s.ok, s.cancel}));
  EXPECT_FALSE(engine::EventSystem::of(s.e).fieldReachable(s.e.scene()));
}

TEST(Focus, ArrowsMoveToTheNearestStopThatWayAndBackToThePlayField) {
  Screen s;
  EXPECT_EQ(s.focused(), nullptr);  // on the play field, and hidden
  EXPECT_FALSE(engine::EventSystem::of(s.e).focusVisible());
  s.tapKey("down");  // from the touch point down to the row
  EXPECT_EQ(s.focused(), s.middle);
  EXPECT_TRUE(engine::EventSystem::of(s.e).focusVisible());
  EXPECT_TRUE(s.middle->getComponent<engine::Button>()->focused());
  s.tapKey("right");
  EXPECT_EQ(s.focused(), s.right);
  EXPECT_FALSE(s.middle->getComponent<engine::Button>()->focused());
  s.tapKey("right");  // nothing further right: it stays
  EXPECT_EQ(s.focused(), s.right);
  s.pad("dpdown");
  s.pad("dpdown", false);
  EXPECT_EQ(s.focused(), s.below);
  s.tapKey("up");
  EXPECT_EQ(s.focused(), s.middle);
  s.tapKey("up");  // above the row lies the play field
  EXPECT_EQ(s.focused(), nullptr);
  s.tapKey("tab");
  EXPECT_EQ(s.focused(), s.left);
}

TEST(Focus, TheRingShowsOnlyAfterKeysAndAPointerPressHidesIt) {
  Screen s;
  s.tapKey("down");
  SceneObject* ring = s.middle->find(engine::EventSystem::kFocusRingName);
  ASSERT_NE(ring, nullptr);
  EXPECT_FALSE(ring->getComponent<engine::UIElement>() != nullptr && ring->getComponent<engine::UIElement>()->raycastTarget);
  s.e.input().queue({InputEvent::Type::PointerDown, {}, {0.5f, 0.3f}});
  s.e.input().queue({InputEvent::Type::PointerUp, {}, {0.5f, 0.3f}});
  s.e.frame(kFrame);
  s.e.frame(kFrame);
  EXPECT_FALSE(engine::EventSystem::of(s.e).focusVisible());
  EXPECT_EQ(s.middle->find(engine::EventSystem::kFocusRingName), nullptr);
  EXPECT_FALSE(s.middle->getComponent<engine::Button>()->focused());
}

TEST(Focus, OneTouchKeysPressThePlayFieldAndActivateAFocusedControl) {
  Screen s;
  for (const char* k : {"space", "return", "keypad enter"}) {
    s.key(k);
    EXPECT_TRUE(s.e.input().pointerHeld()) << k;
    s.key(k, false);
    EXPECT_TRUE(s.e.input().pointerReleasedThisFrame()) << k;
  }
  s.pad("a");
  s.pad("a", false);
  EXPECT_EQ(s.fieldPresses, 4);
  EXPECT_TRUE(s.clicks.empty());
  // A second key while one holds the touch does not press again, and only the first lets go.
  s.key("space");
  s.key("return");
  s.key("return", false);
  EXPECT_TRUE(s.e.input().pointerHeld());
  s.key("space", false);
  EXPECT_FALSE(s.e.input().pointerHeld());
  EXPECT_EQ(s.fieldPresses, 5);

  s.tapKey("down");
  s.tapKey("return");
  s.pad("a");
  s.pad("a", false);
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"middle", "middle"}));
  EXPECT_EQ(s.fieldPresses, 5);
}

TEST(Focus, APanelTakesTheFocusAndItsCancelClosesIt) {
  Screen s;
  // With nothing pressed yet, the first key finds the panel's first control and activates it,
  // never the covered field.
  s.dialog->setActive(true);
  s.e.frame(kFrame);
  s.tapKey("space");
  EXPECT_EQ(s.clicks, std::vector<std::string>{"ok"});
  EXPECT_EQ(s.fieldPresses, 0);
  // While the keyboard is in use, a panel that opens takes the focus (and shows it) at once.
  s.dialog->setActive(false);
  s.tapKey("down");
  ASSERT_EQ(s.focused(), s.middle);
  s.dialog->setActive(true);
  s.e.frame(kFrame);
  EXPECT_EQ(s.focused(), s.ok);
  EXPECT_TRUE(s.ok->getComponent<engine::Button>()->focused());
  s.pad("b");
  EXPECT_EQ(s.dialogCloses, 1);
  EXPECT_FALSE(s.dialog->activeSelf());
  EXPECT_FALSE(engine::EventSystem::of(s.e).quitRequested());
  s.e.frame(kFrame);
  EXPECT_NE(s.focused(), s.ok);  // the focus left the closed panel
}

TEST(Focus, EscapeThatNothingTakesOnThePlayFieldAsksToQuit) {
  Screen s;
  s.pad("b");  // a gamepad's B never quits
  EXPECT_FALSE(engine::EventSystem::of(s.e).quitRequested());
  s.key("escape");
  EXPECT_TRUE(engine::EventSystem::of(s.e).quitRequested());
}

// -- Pause on the loss of focus.

struct Clock : engine::ComponentOf<Clock> {
  int updates = 0;
  int fixed = 0;
  void update() override { ++updates; }
  void fixedUpdate() override { ++fixed; }
};

TEST(Pause, FocusLossReleasesWhatIsHeldAndStopsEverythingUntilItComesBack) {
  Screen s;
  auto& clock = s.e.scene().create("Clock").addComponent<Clock>();
  s.key("space");
  ASSERT_TRUE(s.e.input().pointerHeld());
  s.e.input().queue({InputEvent::Type::FocusLost, {}, {}});
  s.e.input().queue({InputEvent::Type::KeyDown, "return", {}});  // after the loss: never heard
  s.e.frame(kFrame);
  EXPECT_TRUE(s.e.input().pointerReleasedThisFrame());  // the held touch let go in that frame
  EXPECT_FALSE(s.e.input().getKey("space"));
  EXPECT_FALSE(s.e.input().getKey("return"));
  ASSERT_TRUE(s.e.paused());

  const double time = s.e.time().timeAsDouble();
  const std::uint64_t frames = s.e.time().frameCount();
  const int updates = clock.updates;
  const int fixed = clock.fixed;
  int posted = 0;
  s.e.post([&] { ++posted; });
  for (int i = 0; i < 120; ++i) {
    s.e.input().queue({InputEvent::Type::KeyDown, "space", {}});
    s.e.frame(kFrame);
  }
  EXPECT_DOUBLE_EQ(s.e.time().timeAsDouble(), time);
  EXPECT_EQ(s.e.time().frameCount(), frames);
  EXPECT_EQ(clock.updates, updates);
  EXPECT_EQ(clock.fixed, fixed);
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(s.fieldPresses, 1);

  s.e.input().queue({InputEvent::Type::FocusGained, {}, {}});
  s.e.frame(kFrame);
  EXPECT_FALSE(s.e.paused());
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(clock.updates, updates + 1);
  EXPECT_NEAR(s.e.time().timeAsDouble(), time + kFrame, 1e-9);
}

}  // namespace
