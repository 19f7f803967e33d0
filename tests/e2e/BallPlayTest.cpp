// The ball through whole headless runs of the binary: a held press smashes, a tap onto a wall part
// kills, and the bot plays through the first levels.
#include "e2e/GameRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::linesOf;
using e2e::runGame;
using nlohmann::json;

std::vector<json> parsed(const std::vector<std::string>& lines) {
  std::vector<json> out;
  out.reserve(lines.size());
  for (const auto& l : lines) {
    out.push_back(json::parse(l));
  }
  return out;
}

std::vector<json> soundsNamed(const std::string& trace, const std::string& name) {
  std::vector<json> out;
  for (const json& j : parsed(linesOf(trace, "sound"))) {
    if (j.value("name", "") == name && j.value("op", "") == "play") {
      out.push_back(j);
    }
  }
  return out;
}

e2e::RunResult runScript(const std::string& name, const std::string& script) {
  const auto dir = e2e::freshDir(name);
  const auto path = e2e::writeFile(dir, name + ".txt", script);
  return runGame({"--headless", "--script", path.string(), "--trace", "-", "--data-dir", (dir / "data").string()});
}

TEST(BallPlay, PressHeldFromTheStartSmashesTheTopFiguresAtARisingPitch) {
  // Level 1 opens with five figures without walls: a short hold drives through several of them.
  const auto r = runScript("hold", "at 0.5 press\nat 0.7 release\nat 1.5 dump\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto smashes = parsed(linesOf(r.out, "game", "onBrickCrash"));
  ASSERT_GE(smashes.size(), 3u);
  for (std::size_t i = 0; i < smashes.size(); ++i) {
    EXPECT_EQ(smashes[i]["kill"], static_cast<int>(i) + 1);
    EXPECT_GE(smashes[i]["t"].get<double>(), 0.5);
  }
  const auto bricks = soundsNamed(r.out, "brick");
  ASSERT_EQ(bricks.size(), smashes.size());
  EXPECT_GE(bricks[0]["pitch"].get<double>(), 1.0);
  for (std::size_t i = 1; i < bricks.size(); ++i) {
    EXPECT_GT(bricks[i]["pitch"].get<double>(), bricks[i - 1]["pitch"].get<double>());
  }
  EXPECT_TRUE(linesOf(r.out, "game", "onCrash").empty());
  const auto state = json::parse(linesOf(r.out, "state").front());
  EXPECT_EQ(state["ball"]["state"], "bouncing");
  EXPECT_EQ(state["flow"]["kill"], static_cast<int>(smashes.size()));
  EXPECT_LT(state["ball"]["atk"][1].get<double>(), 0.3);  // the bounce moved down with the smashes
}

constexpr int kTaps = 40;
constexpr double kTapLength = 0.05;
/// The i-th tap: at the first touch-down after the release before it.
double tapAt(int i) { return 0.75 + 0.6236 + (kTapLength + 0.6236) * i; }

TEST(BallPlay, TapOntoAWallPartKillsTheBall) {
  // Down to the walled figures first, then short taps, each lifted well inside the grace time, so
  // only a tap whose first contact is a wall part can kill. Each tap comes as the ball touches
  // down (0.1 s of settle and pi / 6 s of bounce after the last release), so it reaches the figure
  // below; the column turns between taps, and sooner or later one lands on a wall.
  std::ostringstream script;
  script << "at 0.5 press\nat 0.75 release\n";
  for (int i = 0; i < kTaps; ++i) {
    script << "at " << tapAt(i) << " press\nat " << tapAt(i) + kTapLength << " release\nat "
           << tapAt(i) + 2.0 * kTapLength << " dump\n";
  }
  const auto r = runScript("wall", script.str());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto crashes = parsed(linesOf(r.out, "game", "onCrash"));
  ASSERT_GE(crashes.size(), 1u);
  const double crashAt = crashes[0]["t"].get<double>();
  const auto overs = soundsNamed(r.out, "game_over");
  ASSERT_GE(overs.size(), 1u);
  EXPECT_DOUBLE_EQ(overs[0]["t"].get<double>(), crashAt);
  // The crash came from a press: within the 0.05 s tap, before its release.
  bool duringATap = false;
  for (int i = 0; i < kTaps; ++i) {
    duringATap = duringATap || (crashAt >= tapAt(i) && crashAt <= tapAt(i) + kTapLength + 1.0 / 30.0);
  }
  EXPECT_TRUE(duringATap) << "crash at " << crashAt;
  json state;  // the first state after the crash
  for (const json& j : parsed(linesOf(r.out, "state"))) {
    if (j["t"].get<double>() > crashAt) {
      state = j;
      break;
    }
  }
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["ball"]["state"], "dead");
  EXPECT_TRUE(state["ball"]["broken"].get<bool>());
  EXPECT_TRUE(state["flow"]["isGameOver"].get<bool>());
}

TEST(BallPlay, AutoplayFinishesTheFirstFiveLevelsInTenMinutes) {
  const auto dir = e2e::freshDir("autoplay");
  const auto r = runGame({"--headless", "--autoplay", "--seconds", "600", "--trace", "-", "--data-dir",
                          (dir / "data").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto finishes = parsed(linesOf(r.out, "game", "onFinish"));
  ASSERT_GE(finishes.size(), 5u);
  std::set<int> levels;
  for (const json& f : finishes) {
    levels.insert(f["level"].get<int>());
  }
  for (int level = 1; level <= 5; ++level) {
    EXPECT_TRUE(levels.count(level)) << "level " << level << " never finished";
  }
  // Nothing failed on the way: no error lines.
  for (const json& l : parsed(linesOf(r.out, "log"))) {
    EXPECT_NE(l.value("level", ""), "error") << l.dump();
  }
  const auto state = json::parse(linesOf(r.out, "state").back());
  EXPECT_GE(state["level"].get<int>(), 6);
}

}  // namespace
