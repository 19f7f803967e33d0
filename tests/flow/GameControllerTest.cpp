// The game flow controller's rules, with small doubles for the subsystems it drives.
#include "ball/FireBallProc.h"
#include "ball/PlayerController.h"
#include "ball/PlayerMover.h"
#include "engine/core/Engine.h"
#include "engine/render/UIElement.h"
#include "flow/GameController.h"
#include "flow/IPointerEventHandler.h"
#include "level/EnemyModleController.h"
#include "level/EnemySkinController.h"
#include "level/LevelController.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIController.h"
#include "ui/UISettingView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <algorithm>
#include <vector>

namespace {

using engine::ComponentOf;

class FakeMover : public ComponentOf<FakeMover, PlayerMover> {
 public:
  std::vector<bool> presses;
  int inits = 0;
  std::vector<engine::Vec3> initsAt;
  void PresseMove(bool move) override { presses.push_back(move); }
  void Init() override { ++inits; }
  void Init(const engine::Vec3& pos) override { initsAt.push_back(pos); }
};

class FakeBody : public ComponentOf<FakeBody, PlayerController> {};

/// Lights fire mode once it has counted `lightAt` smashes (never when negative).
class FakeFire : public ComponentOf<FakeFire, FireBallProc> {
 public:
  int lightAt = -1;
  int kills = 0;
  int resets = 0;
  bool IsFire() const override { return lightAt >= 0 && kills >= lightAt; }
  void onKillBrick() override { ++kills; }
  void Reset() override {
    ++resets;
    kills = 0;
  }
};

class FakeLevel : public ComponentOf<FakeLevel, LevelController> {
 public:
  int figures = 10;
  int builds = 0;
  engine::Vec3 top{0.0f, -3.0f, -1.5f};
  int Build(int, const EnemySkinColor&, engine::SceneObject*) override {
    ++builds;
    return figures;
  }
  engine::Vec3 TopFigurePos() const override { return top; }
};

class FakeUi : public ComponentOf<FakeUi, UIController> {
 public:
  struct GameOver {
    bool canContinue;
    int scores;
  };
  std::vector<GameOver> gameOvers;
  int wins = 0;
  int menuHides = 0;
  void ShowGameOver(bool canContinue, int scores) override { gameOvers.push_back({canContinue, scores}); }
  void ShowWin(int) override { ++wins; }
  void ShowMainMenu(bool show) override { menuHides += show ? 0 : 1; }
};

class FakeHud : public ComponentOf<FakeHud, UISettingView> {
 public:
  float progress = -1.0f;
  int scores = -1;
  void UpdateUI(float p, int s) override {
    progress = p;
    scores = s;
  }
};

class GameFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalDataCenter& data = GlobalDataCenter::Instance();
    data.setLevel(1);
    data.setScores(0);
    data.setMuteVibro(true);
    auto& s = e.scene();
    auto& ballObj = s.create("Ball");
    ballObj.setLocalPosition({0.0f, 0.5f, 0.0f});
    mover = &ballObj.addComponent<FakeMover>();
    body = &ballObj.addComponent<FakeBody>();
    auto& levelObj = s.create("Level");
    level = &levelObj.addComponent<FakeLevel>();
    levelObj.addComponent<EnemyModleController>();
    levelObj.addComponent<EnemySkinController>();
    auto& uiObj = s.create("UI");
    hud = &uiObj.addComponent<FakeHud>();
    ui = &uiObj.addComponent<FakeUi>();
    ui->MUiSettingView = hud;
    camera = &s.create("CameraRig");
    auto& field = s.create("PlayField");
    field.addComponent<engine::UIElement>();
    relay = &field.addComponent<IPointerEventHandler>();
    auto& gameObj = s.create("Game");
    gameObj.setActive(false);
    fire = &gameObj.addComponent<FakeFire>();
    game = &gameObj.addComponent<GameController>();
    game->m_ui = ui;
    game->m_camera = camera;
    game->MPlayerMover = mover;
    game->MLevelController = level;
    game->ponterEventHandler = relay;
    gameObj.setActive(true);
    e.frame(kFrame);  // start-up: Restart
  }

  void smash(int n) {
    for (int i = 0; i < n; ++i) {
      game->onBrickCrash();
    }
  }
  int scores() const { return GlobalDataCenter::Instance().scores(); }
  /// The ball died: the crash, then the beat until the game-over screen opens.
  void crash() {
    game->onCrash();
    for (int i = 0; i < static_cast<int>(GameController::kDeathBeat / static_cast<float>(kFrame)) + 2; ++i) {
      e.frame(kFrame);
    }
  }

  static constexpr double kFrame = 1.0 / 60.0;
  engine::Engine e;
  FakeMover* mover = nullptr;
  FakeBody* body = nullptr;
  FakeLevel* level = nullptr;
  FakeUi* ui = nullptr;
  FakeHud* hud = nullptr;
  FakeFire* fire = nullptr;
  engine::SceneObject* camera = nullptr;
  IPointerEventHandler* relay = nullptr;
  GameController* game = nullptr;
};

TEST_F(GameFlow, StartUpBuildsTheStoredLevelAndSubscribesToThePlayField) {
  EXPECT_EQ(GameController::Instance(), game);
  EXPECT_EQ(level->builds, 1);
  EXPECT_EQ(game->LevelEnemyCount, 10);
  EXPECT_EQ(mover->inits, 1);
  EXPECT_EQ(e.time().targetFrameRate(), 60);
  ASSERT_TRUE(static_cast<bool>(relay->ActionPointerDown));
  relay->onPointerDown(engine::PointerEventData{});
  EXPECT_EQ(mover->presses, std::vector<bool>{true});
  EXPECT_TRUE(game->IsBattle);
  EXPECT_EQ(game->BannerBattleCount, 1);
}

TEST_F(GameFlow, ContinueIsOfferedOnlyAboveATwentiethOfTheFiguresTimesTwo) {
  struct Case {
    int smashed;
    bool offered;
  };
  for (const Case c : {Case{2, false}, Case{3, true}}) {
    game->Restart();
    smash(c.smashed);
    crash();
    ASSERT_FALSE(ui->gameOvers.empty());
    EXPECT_EQ(ui->gameOvers.back().canContinue, c.offered) << c.smashed << " of 10 smashed";
  }
}

// The broken ball is seen for a moment on its own; the crash's own work is done at once.
TEST_F(GameFlow, GameOverScreenOpensAfterTheDeathBeat) {
  smash(4);
  game->onCrash();
  EXPECT_TRUE(ui->gameOvers.empty());
  EXPECT_EQ(scores(), 0);  // merged into the best and cleared at the crash
  EXPECT_EQ(fire->resets, 1);
  for (int i = 0; i < 27; ++i) {  // 0.45 s
    e.frame(kFrame);
  }
  EXPECT_TRUE(ui->gameOvers.empty());
  for (int i = 0; i < 4; ++i) {
    e.frame(kFrame);
  }
  ASSERT_EQ(ui->gameOvers.size(), 1u);
  EXPECT_EQ(ui->gameOvers[0].scores, 4);
  EXPECT_TRUE(ui->gameOvers[0].canContinue);
  // A restart (or a continue) during the beat opens no screen over the new attempt.
  game->onCrash();
  game->Restart();
  for (int i = 0; i < 60; ++i) {
    e.frame(kFrame);
  }
  EXPECT_EQ(ui->gameOvers.size(), 1u);
}

TEST_F(GameFlow, DeathShakesTheCameraBrieflyAndLeavesItOnTheBallsLine) {
  e.frame(kFrame);
  game->onCrash();
  float widest = 0.0f;
  for (int i = 0; i < 12; ++i) {  // 0.2 s
    e.frame(kFrame);
    widest = std::max(widest, std::abs(camera->position().x));
  }
  EXPECT_GT(widest, 0.02f);
  EXPECT_LT(widest, 0.1f);
  for (int i = 0; i < 12; ++i) {
    e.frame(kFrame);
  }
  EXPECT_FLOAT_EQ(camera->position().x, 0.0f);
}

TEST_F(GameFlow, OneContinuePerAttemptUntilRestart) {
  smash(5);
  crash();
  EXPECT_TRUE(ui->gameOvers.back().canContinue);
  game->Continue();
  EXPECT_FALSE(game->IsGameOver);
  EXPECT_EQ(game->CurKillCount, 5);  // progress goes on from where it was
  smash(4);
  crash();
  EXPECT_FALSE(ui->gameOvers.back().canContinue);
  game->Restart();
  smash(3);
  crash();
  EXPECT_TRUE(ui->gameOvers.back().canContinue);
}

TEST_F(GameFlow, ContinueRestsTheBallOnTheTopFigureOnItsOwnLine) {
  smash(3);
  crash();
  game->Continue();
  ASSERT_EQ(mover->initsAt.size(), 1u);
  // The figure's height, on the ball's vertical line (x, z of its start), not the column's axis.
  EXPECT_FLOAT_EQ(mover->initsAt[0].y, -3.0f);
  EXPECT_FLOAT_EQ(mover->initsAt[0].x, 0.0f);
  EXPECT_FLOAT_EQ(mover->initsAt[0].z, 0.0f);
}

TEST_F(GameFlow, CrashSavesTheBestScoreAndAContinuedAttemptCountsFromZero) {
  smash(4);
  EXPECT_EQ(scores(), 4);
  crash();
  EXPECT_EQ(ui->gameOvers.back().scores, 4);
  EXPECT_EQ(scores(), 0);
  EXPECT_GE(GlobalDataCenter::Instance().bestScores(), 4);
  EXPECT_EQ(fire->resets, 1);
  EXPECT_TRUE(game->IsGameOver);
  game->Continue();
  smash(1);
  EXPECT_EQ(hud->scores, 1);
  EXPECT_FLOAT_EQ(hud->progress, 0.5f);
}

TEST_F(GameFlow, SmashThatLightsFireModeScoresOneAndLaterSmashesTwo) {
  fire->lightAt = 2;  // the meter lights on counting the second smash
  smash(1);
  EXPECT_EQ(scores(), 1);
  smash(1);
  EXPECT_EQ(scores(), 2);  // read before the meter counted it
  EXPECT_TRUE(body->IsSuperTime());
  smash(2);
  EXPECT_EQ(scores(), 6);
}

TEST_F(GameFlow, SmashPitchRisesAndRelaxesButNeverBelowOne) {
  EXPECT_FLOAT_EQ(game->pitch(), 0.0f);  // Restart zeroed it; no fixed step yet at 1/60 s
  e.frame(kFrame);                       // 2/60 s: the first fixed step
  EXPECT_FLOAT_EQ(game->pitch(), 1.0f);
  smash(10);
  EXPECT_NEAR(game->pitch(), 1.6f, 1e-5f);
  e.frame(kFrame);  // 3/60 s: one more fixed step (at 0.04 s)
  EXPECT_NEAR(game->pitch(), 1.6f - 0.011f, 1e-5f);
  for (int i = 0; i < 200; ++i) {
    e.frame(kFrame);
  }
  EXPECT_FLOAT_EQ(game->pitch(), 1.0f);
}

TEST_F(GameFlow, LongStreakNeverTakesTheSmashPitchPastOneOctave) {
  level->figures = 1000;
  game->Restart();
  e.frame(kFrame);
  // A drive of 40 smashes a second for 5 s, as fire mode makes possible: the pitch each smash
  // plays at is the controller's pitch at the moment of the smash.
  float highest = 0.0f;
  for (int f = 0; f < 300; ++f) {
    if (f % 3 != 2) {
      highest = std::max(highest, game->pitch());
      smash(1);
      ASSERT_LE(game->pitch(), GameController::kPitchCeiling) << "after smash " << f;
    }
    e.frame(kFrame);
  }
  // It climbs to the ceiling; between smashes a fixed step may take 0.011 back.
  EXPECT_NEAR(highest, GameController::kPitchCeiling, 0.0111f);
  EXPECT_FLOAT_EQ(GameController::kPitchCeiling, 2.0f) << "one octave above the first smash";
  // Below the ceiling it relaxes at the usual pace: 0.011 a fixed step, 50 steps a second.
  const float after = game->pitch();
  EXPECT_GT(after, 1.9f);
  for (int i = 0; i < 60; ++i) {
    e.frame(kFrame);
  }
  EXPECT_NEAR(game->pitch(), after - 0.011f * 50.0f, 0.011f);
}

TEST_F(GameFlow, CameraFollowsOnlyWhileThreeFiguresRemain) {
  level->figures = 5;
  game->Restart();
  mover->object().setPosition({0.0f, -4.0f, 0.0f});
  smash(2);  // three left: follows
  const float before = camera->position().y;
  e.frame(kFrame);
  e.frame(kFrame);
  EXPECT_LT(camera->position().y, before);
  smash(1);  // two left: stays
  const float held = camera->position().y;
  for (int i = 0; i < 10; ++i) {
    e.frame(kFrame);
  }
  EXPECT_FLOAT_EQ(camera->position().y, held);
}

TEST_F(GameFlow, SecondFinishInTheSameAttemptDoesNothing) {
  game->onFinish();
  game->onFinish();
  EXPECT_EQ(ui->wins, 1);
  EXPECT_EQ(fire->resets, 1);
  EXPECT_EQ(mover->presses, std::vector<bool>{false});
  EXPECT_TRUE(game->finished());
  game->Restart();
  game->onFinish();
  EXPECT_EQ(ui->wins, 2);
}

// Space, Return and gamepad A are the one touch: a press on the play field, with its bookkeeping.
TEST_F(GameFlow, OneTouchKeysPressThePlayFieldAndStartThePlayClock) {
  const std::vector<engine::InputEvent> presses = {
      {engine::InputEvent::Type::KeyDown, "space", {}},
      {engine::InputEvent::Type::KeyDown, "return", {}},
      {engine::InputEvent::Type::PadDown, "a", {}},
  };
  for (const engine::InputEvent& down : presses) {
    SCOPED_TRACE(down.name);
    game->Restart();
    mover->presses.clear();
    const int counted = game->BannerBattleCount;
    engine::InputEvent up = down;
    up.type = down.type == engine::InputEvent::Type::KeyDown ? engine::InputEvent::Type::KeyUp
                                                             : engine::InputEvent::Type::PadUp;
    e.input().queue(down);
    e.frame(kFrame);
    EXPECT_EQ(mover->presses, std::vector<bool>{true});
    EXPECT_TRUE(game->IsBattle);
    EXPECT_EQ(game->BannerBattleCount, counted + 1);
    EXPECT_TRUE(e.input().pointerHeld());
    e.input().queue(up);
    e.frame(kFrame);
    EXPECT_TRUE(e.input().pointerReleasedThisFrame());  // what the ball mover reads as a release
    EXPECT_GT(game->curBattleTime, 0.0f);
  }
}

TEST_F(GameFlow, OtherKeysAndButtonsDoNotDrive) {
  for (const char* key : {"x", "left shift", "f1"}) {
    e.input().queue({engine::InputEvent::Type::KeyDown, key, {}});
  }
  e.input().queue({engine::InputEvent::Type::PadDown, "y", {}});
  e.frame(kFrame);
  EXPECT_TRUE(mover->presses.empty());
  EXPECT_FALSE(game->IsBattle);
  EXPECT_EQ(game->BannerBattleCount, 0);
  EXPECT_DOUBLE_EQ(game->curBattleTime, 0.0);
}

TEST_F(GameFlow, PlayClockRunsFromAPressThroughTheCrashUntilRestart) {
  game->StartGame(engine::PointerEventData{});
  for (int i = 0; i < 60; ++i) {
    e.frame(kFrame);
  }
  game->onCrash();
  for (int i = 0; i < 30; ++i) {
    e.frame(kFrame);
  }
  EXPECT_NEAR(game->curBattleTime, 1.5, 1e-3);
  game->Restart();
  EXPECT_FALSE(game->IsBattle);
  e.frame(kFrame);
  EXPECT_NEAR(game->curBattleTime, 1.5, 1e-3);  // kept over restarts until an interstitial chance
}

TEST_F(GameFlow, FirstClickHidesTheMenuAndReportsTheLevelStartOnce) {
  EXPECT_FALSE(game->isStart);
  game->onClick(false);
  EXPECT_EQ(ui->menuHides, 0);
  game->onClick(true);
  game->onClick(true);
  EXPECT_EQ(ui->menuHides, 2);
  EXPECT_TRUE(game->isStart);
}

}  // namespace
