// The lifecycle order that components see, checked with a probe component that records calls.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ComponentOf;
using engine::Engine;
using Calls = std::vector<std::string>;

class Probe : public ComponentOf<Probe> {
 public:
  Probe(Calls* log, std::string id) : m_log(log), m_id(std::move(id)) {}

 protected:
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixed"); }
  void onCollisionEnter(const engine::Collision&) override { note("collision"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* what) { m_log->push_back(m_id + ":" + what); }
  Calls* m_log;
  std::string m_id;
};

constexpr double kFrame = 1.0 / 60.0;

TEST(Lifecycle, CreatedThenStartedBeforeFirstFixedStepThenUpdate) {
  Calls log;  // outlives the engine, whose teardown still reports onDisable/onDestroy
  Engine e;
  auto& o = e.scene().create("a");
  o.addComponent<Probe>(&log, "a");
  EXPECT_EQ(log, (Calls{"a:awake", "a:enable"}));
  log.clear();
  e.frame(0.02);  // one fixed step owed
  EXPECT_EQ(log, (Calls{"a:start", "a:fixed", "a:update"}));
}

TEST(Lifecycle, ComponentsRunInCreationOrder) {
  Calls log;  // outlives the engine, whose teardown still reports onDisable/onDestroy
  Engine e;
  auto& b = e.scene().create("b");
  auto& a = e.scene().create("a");
  a.addComponent<Probe>(&log, "1");
  b.addComponent<Probe>(&log, "2");
  a.addComponent<Probe>(&log, "3");
  e.frame(kFrame);
  log.clear();
  e.frame(kFrame);  // 2/60 s: the first fixed step (0.02 s) is owed
  e.frame(kFrame);  // 3/60 s: the second (0.04 s)
  EXPECT_EQ(log, (Calls{"1:fixed", "2:fixed", "3:fixed", "1:update", "2:update", "3:update", "1:fixed",
                        "2:fixed", "3:fixed", "1:update", "2:update", "3:update"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedOnFirstActivation) {
  Calls log;  // outlives the engine, whose teardown still reports onDisable/onDestroy
  Engine e;
  auto& parent = e.scene().create("p");
  parent.setActive(false);
  auto& child = e.scene().create("c", &parent);
  child.addComponent<Probe>(&log, "c");
  e.frame(kFrame);
  EXPECT_TRUE(log.empty());
  parent.setActive(true);
  EXPECT_EQ(log, (Calls{"c:awake", "c:enable"}));
  e.frame(kFrame);
  EXPECT_EQ(log.back(), "c:update");
  log.clear();
  parent.setActive(false);
  EXPECT_EQ(log, (Calls{"c:disable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
  Calls log;  // outlives the engine, whose teardown still reports onDisable/onDestroy
  Engine e;
  auto& o = e.scene().create("o");
  auto& p = o.addComponent<Probe>(&log, "p");
  p.setEnabled(false);
  e.frame(kFrame);
  EXPECT_EQ(log, (Calls{"p:awake", "p:enable", "p:disable"}));
  log.clear();
  p.setEnabled(true);
  e.frame(kFrame);  // 2/60 s: one fixed step
  EXPECT_EQ(log, (Calls{"p:enable", "p:start", "p:fixed", "p:update"}));
}

TEST(Lifecycle, DestroyDisablesThenDestroysChildrenFirst) {
  Calls log;  // outlives the engine, whose teardown still reports onDisable/onDestroy
  Engine e;
  auto& parent = e.scene().create("p");
  parent.addComponent<Probe>(&log, "p");
  auto& child = e.scene().create("c", &parent);
  child.addComponent<Probe>(&log, "c");
  engine::Handle<engine::SceneObject> h(&child);
  log.clear();
  e.scene().destroy(parent);
  EXPECT_EQ(log, (Calls{"p:disable", "c:disable", "c:destroy", "p:destroy"}));
  EXPECT_FALSE(h);
  EXPECT_EQ(e.scene().find("p"), nullptr);
  e.frame(kFrame);  // memory released at the end of the frame
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextPhase) {
  Calls log;  // outlives the engine, whose teardown still reports onDisable/onDestroy
  Engine e;
  class Spawner : public ComponentOf<Spawner> {
   public:
    explicit Spawner(Calls* l) : m_log(l) {}
    void update() override {
      if (!m_done) {
        m_done = true;
        object().addComponent<Probe>(m_log, "new");
      }
    }
    Calls* m_log;
    bool m_done = false;
  };
  e.scene().create("s").addComponent<Spawner>(&log);
  e.frame(kFrame);
  EXPECT_EQ(log, (Calls{"new:awake", "new:enable"}));
  e.frame(kFrame);  // 2/60 s: the new probe starts in the fixed step
  EXPECT_EQ(log, (Calls{"new:awake", "new:enable", "new:start", "new:fixed", "new:update"}));
}

}  // namespace
