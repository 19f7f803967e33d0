// The desktop's house ads: loading after a delay, the interstitial card, the rewarded video's
// countdown, skip and reward, reloading after a show, and the local board.
#include "engine/ui/Button.h"
#include "engine/native/DesktopBridge.h"
#include "engine/core/Engine.h"
#include "engine/native/HouseAdSide.h"
#include "engine/render/Text.h"
#include "engine/ui/EventSystem.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Stands in for the game's callback object and keeps one string per call, such as "onAdLoadWithPos
// 21". The id is taken from the last argument, so an argument ahead of it does not matter, and "-"
// is recorded when there is none or it is not an int32.
class ProbeProxy final : public engine::NativeObject {
 public:
  std::string_view className() const override { return "probe.Callback"; }
  engine::NativeValue call(std::string_view method, const engine::NativeArgs& args) override {
    const auto* id = args.empty() ? nullptr : std::get_if<std::int32_t>(&args.back());
    calls.push_back(std::string(method) + " " + (id != nullptr ? std::to_string(*id) : "-"));
    return {};
  }
  std::vector<std::string> calls;
};

class HouseAds : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // One second to load and three of video are short enough for run() to step past, and 99 is left
  // out of the placements so that a test can ask for an unknown id.
  void SetUp() override {
    engine::NativeAdSettings s;
    s.placements = {{11, engine::AdPlacementKind::Interstitial}, {21, engine::AdPlacementKind::Rewarded}};
    s.boardFile = dir.path() / "board.json";
    s.loadSeconds = 1.0;
    s.videoSeconds = 3.0;
    auto side = std::make_unique<engine::HouseAdSide>(e, s);
    // The plain pointer is taken before the move, because ownership then passes to the bridge and,
    // with the bridge, to the engine.
    ads = side.get();
    bridge = &e.addSystem(std::make_unique<engine::DesktopBridge>(std::move(side)));
    activity = bridge->currentActivity();
    // The proxy is handed over before a test requests anything, so that the load callbacks have
    // somewhere to go.
    activity->call("ADSDKInit", {engine::NativeObjectPtr(proxy)});
  }
  // Rounds to the nearest whole frame: 1.1 s gives 66 frames and kFrame gives exactly one. Plain
  // truncation could lose a frame to floating-point error.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
      e.frame(kFrame);
    }
  }
  bool loaded(int id) { return std::get<bool>(activity->call("isLoadedAD", {std::int32_t{id}})); }
  void request(int id) { activity->call("request", {std::int32_t{id}}); }
  void show(int id) { activity->call("ShowAD", {std::int32_t{id}}); }
  // Looked up afresh on each use, since closing removes the card; null means that nothing is
  // shown.
  engine::SceneObject* card() { return e.scene().find(engine::HouseAdSide::kCardName); }
  // Clicks a control below the card, and returns false when the card or the control is absent.
  bool press(const char* control) {
    engine::SceneObject* c = card() != nullptr ? card()->find(control) : nullptr;
    return c != nullptr && engine::EventSystem::of(e).click(*c);
  }

  // Declared before the engine, so the directory is removed only after the engine has been torn
  // down.
  testing_support::TempDir dir;
  engine::Engine e;
  std::shared_ptr<ProbeProxy> proxy = std::make_shared<ProbeProxy>();
  engine::HouseAdSide* ads = nullptr;
  engine::DesktopBridge* bridge = nullptr;
  engine::NativeObjectPtr activity;
};

TEST_F(HouseAds, PlacementsLoadAShortWhileAfterTheRequestAndSaySo) {
  request(21);
  request(99);  // not served
  run(0.5);
  EXPECT_FALSE(loaded(21));
  run(0.6);
  EXPECT_TRUE(loaded(21));
  EXPECT_FALSE(loaded(99));
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"onAdLoadWithPos 21"}));
}

TEST_F(HouseAds, InterstitialCardTakesPressesUntilClosedThenReloads) {
  request(11);
  run(1.1);
  show(11);
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(ads->showing(), 11);
  EXPECT_FALSE(loaded(11));
  EXPECT_EQ(engine::EventSystem::of(e).hit(e.scene(), {0.5f, 0.05f}), card());  // the dimmed panel, not what lies below
  // Longer than the one-second load, so a reload begun at the show would have finished by now.
  run(1.1);
  EXPECT_FALSE(loaded(11));  // the next one loads only after this one is closed
  EXPECT_TRUE(press("Close"));
  run(kFrame);
  EXPECT_EQ(card(), nullptr);
  run(1.1);
  EXPECT_TRUE(loaded(11));
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"onAdLoadWithPos 11", "onAdLoadWithPos 11"}));
}

TEST_F(HouseAds, SkippedVideoIsNotRewardedAndAWatchedOneIs) {
  request(21);
  run(1.1);
  show(21);
  // 1.2 s of the 3 s video leaves 1.8 s, which the countdown gives as 2.
  run(1.2);
  const auto* countdown = card()->find("Countdown")->getComponent<engine::Text>();
  EXPECT_EQ(countdown->text, "REWARD IN 2 S");
  EXPECT_TRUE(press("Skip"));
  EXPECT_EQ(proxy->calls.back(), "onAdDontRewarded 21");
  show(21);  // reloading: nothing shows
  EXPECT_EQ(ads->showing(), 0);
  run(kFrame);
  EXPECT_EQ(card(), nullptr);
  run(1.1);
  show(21);
  // Past the end of the video the card stays up, and the same "Skip" control, now labelled CLOSE,
  // dismisses it.
  run(3.1);
  EXPECT_EQ(card()->find("Countdown")->getComponent<engine::Text>()->text, "REWARD EARNED");
  EXPECT_EQ(card()->find("Skip/Label")->getComponent<engine::Text>()->text, "CLOSE");
  EXPECT_TRUE(press("Skip"));
  EXPECT_EQ(proxy->calls.back(), "onAdRewarded 21");
  run(kFrame);
  EXPECT_EQ(card(), nullptr);
}

TEST_F(HouseAds, BoardListsTheLocalEntriesOrSaysThereAreNone) {
  activity->call("showRanking", {});
  EXPECT_EQ(card()->find("Body")->getComponent<engine::Text>()->text, "NO ENTRIES YET");
  press("Close");
  // Written after the board was first shown, so the next show has to read the file again. The
  // temporary stream closes at the end of the statement, before that read. The entry without name
  // and score is left out, and the award without "done" counts as not earned.
  std::ofstream(dir.path() / "board.json")
      << R"({"ranking":[{"name":"ANA","score":120},{"name":"BO","score":80},{"bad":1}],)"
      << R"("achievements":[{"name":"FIRST SMASH","done":true},{"name":"LEVEL 10"}]})";
  activity->call("showRanking", {});
  EXPECT_EQ(card()->find("Body")->getComponent<engine::Text>()->text, "1. ANA  120\n2. BO  80");
  press("Close");
  activity->call("showAchievement", {});
  EXPECT_EQ(card()->find("Body")->getComponent<engine::Text>()->text, "[X] FIRST SMASH\n[ ] LEVEL 10");
}

}  // namespace
