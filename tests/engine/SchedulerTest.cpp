// Delayed calls by name and delayed routines.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

using engine::ComponentOf;
using engine::Engine;
using engine::Routine;

constexpr double kFrame = 1.0 / 60.0;

class Caller : public ComponentOf<Caller> {
 public:
  int calls = 0;
  void Ping() { ++calls; }
};

// Rounds to the nearest whole number of frames, so a quotient just under a whole number does not
// lose one: 0.45 s gives 27 frames and 0.1 s gives 6.
void runFor(Engine& e, double seconds) {
  const auto frames = static_cast<int>(seconds / kFrame + 0.5);
  for (int i = 0; i < frames; ++i) {
    e.frame(kFrame);
  }
}

TEST(Invoke, CallsByNameAfterTheDelayAndRepeatsUntilCancelled) {
  Engine e;
  auto& c = e.scene().create("c").addComponent<Caller>();
  // The string is the key for isInvoking and cancelInvoke; the member pointer is what gets called.
  c.invoke("Ping", 0.5f, &Caller::Ping);
  EXPECT_TRUE(c.isInvoking("Ping"));
  // Stops at frame 27, three short of the 30 that make 0.5 s; the next 6 frames carry it past that
  // point.
  runFor(e, 0.45);
  EXPECT_EQ(c.calls, 0);
  runFor(e, 0.1);
  EXPECT_EQ(c.calls, 1);
  EXPECT_FALSE(c.isInvoking("Ping"));

  c.invokeRepeating("Ping", 0.0f, 0.25f, &Caller::Ping);
  runFor(e, 1.0);  // at +0, +0.25, +0.5, +0.75 and +1.0 s
  EXPECT_EQ(c.calls, 1 + 5);
  c.cancelInvoke("Ping");
  runFor(e, 1.0);
  EXPECT_EQ(c.calls, 6);
}

// Counts into an int owned by the test, so the result outlives the component. The int has to
// outlive every call in turn.
class Reporter : public ComponentOf<Reporter> {
 public:
  explicit Reporter(int* sink) : m_sink(sink) {}
  void Report() { ++*m_sink; }

 private:
  int* m_sink;
};

TEST(Invoke, DroppedWhenTheComponentIsDestroyed) {
  Engine e;
  int reports = 0;
  auto& kept = e.scene().create("kept").addComponent<Reporter>(&reports);
  auto& o = e.scene().create("gone");
  o.addComponent<Reporter>(&reports).invoke("Report", 0.1f, &Reporter::Report);
  // The same name and delay on a component that stays alive shows that dropping one component's
  // call leaves the other's alone.
  kept.invoke("Report", 0.1f, &Reporter::Report);
  e.scene().destroy(o);
  runFor(e, 0.5);
  EXPECT_EQ(reports, 1);  // only the live component's call ran
}

TEST(Routine, WaitsInRealTimeWhileGameTimeIsPaused) {
  Engine e;
  auto& c = e.scene().create("c").addComponent<Caller>();
  // Stops game time while frames still advance real time, so only a real-time wait can end.
  e.time().setTimeScale(0.0f);
  bool ran = false;
  c.startRoutine(Routine().waitRealtime(0.5).then([&] { ran = true; }));
  runFor(e, 0.45);
  EXPECT_FALSE(ran);
  runFor(e, 0.1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(e.time().time(), 0.0f);
}

TEST(Routine, DroppedWhenItsRunnerIsDeactivatedOrDestroyed) {
  Engine e;
  auto& a = e.scene().create("a");
  auto& b = e.scene().create("b");
  int ran = 0;
  a.addComponent<Caller>().startRoutine(Routine().waitRealtime(0.1).then([&] { ++ran; }));
  b.addComponent<Caller>().startRoutine(Routine().waitRealtime(0.1).then([&] { ++ran; }));
  a.setActive(false);
  e.scene().destroy(b);
  runFor(e, 0.5);
  a.setActive(true);  // reactivation does not bring a dropped routine back
  runFor(e, 0.5);
  EXPECT_EQ(ran, 0);
  // No routine is left pending, so both were removed and not merely held back.
  EXPECT_EQ(e.scheduler().pendingRoutines(), 0u);
}

// The slow routine is started first, so the order follows the end of each wait and not the start.
// The two waits of 0.1 s end together and run in the order they were started.
TEST(Routine, CallsRunInTheOrderTheirWaitsEnd) {
  Engine e;
  auto& c = e.scene().create("c").addComponent<Caller>();
  std::string order;
  c.startRoutine(Routine().waitRealtime(0.3).then([&] { order += "slow "; }));
  c.startRoutine(Routine().waitRealtime(0.1).then([&] { order += "fast "; }));
  c.startRoutine(Routine().waitRealtime(0.1).then([&] { order += "fast2 "; }));
  runFor(e, 0.5);
  EXPECT_EQ(order, "fast fast2 slow ");
}

TEST(Routine, NotStartedOnAnInactiveObject) {
  Engine e;
  auto& o = e.scene().create("o");
  auto& c = o.addComponent<Caller>();
  o.setActive(false);
  // An id of 0 means that nothing was started. The routine has no wait, so only the inactive
  // object stands in its way.
  EXPECT_EQ(c.startRoutine(Routine().then([] {})), 0u);
}

}  // namespace
