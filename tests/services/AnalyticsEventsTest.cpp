// The analytics events' names, labels and common parameters, and the data dir's analytics.jsonl.
#include "ServicesRig.h"

#include "support/TempDir.h"
#include "engine/render/Image.h"
#include "services/UmSdk.h"
#include "ui/UISettingView.h"

#include <fstream>
#include <regex>

namespace {

using AnalyticsEvents = ServicesRig;

TEST_F(AnalyticsEvents, PassingLevelTwentyIsLabelledAndLevelTwentyOneOnlyReported) {
  GlobalDataCenter::Instance().setLevel(20);
  UmSdk::Instance().PassLevel();
  GlobalDataCenter::Instance().setLevel(21);
  UmSdk::Instance().PassLevel();
  // At level 21 this must add no Level event, so the limit on labelled events holds for starts as
  // well as for passes.
  UmSdk::Instance().StartLevel();
  GlobalDataCenter::Instance().setLevel(1);
  // Each pass makes a finishLevel report, but the PassLevel event is sent only for level 20 here.
  // That is why the two lists differ in length.
  const auto reports = traced("analytics", {{"call", "finishLevel"}});
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["name"], "level20");
  EXPECT_EQ(reports[1]["name"], "level21");
  const auto passes = traced("analytics", {{"name", "PassLevel"}});
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0]["label"], "PassLevel20");
  EXPECT_EQ(traced("analytics", {{"name", "Level"}}).size(), 0u);
}

TEST_F(AnalyticsEvents, ProgressIsSentAsAPercentOnlyWhenThereIsSome) {
  const struct {
    float bar;
    engine::Json params;
  } cases[] = {
      {0.5f, {{"Level", "1"}, {"CurLevelPlan", "50%"}, {"ADSOrShare", "ADS"}}},
      {0.375f, {{"Level", "1"}, {"CurLevelPlan", "37.5%"}, {"ADSOrShare", "ADS"}}},
      {0.0f, {{"Level", "1"}, {"ADSOrShare", "ADS"}}},
  };
  for (const auto& c : cases) {
    // The progress comes from the fill of the settings view's bar, from 0 to 1: 0.375 is sent as
    // 37.5%, and at 0 the key is left out instead of being sent as 0%.
    ui->MUiSettingView->m_imgBar->fillAmount = c.bar;
    UmSdk::Instance().Death("ADS");
    EXPECT_EQ(traced("analytics", {{"name", "Continue"}}).back()["params"], c.params) << c.bar;
  }
}

TEST(AnalyticsPercent, FollowsTheCulturesDecimalSeparatorAndSevenDigits) {
  EXPECT_EQ(UmSdk::FormatPercent(37.5f, ","), "37,5");
  EXPECT_EQ(UmSdk::FormatPercent(50.0f, "."), "50");
  // Seven digits are counted over the whole number, two before the separator and five after it.
  EXPECT_EQ(UmSdk::FormatPercent(100.0f / 3.0f, "."), "33.33333");
  // 0.1f is not exactly a tenth, but the error lies beyond the seventh digit, so the text is a
  // plain 10.
  EXPECT_EQ(UmSdk::FormatPercent(0.1f * 100.0f, "."), "10");
}

TEST_F(AnalyticsEvents, EventsWithoutProgressCarryOnlyTheLevelBesidesTheirOwnKey) {
  // The bar is half full on purpose: an event that wrongly carried progress would then show an
  // extra key in the comparisons below.
  ui->MUiSettingView->m_imgBar->fillAmount = 0.5f;
  GlobalDataCenter::Instance().setLevel(4);
  UmSdk::Instance().PlayerShare("Main");
  UmSdk::Instance().VideoPos("EnterADS");
  UmSdk::Instance().PlayEnterADS();
  UmSdk::Instance().PlayerComment(5);
  UmSdk::Instance().PlayerNoCommet();
  GlobalDataCenter::Instance().setLevel(1);
  EXPECT_EQ(traced("analytics", {{"name", "Share"}}).back()["params"],
            (engine::Json{{"Level", "4"}, {"MainOrClearingOrDeath", "Main"}}));
  EXPECT_EQ(traced("analytics", {{"name", "PlayVideoPos"}}).back()["params"],
            (engine::Json{{"Level", "4"}, {"VideoPos", "EnterADS"}}));
  EXPECT_EQ(traced("analytics", {{"name", "PlayEnterCount"}}).back()["params"], (engine::Json{{"Level", "4"}}));
  EXPECT_EQ(traced("analytics", {{"name", "Comment"}}).back()["label"], "5");
  const auto no = traced("analytics", {{"name", "NotComment"}});
  ASSERT_EQ(no.size(), 1u);
  EXPECT_FALSE(no[0].contains("params") || no[0].contains("label"));
}

TEST_F(AnalyticsEvents, TheFirstPressOfTheRunStartsTheLevelOnce) {
  game->onClick(true);
  game->onClick(true);
  const auto starts = traced("analytics", {{"name", "Level"}});
  // Two presses in the same run give one Level event, so the second press is not taken for a new
  // start.
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["label"], "Level1");
}

struct WithDataDir {
  testing_support::TempDir dir;
};

// The folder comes first, so the engine opens on it.
class AnalyticsFile : public WithDataDir, public ServicesRig {
 protected:
  // Base classes are built in the order they are listed, so the folder exists when its path is
  // passed on. They are destroyed in reverse, so the engine goes before the folder is removed.
  AnalyticsFile() : ServicesRig(dir.path()) {}
};

TEST_F(AnalyticsFile, EveryCallIsALineWithALocalTimeStampAndNoSecrets) {
  UmSdk::Instance().ShareSuccess("Main");
  // The engine is still running while the file is read, so each line has to reach the file as it
  // is written and not at shutdown.
  std::ifstream in(dir.path() / "analytics.jsonl");
  std::vector<engine::Json> rows;
  for (std::string line; std::getline(in, line);) {
    rows.push_back(engine::Json::parse(line));
  }
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows.front()["call"], "start");
  EXPECT_EQ(rows.front().size(), 2u);  // "ts" and "call": neither the app key nor the channel
  const auto& last = rows.back();
  EXPECT_TRUE(std::regex_match(last["ts"].get<std::string>(),
                               std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3})")));
  EXPECT_EQ(last["call"], "event");
  EXPECT_EQ(last["name"], "ShareSussece");
  EXPECT_EQ(last["params"], (engine::Json{{"Level", "1"}, {"ShareSuccess", "Main"}}));
  // The file and the trace must agree in number: one row for every analytics call, including those
  // made before the test's own event.
  EXPECT_EQ(rows.size(), traced("analytics").size());
}

}  // namespace
