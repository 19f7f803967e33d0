// Saved progress across whole headless runs: the level and best score a run leaves, the store
// file in the data dir, what `sqlite3` shows and changes in it, and a damaged file at start-up.
#include "e2e/GameRunner.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::linesOf;
using e2e::runGame;

/// Runs one statement with the sqlite3 program, as a player or support tool would; its output,
/// or nothing when the program is missing or fails.
std::optional<std::string> sqlite(const fs::path& file, const std::string& sql) {
  const std::string cmd = "sqlite3 '" + file.string() + "' \"" + sql + "\" 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) {
    return std::nullopt;
  }
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p) != nullptr) {
    out += buf;
  }
  return pclose(p) == 0 ? std::optional<std::string>(out) : std::nullopt;
}

/// The first state line of a headless run of `script` on `data`.
nlohmann::json firstState(const fs::path& data, const fs::path& script) {
  const auto r = runGame({"--headless", "--script", script.string(), "--trace", "-", "--data-dir", data.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto states = linesOf(r.out, "state");
  return states.empty() ? nlohmann::json{} : nlohmann::json::parse(states.front());
}

/// The last state line of a headless run with `args` on `data`.
nlohmann::json lastState(const fs::path& data, std::vector<std::string> args) {
  args.insert(args.end(), {"--headless", "--trace", "-", "--data-dir", data.string()});
  const auto r = runGame(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto states = linesOf(r.out, "state");
  return states.empty() ? nlohmann::json{} : nlohmann::json::parse(states.back());
}

TEST(SavedProgress, LevelAndBestScoreOutliveTheRunsOnTheSameDataDir) {
  testing_support::TempDir dir;
  const fs::path data = dir.path() / "data";
  // The bot plays long enough to finish a level or more and move on.
  const auto played = lastState(data, {"--autoplay", "--seconds", "90"});
  const int level = played.value("level", 0);
  ASSERT_GT(level, 1) << "the bot finished no level, so there is no progress to keep";
  // Holding the finger down smashes some figures, then a wall kills the ball: a best score.
  const fs::path hold = e2e::writeFile(dir.path(), "hold.txt", "at 0.5 press\nat 20 release\nat 21 dump\n");
  const auto crashed = lastState(data, {"--script", hold.string()});
  const int best = crashed.value("bestScores", 0);
  ASSERT_GT(best, 0) << "the held drive smashed nothing before it crashed";
  EXPECT_EQ(crashed["level"], level);

  const fs::path dump = e2e::writeFile(dir.path(), "dump.txt", "at 0.1 dump\n");
  const auto later = firstState(data, dump);
  EXPECT_EQ(later["level"], level);
  EXPECT_EQ(later["bestScores"], best);
}

TEST(SavedProgress, ValuesEditedWithSqlite3AreWhereTheNextRunsStart) {
  testing_support::TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path file = data / "prefs.sqlite3";
  const fs::path script = e2e::writeFile(dir.path(), "dump.txt", "at 0.1 dump\n");

  const auto fresh = firstState(data, script);
  EXPECT_EQ(fresh["level"], 1);
  EXPECT_EQ(fresh["bestScores"], 0);
  ASSERT_TRUE(fs::exists(file));
  // The file shows the keys the first run wrote, in the documented table.
  const auto rows = sqlite(file, "SELECT key || '=' || type FROM prefs ORDER BY key");
  if (!rows) {
    GTEST_SKIP() << "the sqlite3 program is not installed";
  }
  EXPECT_NE(rows->find("FirstGame=int"), std::string::npos) << *rows;
  EXPECT_NE(rows->find("first_start_day=text"), std::string::npos) << *rows;

  ASSERT_TRUE(sqlite(file, "INSERT OR REPLACE INTO prefs VALUES ('curr_level', 'int', 3), "
                           "('best_scores', 'int', 42)"));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const auto s = firstState(data, script);
    EXPECT_EQ(s["level"], 3);
    EXPECT_EQ(s["bestScores"], 42);
    EXPECT_EQ(s["store"]["curr_level"], 3);
  }
  EXPECT_EQ(sqlite(file, "PRAGMA integrity_check"), "ok\n");
  EXPECT_EQ(sqlite(file, "SELECT value FROM prefs WHERE key = 'best_scores'"), "42\n");
}

TEST(SavedProgress, DamagedStoreIsKeptAsideAndTheRunStartsWithDefaults) {
  testing_support::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  std::ofstream(data / "prefs.sqlite3") << "curr_level=9\n";
  const fs::path script = e2e::writeFile(dir.path(), "dump.txt", "at 0.1 dump\n");

  const auto r = runGame({"--headless", "--script", script.string(), "--trace", "-", "--data-dir", data.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = linesOf(r.out, "state");
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(nlohmann::json::parse(states.front())["level"], 1);
  // One line says what happened and where the old file went.
  int mentions = 0;
  for (std::size_t at = r.err.find("kept aside as"); at != std::string::npos; at = r.err.find("kept aside as", at + 1)) {
    ++mentions;
  }
  EXPECT_EQ(mentions, 1) << r.err;
  int aside = 0;
  for (const auto& e : fs::directory_iterator(data)) {
    aside += e.path().filename().string().starts_with("prefs.sqlite3.corrupt-");
  }
  EXPECT_EQ(aside, 1);
}

}  // namespace
