// The screens in a whole headless run: a held press ends on a wall, the game-over screen opens,
// and its restart control rebuilds the level under the start menu.
#include "e2e/GameRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using e2e::linesOf;

TEST(ScreensRun, CrashOpensGameOverAndRestartShowsTheStartMenu) {
  const auto dir = e2e::freshDir("screens");
  const auto script = e2e::writeFile(dir, "crash.txt",
                                     "at 0.3 press          # held: the ball drives until a wall stops it\n"
                                     "at 8.0 click GameOver.restart\n"
                                     "at 8.1 dump\n");
  // The level goes into the store before the run starts, so the held press drives through that
  // level's column instead of the level 1 a fresh data dir begins with.
  e2e::storeLevel(dir / "data", e2e::kHeldPressCrashLevel);
  const auto r = e2e::runGame({"--headless", "--script", script.string(), "--trace", "-", "--data-dir",
                               (dir / "data").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(linesOf(r.out, "game", "onCrash").size(), 1u);
  std::vector<std::string> gameOver;
  for (const auto& line : linesOf(r.out, "screen")) {
    if (nlohmann::json::parse(line)["name"] == "GameOver") {
      gameOver.push_back(line);
    }
  }
  ASSERT_EQ(gameOver.size(), 2u);  // shown by the crash, hidden by the restart
  EXPECT_TRUE(nlohmann::json::parse(gameOver[0])["visible"].get<bool>());
  EXPECT_FALSE(nlohmann::json::parse(gameOver[1])["visible"].get<bool>());
  const auto restarts = linesOf(r.out, "game", "Restart");
  // The first Restart is the build at start-up and the second comes from the click, so index 1
  // below is the click's. The assert on the count guards that index.
  ASSERT_EQ(restarts.size(), 2u);
  EXPECT_DOUBLE_EQ(nlohmann::json::parse(restarts[1])["t"].get<double>(), 8.0);
  // The first state line answers the dump at 8.1, a tenth of a second after the click, so it shows
  // the rebuilt game and not the crashed one.
  const auto state = nlohmann::json::parse(linesOf(r.out, "state").front());
  EXPECT_TRUE(state["screens"]["StartMenu"].get<bool>());
  EXPECT_FALSE(state["screens"]["GameOver"].get<bool>());
  EXPECT_EQ(state["hud"]["score"], "0");
  EXPECT_EQ(state["level"], e2e::kHeldPressCrashLevel);
}

TEST(ScreensRun, HiddenControlIsNotClickable) {
  const auto dir = e2e::freshDir("hidden");
  // Nothing is pressed in this run, so no crash has opened the game-over screen when the click
  // comes at 0.5.
  const auto script = e2e::writeFile(dir, "click.txt", "at 0.5 click GameOver.restart\n");
  const auto r = e2e::runGame({"--headless", "--script", script.string(), "--trace", "-", "--data-dir",
                               (dir / "data").string()});
  // A click on a hidden control is a warning in the trace and not an error of the run, so the exit
  // code stays 0.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(linesOf(r.out, "game", "Restart").size(), 1u);  // only the start-up build
  bool warned = false;
  for (const auto& line : linesOf(r.out, "log")) {
    warned = warned || line.find("GameOver.restart is hidden") != std::string::npos;
  }
  EXPECT_TRUE(warned);
}

}  // namespace
