// The column of a whole headless run, as the trace's state snapshot shows it.
#include "e2e/GameRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ColumnRun, LevelOneShowsItsFortyFigureColumnAtATenthOfASecond) {
  const auto dir = e2e::freshDir("column");
  const auto script = e2e::writeFile(dir, "dump.txt", "at 0.1 dump\n");
  // The dash sends the trace to standard output, which is why the state lines are read from r.out.
  const auto r = e2e::runGame({"--headless", "--script", script.string(), "--trace", "-", "--data-dir",
                               (dir / "data").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = e2e::linesOf(r.out, "state");
  ASSERT_FALSE(states.empty());
  const auto state = nlohmann::json::parse(states.front());
  ASSERT_EQ(state["level"], 1);
  const auto& column = state["column"];
  const auto& figures = column["figures"];
  ASSERT_EQ(figures.size(), 40u);
  for (std::size_t k = 0; k < figures.size(); ++k) {
    const auto& f = figures[k];
    EXPECT_EQ(f["k"], k);
    // All 40 figures exist from the start, but only the first 30 are active at this moment.
    EXPECT_EQ(f["active"], k < 30) << "figure " << k;
    EXPECT_EQ(f["dead"], false);
    EXPECT_NEAR(f["pos"][1].get<double>(), -0.28 * static_cast<double>(k), 1e-4);
    // Each figure turns 2 radians further than the one above, wrapped to one full turn: figure 4
    // has 8 - 6.283, about 1.717.
    EXPECT_NEAR(f["rot"].get<double>(), std::fmod(2.0 * static_cast<double>(k), 2.0 * M_PI), 1e-3);
    EXPECT_GE(f["scale"].get<double>(), 0.9);
    EXPECT_LE(f["scale"].get<double>(), 1.1);
    // One character per part, with '1' marking a wall. The first five figures must have none.
    const std::string walls = f["walls"];
    EXPECT_EQ(walls.size(), f["parts"].get<std::size_t>());
    if (k < 5) {
      EXPECT_EQ(walls.find('1'), std::string::npos) << "figure " << k;
    }
  }
  EXPECT_EQ(figures[39]["pos"], nlohmann::json::array({0.0, -10.92, 0.0}));
  // The platform takes the slot after the last figure: 40 * 0.28 = 11.2. These comparisons are
  // exact, unlike the tolerances above, so the snapshot has to write clean decimals.
  EXPECT_EQ(column["finish"]["pos"], nlohmann::json::array({0.0, -11.2, 0.0}));
  EXPECT_EQ(column["finish"]["done"], false);
  EXPECT_EQ(column["pole"]["scale"], nlohmann::json::array({1.0, 6.16, 1.0}));
  EXPECT_EQ(column["pole"]["pos"], nlohmann::json::array({0.0, -5.32, 0.0}));
}

}  // namespace
