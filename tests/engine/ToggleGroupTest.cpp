// Switches in a group: one on at a time, the chosen one stays on, and a graphic that follows.
#include "engine/core/Engine.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scene with three grouped switches, of which number 0 starts on, and one loose switch under the
// same parent. The listeners hold this object's address, so it must not be copied or moved.
struct Switches {
  explicit Switches(bool allowSwitchOff) {
    engine::SceneObject& root = e.scene().create("Group");
    group = &root.addComponent<engine::ToggleGroup>();
    group->allowSwitchOff = allowSwitchOff;
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject& o = e.scene().create("t" + std::to_string(i), &root);
      engine::Toggle& t = o.addComponent<engine::Toggle>();
      t.group = group;
      t.graphic = &e.scene().create("Check", &o);
      // The index is captured by value because the loop variable is gone when a listener runs;
      // switch 2 going on is recorded as "2+".
      t.addListener([this, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
      toggles.push_back(&t);
    }
    // A switch below the group's object that belongs to no group is left alone.
    loose = &e.scene().create("loose", &root).addComponent<engine::Toggle>();
    loose->setIsOn(true, false);
    // The false keeps the listeners quiet, so each test starts with switch 0 on and an empty
    // record.
    toggles[0]->setIsOn(true, false);
  }
  std::vector<bool> states() const {
    std::vector<bool> on;
    for (const engine::Toggle* t : toggles) {
      on.push_back(t->isOn());
    }
    return on;
  }
  std::vector<bool> graphics() const {
    std::vector<bool> shown;
    for (const engine::Toggle* t : toggles) {
      shown.push_back(t->graphic->activeSelf());
    }
    return shown;
  }

  engine::Engine e;
  engine::ToggleGroup* group = nullptr;
  std::vector<engine::Toggle*> toggles;
  engine::Toggle* loose = nullptr;
  std::vector<std::string> heard;
};

TEST(ToggleGroup, SwitchingOneOnSwitchesTheOthersOffAndTheyHearOfIt) {
  Switches s(false);
  EXPECT_EQ(s.graphics(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(s.toggles[2]->click());
  EXPECT_EQ(s.states(), (std::vector<bool>{false, false, true}));
  // The order matters: the switch that loses its place reports before the clicked one does.
  EXPECT_EQ(s.heard, (std::vector<std::string>{"0-", "2+"}));
  EXPECT_EQ(s.graphics(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(s.group->activeToggle(), s.toggles[2]);
  // Membership comes from the switch's group field, not from its parent, so this one stays on.
  EXPECT_TRUE(s.loose->isOn());
}

TEST(ToggleGroup, AClickOnTheChosenSwitchKeepsItOnUnlessTheGroupAllowsNone) {
  Switches strict(false);
  // The click counts as taken although the state stays the same, and no listener hears of it.
  EXPECT_TRUE(strict.toggles[0]->click());
  EXPECT_EQ(strict.states(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(strict.heard.empty());

  Switches relaxed(true);
  EXPECT_TRUE(relaxed.toggles[0]->click());
  EXPECT_EQ(relaxed.states(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(relaxed.group->activeToggle(), nullptr);
  EXPECT_EQ(relaxed.graphics(), (std::vector<bool>{false, false, false}));
}

TEST(ToggleGroup, AHiddenSwitchTakesNoClick) {
  Switches s(false);
  s.toggles[1]->object().setActive(false);
  // Unlike a click on the chosen switch, this one is refused outright, so switch 0 is not turned
  // off either.
  EXPECT_FALSE(s.toggles[1]->click());
  EXPECT_EQ(s.states(), (std::vector<bool>{true, false, false}));
}

}  // namespace
