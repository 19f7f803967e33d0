// Whole headless runs against the scripted native side: placements the script loads, the rewarded
// continue its callback pays for, and the analytics the run records in the data dir.
#include "e2e/GameRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using e2e::linesOf;

// On e2e::kHeldPressCrashLevel: the held press dies on a wall past a fifth of the column, so the
// game-over screen (open half a second after the crash) offers the video.
const char* kVideoContinue =
    "at 0.4 ads loaded 11 21\n"
    "at 0.5 press                          # drives into a wall and dies\n"
    "at 2.2 release\n"
    "at 2.5 click GameOver.videoContinueBtn\n"
    "at 3.0 callback onAdRewarded 21\n"
    "at 3.5 dump\n";

TEST(NativeSideRun, ScriptedVideoRewardContinuesTheFailedAttempt) {
  const auto dir = e2e::freshDir("video-continue");
  const auto script = e2e::writeFile(dir, "video.txt", kVideoContinue);
  const auto data = dir / "data";
  e2e::storeLevel(data, e2e::kHeldPressCrashLevel);
  const auto r = e2e::runGame({"--headless", "--script", script.string(), "--trace", "-", "--data-dir", data.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(linesOf(r.out, "game", "onCrash").size(), 1u);

  std::vector<nlohmann::json> shows;
  for (const auto& l : linesOf(r.out, "native")) {
    const auto j = nlohmann::json::parse(l);
    if (j["method"] == "ShowAD") {
      shows.push_back(j);
    }
  }
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0]["args"], nlohmann::json::array({21}));
  EXPECT_DOUBLE_EQ(shows[0]["t"].get<double>(), 2.5);

  const auto callbacks = linesOf(r.out, "callback");
  ASSERT_EQ(callbacks.size(), 1u);
  const auto cb = nlohmann::json::parse(callbacks[0]);
  EXPECT_EQ(cb["method"], "onAdRewarded");
  EXPECT_EQ(cb["args"], nlohmann::json::array({21}));
  EXPECT_DOUBLE_EQ(cb["t"].get<double>(), 3.0);

  const auto continues = linesOf(r.out, "game", "Continue");
  ASSERT_EQ(continues.size(), 1u);
  EXPECT_DOUBLE_EQ(nlohmann::json::parse(continues[0])["t"].get<double>(), 3.0);
  const auto state = nlohmann::json::parse(linesOf(r.out, "state").front());
  EXPECT_FALSE(state["screens"]["GameOver"].get<bool>());
  EXPECT_TRUE(state["flow"]["continued"].get<bool>());

  // The analytics of the run, in the trace and in the data dir, line for line.
  std::vector<std::string> traced;
  for (const auto& l : linesOf(r.out, "analytics")) {
    auto j = nlohmann::json::parse(l);
    for (const char* k : {"t", "f", "ev"}) {
      j.erase(k);
    }
    traced.push_back(j.dump());
  }
  std::vector<std::string> filed;
  std::ifstream in(data / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    j.erase("ts");
    filed.push_back(j.dump());
  }
  EXPECT_EQ(filed, traced);
  const auto has = [&](const std::string& name, const std::string& key, const std::string& value) {
    return std::any_of(traced.begin(), traced.end(), [&](const std::string& s) {
      const auto j = nlohmann::json::parse(s);
      return j.value("name", "") == name && j.contains("params") && j["params"].value(key, "") == value;
    });
  };
  EXPECT_TRUE(has("Continue", "ADSOrShare", "ADS"));
  EXPECT_TRUE(has("PlayVideoPos", "VideoPos", "DeathADSPos"));
  EXPECT_TRUE(has("ContinueSuccess", "ADSOrShare", "ADS"));
}

TEST(NativeSideRun, WithoutAnActivityNothingIsAskedAndScriptedCallbacksAreRefused) {
  const auto dir = e2e::freshDir("no-activity");
  const auto script = e2e::writeFile(dir, "none.txt", kVideoContinue);
  e2e::storeLevel(dir / "data", e2e::kHeldPressCrashLevel);
  const auto r = e2e::runGame({"--headless", "--ads", "none", "--script", script.string(), "--trace", "-",
                               "--data-dir", (dir / "data").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(linesOf(r.out, "game", "onCrash").size(), 1u);
  EXPECT_TRUE(linesOf(r.out, "native").empty());
  EXPECT_TRUE(linesOf(r.out, "callback").empty());
  EXPECT_TRUE(linesOf(r.out, "game", "Continue").empty());
  EXPECT_NE(r.err.find("--ads scripted"), std::string::npos);
}

}  // namespace
