// Whole headless runs through the binary: the trace of a scripted run, its repeatability, and
// how bad input is refused.
#include "e2e/GameRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using e2e::linesOf;
using e2e::runGame;

// Checks headless runs from the outside, by exit code, standard error and the trace, which
// "--trace -" puts on standard output where runGame captures it. linesOf picks the trace lines by
// event, and the tests parse those to compare times and state. The first two tests share this
// script: a press, a release and a dump, the dump adding a state line before the one written at
// the end. Each of the runs that write a trace gets a data directory of its own.
const char* kPressScript =
    "# press and release on the play field\n"
    "at 0.5 press\n"
    "at 1.2 release\n"
    "at 1.5 dump\n";

TEST(HeadlessRun, ScriptedPressWritesGameLinesAndAFinalState) {
  const auto dir = e2e::freshDir("press");
  const auto script = e2e::writeFile(dir, "press.txt", kPressScript);
  const auto r = runGame({"--headless", "--script", script.string(), "--trace", "-", "--data-dir",
                          (dir / "data").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(linesOf(r.out, "game", "Restart").size(), 1u);
  const auto starts = linesOf(r.out, "game", "StartGame");
  // The count has to hold before starts[0] is read, so a failure ends the test here.
  ASSERT_EQ(starts.size(), 1u);
  const auto start = nlohmann::json::parse(starts[0]);
  EXPECT_DOUBLE_EQ(start["t"].get<double>(), 0.5);
  const auto states = linesOf(r.out, "state");
  ASSERT_EQ(states.size(), 2u);  // the dump, then the end of the run
  const auto last = nlohmann::json::parse(states.back());
  EXPECT_EQ(last["level"], 1);
  EXPECT_TRUE(last["flow"]["isBattle"].get<bool>());
  EXPECT_TRUE(last.contains("store"));
}

TEST(HeadlessRun, SameSeedAndScriptGiveAByteIdenticalTrace) {
  const auto dir = e2e::freshDir("repeat");
  const auto script = e2e::writeFile(dir, "press.txt", kPressScript);
  // Only the data directory differs between the two runs, so the second cannot pick up what the
  // first saved. It also means that a trace showing this path would fail the comparison.
  auto once = [&](const std::string& name) {
    return runGame({"--headless", "--script", script.string(), "--trace", "-", "--seed", "7", "--data-dir",
                    (dir / name).string()});
  };
  const auto a = once("a");
  const auto b = once("b");
  ASSERT_EQ(a.exitCode, 0) << a.err;
  EXPECT_FALSE(a.out.empty());
  EXPECT_EQ(a.out, b.out);
}

TEST(HeadlessRun, SecondsBoundTheRun) {
  const auto dir = e2e::freshDir("seconds");
  const auto r = runGame({"--headless", "--seconds", "2", "--trace", "-", "--data-dir", (dir / "d").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = linesOf(r.out, "state");
  // Without a script there is no dump, so the single state line is the one from the end of the
  // run.
  ASSERT_EQ(states.size(), 1u);
  EXPECT_NEAR(nlohmann::json::parse(states[0])["t"].get<double>(), 2.0, 1e-6);
}

TEST(HeadlessRun, BadInputExitsTwoWithOneClearLine) {
  const auto dir = e2e::freshDir("bad");
  const auto badScript = e2e::writeFile(dir, "bad.txt", "at 0.5 press\nat 0.2 release\n");
  struct Case {
    std::vector<std::string> args;
    std::string expected;  // a piece of the one line on standard error
  };
  // Most size cases are malformed or out of range, but 540x960 is a good size, refused only
  // because it is combined with --headless. A bare --headless is refused too, as nothing says when
  // the run should end.
  const std::vector<Case> cases{
      {{"--no-such-option"}, "--no-such-option"},
      {{"--headless", "--seconds", "soon"}, "soon"},
      {{"--ads", "everywhere", "--headless", "--seconds", "1"}, "everywhere"},
      {{"--headless", "--script", badScript.string()}, badScript.string() + ":2: "},
      {{"--headless", "--script", (dir / "missing.txt").string()}, (dir / "missing.txt").string()},
      {{"--headless"}, "--script, --seconds or --replay"},
      {{"--size", "540"}, "540"},
      {{"--size", "540x"}, "540x"},
      {{"--size", "x960"}, "x960"},
      {{"--size", "540x960x2"}, "540x960x2"},
      {{"--size", "-540x960"}, "-540x960"},
      {{"--size", "32x960"}, "32x960"},
      {{"--size", "540x99999"}, "540x99999"},
      {{"--headless", "--seconds", "1", "--size", "540x960"}, "drop --headless"},
      {{"--headless", "--seconds", "1", "--frame-log", (dir / "frames.jsonl").string()}, "drop --headless"},
  };
  for (const auto& c : cases) {
    const auto r = runGame(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The complaint belongs on standard error alone, so a caller reading standard output gets
    // nothing from a refused run.
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(HeadlessRun, HelpAndVersionExitZero) {
  const auto help = runGame({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--data-dir", "--headless", "--script", "--seconds", "--trace", "--seed", "--ads",
                             "--autoplay", "--screenshot", "--at", "--size"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const auto version = runGame({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix and leaves the version number open.
  EXPECT_EQ(version.out.rfind("tumbleorb ", 0), 0u);
}

}  // namespace
