// A window that loses its focus pauses the game, in whole headless runs: through the input
// script's window commands, and in-process with a continue offer counting down.
#include "app/GameSession.h"
#include "e2e/GameRunner.h"
#include "engine/core/Engine.h"
#include "flow/GameController.h"
#include "level/LevelController.h"
#include "support/TempDir.h"
#include "ui/UIController.h"
#include "ui/UIGameFailView.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using e2e::linesOf;
using nlohmann::json;

TEST(PauseRun, FocusLossReleasesTheHeldTouchAndFreezesTheGameUntilItComesBack) {
  const auto dir = e2e::freshDir("pause");
  const auto script = e2e::writeFile(dir, "pause.txt",
                                     "at 0.5 key space down    # held: the ball drives\n"
                                     "at 0.6 window focus-lost # a minimise, with the key still down\n"
                                     "at 0.7 dump\n"
                                     "at 4.0 key return down   # a window without focus hears nothing\n"
                                     "at 4.9 dump\n"
                                     "at 5.0 window focus-gained\n"
                                     "at 5.5 dump\n");
  const auto r = e2e::runGame({"--headless", "--script", script.string(), "--trace", "-", "--data-dir",
                               (dir / "data").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = linesOf(r.out, "state");
  ASSERT_EQ(states.size(), 4u);  // three dumps and the end of the run
  const json paused = json::parse(states[0]);
  const json later = json::parse(states[1]);
  const json resumed = json::parse(states[2]);
  // Nothing moved while paused: the same frame, the same time, the same play clock and ball.
  EXPECT_EQ(paused["f"], later["f"]);
  EXPECT_EQ(paused["t"], later["t"]);
  EXPECT_EQ(paused["flow"]["curBattleTime"], later["flow"]["curBattleTime"]);
  EXPECT_EQ(paused["ball"]["pos"], later["ball"]["pos"]);
  EXPECT_NE(paused["ball"]["state"], "driving");  // the held key was let go with the focus
  EXPECT_TRUE(paused["flow"]["isBattle"].get<bool>());
  EXPECT_NEAR(paused["t"].get<double>(), 0.6, 1e-6);
  // Back where it stood: the frame at 5.0 resumes, and half a second of play follows it. No press
  // came from the Return of the paused window.
  EXPECT_NEAR(resumed["t"].get<double>() - paused["t"].get<double>(), 0.5 + 1.0 / 60.0, 1e-6);
  EXPECT_EQ(linesOf(r.out, "game", "StartGame").size(), 1u);
  bool pausedLine = false;
  bool resumedLine = false;
  for (const auto& line : linesOf(r.out, "log")) {
    pausedLine = pausedLine || line.find("focus lost; the game pauses") != std::string::npos;
    resumedLine = resumedLine || line.find("focus back; the game goes on") != std::string::npos;
  }
  EXPECT_TRUE(pausedLine);
  EXPECT_TRUE(resumedLine);
}

TEST(PauseRun, TheContinueCountdownStopsWhileTheWindowHasNoFocus) {
  testing_support::TempDir dir;
  app::Options options;
  options.headless = true;
  options.seconds = 1e6;
  options.dataDir = dir.path();
  std::string error;
  auto session = app::GameSession::create(options, error);
  ASSERT_NE(session, nullptr) << error;
  EnemyConfig c;  // 6 figures without walls, then walls: a crash past a fifth of the column
  c.length = 20;
  c.startEmpty = 6;
  c.fillMain = 100;
  c.sectorFill = 100;
  session->refs().level->m_settings = {c};
  session->refs().level->m_selectLevel = 0;
  session->stepHeadless();
  engine::Engine& e = session->engine();
  UIGameFailView& fail = *session->refs().ui->MUiGameFailView;
  e.input().queue({engine::InputEvent::Type::KeyDown, "space", {}});
  for (int i = 0; i < 900 && !fail.IsVisible(); ++i) {
    session->stepHeadless();
  }
  ASSERT_TRUE(fail.IsVisible());
  ASSERT_GT(fail.m_timeShow, 0.0f);  // a continue is allowed: the offer counts down
  for (int i = 0; i < 60; ++i) {
    session->stepHeadless();
  }
  e.input().queue({engine::InputEvent::Type::FocusLost, {}, {}});
  session->stepHeadless();
  const float left = fail.m_timeShow;
  for (int i = 0; i < 600; ++i) {  // ten seconds away, longer than the whole offer
    session->stepHeadless();
  }
  EXPECT_FLOAT_EQ(fail.m_timeShow, left);
  e.input().queue({engine::InputEvent::Type::FocusGained, {}, {}});
  session->stepHeadless();
  session->stepHeadless();
  EXPECT_GT(fail.m_timeShow, 0.0f);
  EXPECT_LT(fail.m_timeShow, left);
  EXPECT_TRUE(fail.IsVisible());
}

}  // namespace
