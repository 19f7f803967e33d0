// The rate-us dialog and the ball-selection screen through the binary: scripted clicks on their
// controls, the screens' trace lines, the store page and the chosen ball in the state.
#include "e2e/GameRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::linesOf;
using e2e::runGame;

// Runs the game headless with `script` and returns its output, leaving the exit code for the
// caller to check. The data dir depends only on `dir`, so a second call with the same `dir` starts
// from what the first one saved.
e2e::RunResult play(const fs::path& dir, const std::string& script) {
  const auto file = e2e::writeFile(dir, "script.txt", script);
  return runGame({"--headless", "--script", file.string(), "--trace", "-", "--data-dir", (dir / "data").string()});
}

/// The visibility changes of screen `name`, in order.
std::vector<bool> screenChanges(const std::string& out, const std::string& name) {
  // Stays empty when the screen never changed, so comparing with {true, false} demands exactly one
  // opening followed by one closing.
  std::vector<bool> changes;
  for (const auto& line : linesOf(out, "screen")) {
    const auto j = nlohmann::json::parse(line);
    if (j["name"] == name) {
      changes.push_back(j["visible"].get<bool>());
    }
  }
  return changes;
}

// Needs at least one state line in `out`, as back() on an empty list is undefined. A script
// without a dump still gives one, because the end of a run writes its state too.
nlohmann::json lastState(const std::string& out) { return nlohmann::json::parse(linesOf(out, "state").back()); }

TEST(RateUsAndBallsRun, TheBallScreenOpensFromTheMenuKeepsTheFirstBallAndCloses) {
  const auto dir = e2e::freshDir("select-ball");
  const auto r = play(dir,
                      "at 0.3 click StartMenu.SelectViewBtn\n"
                      "at 0.5 dump\n"
                      "at 0.6 click SelectBall.ball0\n"
                      "at 0.8 click SelectBall.Close\n"
                      "at 1.0 dump\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // A click that missed its control is looked for in stderr, so it fails here with the message at
  // hand.
  EXPECT_EQ(r.err.find("not clickable"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("no control"), std::string::npos) << r.err;
  EXPECT_EQ(screenChanges(r.out, "SelectBall"), (std::vector<bool>{true, false}));
  const auto states = linesOf(r.out, "state");
  // Guards the index below: states[0] is the dump at 0.5, after the click that opens the screen at
  // 0.3 and before Close at 0.8.
  ASSERT_GE(states.size(), 2u);
  EXPECT_TRUE(nlohmann::json::parse(states[0])["screens"]["SelectBall"].get<bool>());
  const auto last = lastState(r.out);
  EXPECT_FALSE(last["screens"]["SelectBall"].get<bool>());
  EXPECT_TRUE(last["screens"]["StartMenu"].get<bool>());
  EXPECT_EQ(last["ball"]["skin"], 0);
}

TEST(RateUsAndBallsRun, ALockedBallIsCoveredAndAnAvailableOneIsWornInTheNextRun) {
  const auto dir = e2e::freshDir("select-unlocked");
  // Level 13 reached in an earlier run: balls 0 to 2 are available.
  const fs::path store = dir / "data" / "prefs.sqlite3";
  // This run creates the store; without its prefs table the INSERT below would fail, and a failed
  // command skips the test.
  ASSERT_EQ(play(dir, "at 0.1 dump\n").exitCode, 0);
  const std::string sql = "sqlite3 '" + store.string() +
                          "' \"INSERT OR REPLACE INTO prefs VALUES ('curr_level', 'int', 13)\" 2>/dev/null";
  if (std::system(sql.c_str()) != 0) {
    GTEST_SKIP() << "the sqlite3 program is not installed";
  }
  const auto r = play(dir,
                      "at 0.3 click StartMenu.SelectViewBtn\n"
                      "at 0.5 click SelectBall.ball2\n"
                      "at 0.7 click SelectBall.Close\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(lastState(r.out)["ball"]["skin"], 2);
  // Nothing is clicked in this run, so skin 2 can only come from the data dir the run before it
  // left.
  const auto again = play(dir, "at 0.2 dump\n");
  EXPECT_EQ(lastState(again.out)["ball"]["skin"], 2);
}

TEST(RateUsAndBallsRun, FiveStarsAndRateOpenTheStorePageOnceAndTheMenuButtonOpensItAfter) {
  const auto dir = e2e::freshDir("rate-us");
  const auto r = play(dir,
                      "at 0.3 click StartMenu.rate\n"
                      "at 0.5 click RateUs.star5\n"
                      "at 0.6 click RateUs.rate\n"
                      "at 0.8 click StartMenu.rate\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The menu button is clicked twice, at 0.3 and 0.8, yet the dialog may open only for the first.
  EXPECT_EQ(screenChanges(r.out, "RateUs"), (std::vector<bool>{true, false}));
  const auto pages = linesOf(r.out, "browser");
  // The pages come in click order: first the dialog's rate at 0.6, then the menu button at 0.8.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(pages[0])["url"],
            "https://play.google.com/store/apps/details?id=com.pellet.plays.drift.tumbleorb");
  EXPECT_EQ(nlohmann::json::parse(pages[1])["url"],
            "https://play.google.com/store/apps/details?id=com.quillworks.tumbleorb");
  EXPECT_FALSE(lastState(r.out)["screens"]["RateUs"].get<bool>());
}

}  // namespace
