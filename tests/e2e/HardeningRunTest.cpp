// Whole runs given what a careless user or an attacker gives: numbers that are not numbers,
// endless or enormous inputs, a trace that cannot be written or is cut by a kill, no display.
#include "e2e/GameRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using e2e::runGame;

// Runs the whole binary on hostile or extreme input and checks how it ends: code 2 for refused
// arguments and scripts, an error for a trace that cannot be written, code 1 without a display,
// and silence after an ordinary run. Every test but the killing one goes through runGame with a
// time limit, so a hang shows up as a wrong exit code instead of blocking the suite. The killing
// test uses startGame, because it has to stop the child midway and wait for it itself.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// One short line of printable text: no control byte but the final newline.
void expectOneShortPrintableLine(const std::string& err, const std::string& what) {
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << what;
  EXPECT_LT(err.size(), 400u) << what;
  // The last byte is left out because it should be the newline; for empty text nothing is
  // subtracted, or the end would fall before the beginning. Without the cast, bytes from 0x80 up,
  // as in UTF-8 text, would be negative where char is signed and count as control bytes.
  EXPECT_TRUE(std::none_of(err.begin(), err.end() - (err.empty() ? 0 : 1),
                           [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
      << what << ": " << err;
}

TEST(HardenedRun, InvalidNumbersAndOversizedInputsExitTwoWithAShortEscapedLine) {
  const auto dir = e2e::freshDir("hardened");
  const std::string data = (dir / "d").string();
  const auto farTime = e2e::writeFile(dir, "far.txt", "at 99999999999999999999 press\n");
  const auto longLine = e2e::writeFile(dir, "long.txt", "at 1 " + std::string(2'700'000, 'x') + "\n");
  const auto controls = e2e::writeFile(dir, "controls.txt", "at 1 pr\x1b[2J\x07\x01ess\n");
  struct Case {
    std::vector<std::string> args;
    std::string expected;  // a piece of the one line on standard error
  };
  // 1e400 lies beyond the range of a double, which ends near 1.8e308. The doubled backslash makes
  // the expected text four plain characters, so the message has to spell the escape byte out
  // instead of sending it to the terminal.
  const std::vector<Case> cases{
      {{"--headless", "--seconds", "nan"}, "--seconds"},
      {{"--headless", "--seconds", "inf"}, "--seconds"},
      {{"--headless", "--seconds", "1e400"}, "--seconds"},
      {{"--headless", "--seconds", "99999999999999999999"}, "--seconds"},
      {{"--headless", "--seconds", "-1"}, "--seconds"},
      {{"--screenshot", (dir / "s.png").string(), "--at", "nan"}, "--at"},
      {{"--headless", "--seconds", std::string("1\x1b[31m\x01", 7)}, "\\x1b"},
      {{"--headless", "--script", farTime.string()}, "far.txt:1: "},
      {{"--headless", "--script", "/dev/zero"}, "/dev/zero: longer than"},
      {{"--headless", "--script", longLine.string()}, "long.txt:1: line longer than"},
      {{"--headless", "--script", controls.string()}, "\\x1b"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // The options go into a copy, so c.args.back() still names the bad value in the failure
    // messages.
    args.insert(args.end(), {"--data-dir", data});
    const auto r = runGame(args, {}, 60);
    EXPECT_EQ(r.exitCode, 2) << c.args.back() << ": " << r.err.substr(0, 300);
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err.substr(0, 300);
    expectOneShortPrintableLine(r.err, c.args.back());
  }
}

TEST(HardenedRun, ATraceThatCannotBeWrittenEndsTheRunWithAnError) {
  const auto dir = e2e::freshDir("full");
  // On Linux /dev/full opens normally and fails each write with "no space left", so the error
  // arises while writing, not on opening.
  const auto r = runGame({"--headless", "--seconds", "5", "--trace", "/dev/full", "--data-dir", (dir / "d").string()},
                         {}, 60);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("/dev/full: cannot write the trace"), std::string::npos) << r.err;
  expectOneShortPrintableLine(r.err, "/dev/full");
}

TEST(HardenedRun, TraceLinesAreWholeWhenTheRunIsKilled) {
  const auto dir = e2e::freshDir("killed");
  for (int round = 0; round < 6; ++round) {
    const auto trace = dir / ("trace" + std::to_string(round) + ".jsonl");
    // The long duration keeps the child busy until the kill; a run that ended earlier would prove
    // nothing about cut lines.
    const int pid = e2e::startGame({"--headless", "--autoplay", "--seconds", "100000", "--trace", trace.string(),
                                    "--data-dir", (dir / "d").string()});
    ASSERT_GT(pid, 0);
    // Kill at a moment that differs from round to round, once lines are flowing.
    for (int waited = 0; waited < 200 && (!std::filesystem::exists(trace) || std::filesystem::file_size(trace) == 0);
         ++waited) {
      // Up to 200 waits of 10 ms, about two seconds; if nothing was written by then, the check for
      // empty text below fails the test.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Round 0 waits 11 ms more and round 5 waits 196 ms, so the kills land at different points of
    // the writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(37 * round + 11));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string text = slurp(trace);
    // Stops the test here, since back() on an empty string is undefined.
    ASSERT_FALSE(text.empty()) << "round " << round;
    EXPECT_EQ(text.back(), '\n') << "round " << round << " ends mid-line";
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
    }
  }
}

TEST(HardenedRun, WithoutADisplayAWindowedStartSaysSoAndExitsOne) {
  const auto dir = e2e::freshDir("nodisplay");
  // DISPLAY comes first in each setup because the failure messages read env[0]. SDL_VIDEODRIVER is
  // removed so that a driver chosen in the caller's environment cannot stand in for the missing
  // display.
  const std::vector<std::vector<e2e::EnvChange>> setups{
      {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}},
      {{"DISPLAY", ":9731"}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}},
  };
  for (const auto& env : setups) {
    const auto r = runGame({"--seconds", "2", "--data-dir", (dir / "d").string()}, env, 60);
    EXPECT_EQ(r.exitCode, 1) << env[0].value.value_or("unset") << ": " << r.err;
    EXPECT_NE(r.err.find("display"), std::string::npos) << r.err;
    expectOneShortPrintableLine(r.err, env[0].value.value_or("unset"));
  }
}

TEST(HardenedRun, AnOrdinaryStartWritesNothingOnStandardError) {
  const auto dir = e2e::freshDir("quiet");
  // Level 2 onwards uses other sector entries than level 1; a few levels of autoplay cover both.
  const auto r = runGame({"--headless", "--autoplay", "--seconds", "60", "--data-dir", (dir / "d").string()}, {}, 120);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
}

}  // namespace
