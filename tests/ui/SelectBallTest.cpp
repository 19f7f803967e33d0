// The ball-selection screen on the scene the game runs with: unlocking every six levels, the
// lock overlays, and choosing, showing and keeping a ball.
#include "app/StateSnapshot.h"
#include "ball/PlayerController.h"
#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/render/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/render/UIElement.h"
#include "engine/ui/EventSystem.h"
#include "scene/SceneAuthor.h"
#include "state/GlobalDataCenter.h"
#include "support/TempDir.h"
#include "ui/UIController.h"
#include "ui/UISelectBallView.h"
#include "ui/UIStartMenuView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// A running scene, optionally on a data dir so that choices outlive it.
struct Game {
  explicit Game(const std::filesystem::path& dataDir = {}) : e(config(dataDir)) {
    e.trace().setSink([this](std::string_view ev, const engine::Json& fields) {
      if (ev == "screen" && fields["name"] == "SelectBall") {
        screenLines.push_back(fields["visible"].get<bool>());
      }
    });
    refs = SceneAuthor::build(e);
    view = refs.ui->MUISelectView;
    // The hub shows the start menu in the first frame; the menu wires its buttons in the second.
    e.frame(kFrame);
    e.frame(kFrame);
  }
  static engine::EngineConfig config(const std::filesystem::path& dataDir) {
    engine::EngineConfig c;
    c.dataDir = dataDir;
    return c;
  }
  /// Opens the screen from the start menu and lets its first frame run.
  void open() {
    ASSERT_TRUE(engine::EventSystem::of(e).click(*refs.ui->MMainMenuView->object().find("SelectViewBtn")));
    e.frame(kFrame);
  }
  engine::SceneObject& entry(int i) { return *view->object().find("Core/Balls/ball" + std::to_string(i)); }
  engine::Toggle& toggle(int i) { return *entry(i).getComponent<engine::Toggle>(); }
  std::vector<int> uncovered() const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < view->openObj.size(); ++i) {
      if (!view->openObj[i]->activeSelf()) {
        ids.push_back(static_cast<int>(i));
      }
    }
    return ids;
  }
  /// The skins shown on the player ball.
  std::vector<int> shownSkins() const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < refs.body->Balls.size(); ++i) {
      if (refs.body->Balls[i]->activeSelf()) {
        ids.push_back(static_cast<int>(i));
      }
    }
    return ids;
  }

  engine::Engine e;
  SceneRefs refs;
  UISelectBallView* view = nullptr;
  std::vector<bool> screenLines;
};

TEST(SelectBall, BallsUnlockEverySixLevels) {
  Game g;
  struct Case {
    int level;
    int available;
  };
  // Levels only rise, so the cases run in order on one screen.
  for (const Case c : {Case{1, 1}, Case{5, 1}, Case{6, 2}, Case{11, 2}, Case{12, 3}, Case{60, 11}, Case{65, 11},
                       Case{66, 12}, Case{200, 12}}) {
    GlobalDataCenter::Instance().setLevel(c.level);
    g.view->RefreshOpenLevel();
    std::vector<int> expected;
    for (int i = 0; i < c.available; ++i) {
      expected.push_back(i);
    }
    EXPECT_EQ(g.uncovered(), expected) << "level " << c.level;
  }
}

TEST(SelectBall, AnUncoveredBallIsNeverCoveredAgain) {
  Game g;
  GlobalDataCenter::Instance().setLevel(13);
  g.view->RefreshOpenLevel();
  GlobalDataCenter::Instance().setLevel(1);
  g.view->RefreshOpenLevel();
  EXPECT_EQ(g.uncovered(), (std::vector<int>{0, 1, 2}));
}

TEST(SelectBall, MovingOnToLevelSixUncoversTheSecondBallDuringTheBuild) {
  Game g;
  GlobalDataCenter::Instance().setLevel(5);
  EXPECT_EQ(g.uncovered(), std::vector<int>{0});
  g.refs.ui->onClickNext();
  EXPECT_EQ(GlobalDataCenter::Instance().level(), 6);
  EXPECT_EQ(g.uncovered(), (std::vector<int>{0, 1}));
}

TEST(SelectBall, OverlaysNameTheLevelEachBallNeeds) {
  Game g;
  g.open();
  auto label = [&](int i) { return g.view->openObj[static_cast<std::size_t>(i)]->getComponentInChildren<engine::Text>(true)->text; };
  EXPECT_EQ(label(3), "LEVEL\n18");
  EXPECT_EQ(label(11), "LEVEL\n66");
  EXPECT_EQ(label(0), "LEVEL\n0");
}

TEST(SelectBall, ChoosingABallShowsItAtOnceAndStoresIt) {
  Game g;
  GlobalDataCenter::Instance().setLevel(12);
  g.refs.ui->onClickRestart();
  g.open();
  EXPECT_TRUE(g.toggle(0).isOn());
  ASSERT_TRUE(engine::EventSystem::of(g.e).click(g.entry(2)));
  EXPECT_EQ(g.shownSkins(), std::vector<int>{2});
  EXPECT_EQ(g.refs.body->SelectedBall(), 2);
  EXPECT_EQ(GlobalDataCenter::Instance().GetParamInt("SelectBall", 0), 2);
  EXPECT_FALSE(g.toggle(0).isOn());
  EXPECT_TRUE(g.toggle(2).isOn());
  // A second press on the chosen ball keeps it chosen.
  ASSERT_TRUE(engine::EventSystem::of(g.e).click(g.entry(2)));
  EXPECT_TRUE(g.toggle(2).isOn());
  EXPECT_EQ(g.shownSkins(), std::vector<int>{2});
}

TEST(SelectBall, TheChosenBallOutlivesARestartOfTheGame) {
  testing_support::TempDir dir;
  {
    Game g(dir.path());
    GlobalDataCenter::Instance().setLevel(12);
    g.refs.ui->onClickRestart();
    g.open();
    ASSERT_TRUE(engine::EventSystem::of(g.e).click(g.entry(2)));
  }
  Game again(dir.path());
  EXPECT_EQ(again.shownSkins(), std::vector<int>{2});
  again.open();
  EXPECT_TRUE(again.toggle(2).isOn());  // the entry that is on at first is the worn ball
  EXPECT_FALSE(again.toggle(0).isOn());
}

TEST(SelectBall, APressOnALockedBallReachesTheLockNotTheBall) {
  Game g;
  g.open();
  const engine::Rect r = g.entry(4).getComponent<engine::UIElement>()->rect;
  const engine::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  g.e.input().queue({engine::InputEvent::Type::PointerDown, {}, centre});
  g.e.frame(kFrame);
  g.e.input().queue({engine::InputEvent::Type::PointerUp, {}, centre});
  g.e.frame(kFrame);
  EXPECT_FALSE(g.toggle(4).isOn());
  EXPECT_EQ(g.shownSkins(), std::vector<int>{0});
  // The same press on an available ball chooses it.
  const engine::Rect r0 = g.entry(0).getComponent<engine::UIElement>()->rect;
  EXPECT_EQ(engine::EventSystem::of(g.e).hit(g.e.scene(), {r0.x + r0.w * 0.5f, r0.y + r0.h * 0.5f}), &g.entry(0));
}

TEST(SelectBall, OpeningAnOpenScreenDoesNothingAndCloseHidesIt) {
  Game g;
  g.open();
  EXPECT_TRUE(g.view->IsVisible());
  g.refs.ui->ShowSelectView();
  EXPECT_EQ(g.screenLines, std::vector<bool>{true});
  ASSERT_TRUE(engine::EventSystem::of(g.e).click(g.view->Close->object()));
  EXPECT_FALSE(g.view->IsVisible());
  EXPECT_EQ(g.screenLines, (std::vector<bool>{true, false}));
  EXPECT_FALSE(app::StateSnapshot::screens(*g.refs.ui)["SelectBall"].get<bool>());
}

}  // namespace
