// The pointer relay over the play field and the delayed-call runner.
#include "engine/core/Engine.h"
#include "engine/render/UIElement.h"
#include "engine/ui/EventSystem.h"
#include "flow/IPointerEventHandler.h"
#include "flow/TimerCall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// An engine with one play field and a record of its log lines. The log sink holds this object's
// address, so a Field must stay where it was built.
struct Field {
  engine::Engine e;
  std::vector<std::string> logged;
  IPointerEventHandler* relay = nullptr;
  Field() {
    e.log().addSink([this](engine::LogLevel, std::string_view t) { logged.emplace_back(t); });
    auto& o = e.scene().create("PlayField");
    o.addComponent<engine::UIElement>();
    relay = &o.addComponent<IPointerEventHandler>();
  }
  void pointer(engine::InputEvent::Type type, engine::Vec2 p) {
    // This only queues the event; handlers see it when the next frame runs.
    e.input().queue({type, {}, p});
  }
};

TEST(PointerRelay, EachPressReachesTheSubscriberOnceWithItsData) {
  Field f;
  std::vector<engine::Vec2> presses;
  f.relay->ActionPointerDown = [&](const engine::PointerEventData& d) { presses.push_back(d.position); };
  f.pointer(engine::InputEvent::Type::PointerDown, {0.25f, 0.5f});
  f.pointer(engine::InputEvent::Type::PointerUp, {0.25f, 0.5f});
  f.e.frame(kFrame);
  f.pointer(engine::InputEvent::Type::PointerDown, {0.75f, 0.5f});
  f.e.frame(kFrame);
  // Two presses give two calls: the release in the first frame adds none, nor does the pointer
  // still being down at the end.
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_FLOAT_EQ(presses[0].x, 0.25f);
  EXPECT_FLOAT_EQ(presses[1].x, 0.75f);
}

TEST(PointerRelay, PressWithoutSubscriberIsIgnoredAndDragOnlyLogs) {
  Field f;
  f.pointer(engine::InputEvent::Type::PointerDown, {0.5f, 0.5f});
  f.e.frame(kFrame);  // no subscriber: nothing happens, nothing breaks
  int calls = 0;
  f.relay->ActionPointerDown = [&](const engine::PointerEventData&) { ++calls; };
  // The pointer is still down from the press above, so this move starts a drag. The subscriber
  // came after that press and is not called for it.
  f.pointer(engine::InputEvent::Type::PointerMove, {0.5f, 0.7f});
  f.e.frame(kFrame);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(f.logged, std::vector<std::string>{"OnBeginDrag"});
}

TEST(PointerRelay, SelectAndDeselectAreLogged) {
  Field f;
  engine::EventSystem::of(f.e).setSelected(&f.relay->object());
  engine::EventSystem::of(f.e).setSelected(nullptr);
  EXPECT_EQ(f.logged, (std::vector<std::string>{"OnSelect", "OnDeselect"}));
}

TEST(PointerRelay, ElementAboveTheFieldTakesThePress) {
  Field f;
  int calls = 0;
  f.relay->ActionPointerDown = [&](const engine::PointerEventData&) { ++calls; };
  auto& panel = f.e.scene().create("Panel");
  // The panel covers y from 0 to 0.5 and has no handler of its own, yet it stops the press at
  // 0.25; the one at 0.75 reaches the field.
  panel.addComponent<engine::UIElement>().rect = {0.0f, 0.0f, 1.0f, 0.5f};
  f.pointer(engine::InputEvent::Type::PointerDown, {0.5f, 0.25f});  // on the panel
  f.pointer(engine::InputEvent::Type::PointerUp, {0.5f, 0.25f});
  f.pointer(engine::InputEvent::Type::PointerDown, {0.5f, 0.75f});  // below it
  f.e.frame(kFrame);
  EXPECT_EQ(calls, 1);
}

TEST(TimerCallRunLater, EdgeCases) {
  int ran = 0;
  TimerCall::RunLater([&] { ++ran; }, 0.0f);  // no runner yet: nothing scheduled
  engine::Engine e;
  e.scene().create("Timer").addComponent<TimerCall>();
  TimerCall::RunLater([&] { ++ran; }, -0.5f);
  TimerCall::RunLater(nullptr, 0.5f);
  TimerCall::RunLater([&] { ++ran; }, 0.0f);
  EXPECT_EQ(ran, 0);  // never within the call itself
  e.frame(kFrame);
  // Of the four calls above only the last leaves a mark: a call without a runner, a negative wait
  // and an empty function are all dropped.
  EXPECT_EQ(ran, 1);  // the next frame's routines run it
  // Scheduled from inside a frame, a wait of 0 still waits for a later frame.
  struct Scheduler : engine::ComponentOf<Scheduler> {
    int* ran = nullptr;
    bool done = false;
    void update() override {
      // Without this flag every frame would schedule another call and the count would climb past
      // 2.
      if (!done) {
        done = true;
        // The lambda copies the counter's pointer instead of holding the component, so it does not
        // need the component to be alive when it runs.
        TimerCall::RunLater([r = ran] { ++*r; }, 0.0f);
      }
    }
  };
  e.scene().create("s").addComponent<Scheduler>().ran = &ran;
  e.frame(kFrame);
  EXPECT_EQ(ran, 1);
  e.frame(kFrame);
  EXPECT_EQ(ran, 2);
  // 120 frames are 2 s, well past the 0.5 s asked for with the empty function, so a late call
  // would show up here.
  for (int i = 0; i < 120; ++i) {
    e.frame(kFrame);
  }
  EXPECT_EQ(ran, 2);
}

TEST(TimerCallRunLater, DroppedWithItsRunner) {
  engine::Engine e;
  auto& o = e.scene().create("Timer");
  o.addComponent<TimerCall>();
  int ran = 0;
  TimerCall::RunLater([&] { ++ran; }, 0.1f);
  e.scene().destroy(o);
  // The instance is cleared as soon as the object is destroyed, before another frame runs.
  EXPECT_EQ(TimerCall::Instance(), nullptr);
  // 30 frames are 0.5 s, five times the wait, so the call would have run by now had it outlived
  // its runner.
  for (int i = 0; i < 30; ++i) {
    e.frame(kFrame);
  }
  EXPECT_EQ(ran, 0);
}

}  // namespace
