// Fire mode in a whole headless game, in-process: a long streak lights it, it drains after a
// release, and a ball still on fire lands on the finish platform and completes the level.
#include "app/GameSession.h"
#include "app/ScriptPlayer.h"
#include "ball/FireBallProc.h"
#include "ball/PlayerController.h"
#include "ball/PlayerMover.h"
#include "engine/physics/Collider.h"
#include "flow/GameController.h"
#include "level/LevelController.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIController.h"
#include "engine/render/Image.h"
#include "ui/UISettingView.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

class FireRun : public ::testing::Test {
 protected:
  /// A game whose level 1 is `figures` figures without a single wall part.
  void start(int figures) {
    app::Options options;
    options.headless = true;
    options.seconds = 1e6;
    options.dataDir = m_dir.path();
    std::string error;
    m_session = app::GameSession::create(options, error);
    ASSERT_NE(m_session, nullptr) << error;
    LevelController& level = *m_session->refs().level;
    EnemyConfig open;
    open.length = figures;
    open.startEmpty = figures;
    level.m_settings = {open};
    level.m_selectLevel = 0;
    step(1);  // start-up: the column is built
    ASSERT_EQ(game().LevelEnemyCount, figures);
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) {
      m_session->stepHeadless();
    }
  }
  void finger(bool down) {
    m_session->engine().input().queue({down ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp,
                                       {}, app::ScriptPlayer::kPressPoint});
  }
  /// Steps until `done` holds or `frames` have run; answers whether it held.
  template <class Pred>
  bool stepUntil(int frames, Pred done) {
    for (int i = 0; i < frames; ++i) {
      step(1);
      if (done()) {
        return true;
      }
    }
    return false;
  }

  GameController& game() const { return *m_session->refs().game; }
  FireBallProc& fire() const { return *game().fire(); }
  PlayerController& body() const { return *m_session->refs().body; }
  PlayerMover& mover() const { return *m_session->refs().mover; }
  bool ballIsTrigger() const { return m_session->refs().ball->getComponent<engine::Collider>()->isTrigger(); }

  testing_support::TempDir m_dir;
  std::unique_ptr<app::GameSession> m_session;
};

TEST_F(FireRun, LongStreakLightsFireModeAndLaterSmashesScoreDouble) {
  start(60);
  finger(true);
  ASSERT_TRUE(stepUntil(240, [&] { return fire().IsFire(); }));
  // Without a drain the meter as authored is full at this smash of the streak (the one that
  // starts charging adds its gain twice); it drains while the ball drives, so a few more are needed.
  const FireBallProc& m = fire();
  const int undrained =
      m.m_killsToStart + 1 + static_cast<int>(std::ceil((1.0f - 2.0f * m.m_fillSpeed) / m.m_fillSpeed - 1e-4f));
  const int litAt = game().CurKillCount;
  EXPECT_GE(litAt, undrained);
  EXPECT_LE(litAt, undrained + 6);
  EXPECT_EQ(GlobalDataCenter::Instance().scores(), litAt);  // the lighting smash scored 1
  EXPECT_TRUE(body().IsSuperTime());
  EXPECT_TRUE(ballIsTrigger());
  EXPECT_FALSE(body().m_trail->activeSelf());
  const UISettingView* hud = m_session->refs().ui->MUiSettingView;
  EXPECT_TRUE(hud->m_imgFireFlash->object().activeSelf()) << "the start of fire mode flashes";
  ASSERT_TRUE(stepUntil(60, [&] { return game().CurKillCount > litAt + 2; }));
  EXPECT_EQ(GlobalDataCenter::Instance().scores(), litAt + 2 * (game().CurKillCount - litAt));
}

TEST_F(FireRun, FireDrainsAfterAReleaseAndTheBallTurnsSolidAgain) {
  start(80);
  finger(true);
  ASSERT_TRUE(stepUntil(240, [&] { return fire().IsFire(); }));
  finger(false);
  step(2);
  ASSERT_FALSE(mover().IsMoving());
  const float fill = fire().GetFill();
  step(60);
  EXPECT_TRUE(fire().IsFire());
  EXPECT_NEAR(fire().GetFill(), fill - fire().m_fireSpeed, 0.02f);  // a second of the fire-mode drain
  ASSERT_TRUE(stepUntil(90, [&] { return !fire().IsFire(); }));
  step(1);
  EXPECT_FALSE(body().IsSuperTime());
  EXPECT_FALSE(ballIsTrigger());
  EXPECT_TRUE(body().m_trail->activeSelf());
  EXPECT_FALSE(mover().IsKill());
}

TEST_F(FireRun, BallOnFireLandsOnTheFinishAndCompletesTheLevel) {
  start(36);  // fire lights a few figures before the last one and lasts past it
  finger(true);
  bool meterOnAtTheFinish = false;  // fire mode never ran out before the ball reached the platform
  ASSERT_TRUE(stepUntil(300, [&] {
    if (!game().finished()) {
      meterOnAtTheFinish = fire().IsFire();
    }
    return game().finished();
  }));
  EXPECT_TRUE(meterOnAtTheFinish);
  EXPECT_EQ(game().CurKillCount, 36);
  EXPECT_FALSE(body().IsSuperTime());
  EXPECT_FALSE(ballIsTrigger());
  finger(false);
  step(120);
  // Still bouncing on the platform, not fallen through it.
  EXPECT_FALSE(mover().IsKill());
  EXPECT_FALSE(mover().IsMoving());
  const float finishTop = mover().CurAtkPos().y - mover().m_stepSize;
  EXPECT_GT(m_session->refs().ball->position().y, finishTop - 0.2f);
}

}  // namespace
