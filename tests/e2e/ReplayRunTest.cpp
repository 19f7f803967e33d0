// A windowed run recorded with --record and played back headless with --replay: the same frames,
// so the same trace (apart from the log lines only a window writes: renderer, sound device).
#include "e2e/GameRunner.h"
#include "e2e/PrivateDisplay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using e2e::runGame;

/// The trace's lines other than "log" ones.
std::vector<std::string> withoutLogLines(const std::filesystem::path& trace) {
  std::ifstream in(trace);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (nlohmann::json::parse(line).value("ev", "") != "log") {
      out.push_back(line);
    }
  }
  return out;
}

// The windowed run has a display of its own: on the shared one another test's window takes the
// focus, and the recorded game then pauses, as a player's would, until the focus comes back.
TEST(ReplayRun, ARecordedWindowedRunReplaysHeadlessToTheSameTrace) {
  const e2e::PrivateDisplay display(640, 1024);
  if (display.name().empty()) {
    GTEST_SKIP() << "no display for the windowed run: " << display.why();
  }
  const auto dir = e2e::freshDir("replay");
  const auto rec = dir / "run.rec";
  const auto windowed = runGame({"--seconds", "6", "--autoplay", "--record", rec.string(), "--trace",
                                 (dir / "window.jsonl").string(), "--data-dir", (dir / "w").string()},
                                {{"DISPLAY", display.name()}}, 300);
  ASSERT_EQ(windowed.exitCode, 0) << windowed.err;
  const auto replayed = runGame({"--headless", "--replay", rec.string(), "--trace", (dir / "replay.jsonl").string(),
                                 "--data-dir", (dir / "r").string()},
                                {}, 300);
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  const auto a = withoutLogLines(dir / "window.jsonl");
  const auto b = withoutLogLines(dir / "replay.jsonl");
  ASSERT_GT(a.size(), 10u);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i], b[i]) << "line " << i;
  }
  EXPECT_EQ(e2e::linesOf(a.back(), "state").size(), 1u);  // both end with the same final state
}

TEST(ReplayRun, WhatIsNotARecordingIsRefusedWithOneLine) {
  const auto dir = e2e::freshDir("badrec");
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"at 0.5 press\n", ":1: not a tumbleorb recording"},
      {"tumbleorb-recording 1 0.1.0\nseed 1\nframe nan\n", ":3: bad frame duration"},
      {"tumbleorb-recording 1 0.1.0\ndown 0x1p-1\n", ":2: unknown line"},
      {"tumbleorb-recording 1 0.1.0\nkey space%2 down\n", ":2: bad key name"},
  };
  for (const auto& c : cases) {
    const auto file = e2e::writeFile(dir, "bad.rec", c.text);
    const auto r = runGame({"--headless", "--replay", file.string(), "--data-dir", (dir / "d").string()});
    EXPECT_EQ(r.exitCode, 2) << c.text;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
  }
}

}  // namespace
