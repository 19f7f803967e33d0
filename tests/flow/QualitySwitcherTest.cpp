// The first-start frame-rate test: when it samples, when it lowers the quality, when it stops;
// and the score reset at every start.
#include "flow/QualitySwitcher.h"

#include "engine/core/Engine.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kFast = 1.0 / 60.0;
constexpr double kSlow = 0.05;  // 20 frames per second

/// A start of the game with the interface hub recording its debug lines; the store is in memory.
class QualityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.scene().create("UI").addComponent<UIController>();
    e.trace().setSink([this](std::string_view ev, const engine::Json& fields) {
      // The hub's own start-up lines ("FIRST launch: ...", "INIT ADS ...") are not the switcher's.
      const auto text = fields.value("text", std::string());
      if (ev == "debug" && text.rfind("FIRST launch", 0) != 0 && text.rfind("INIT ADS", 0) != 0) {
        lines.push_back(text);
      }
    });
    startLevel = e.graphics().qualityLevel();
  }

  QualitySwitcher& addSwitcher() {
    switcher = &e.scene().create("QualitySwitcher").addComponent<QualitySwitcher>();
    return *switcher;
  }

  /// Runs frames until `seconds` of game time, each lasting what `frame` answers.
  void runUntil(double seconds, const std::function<double()>& frame) {
    while (e.time().timeAsDouble() < seconds) {
      e.frame(frame());
    }
  }

  int count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }

  engine::Engine e;
  std::vector<std::string> lines;
  QualitySwitcher* switcher = nullptr;
  int startLevel = 0;
};

TEST_F(QualityTest, OnAFirstStartTheTenthSlowSampleLowersTheQualityByOne) {
  addSwitcher();
  // Samples fall at 4.0 s + 0.3 s * k: the tenth at 6.7 s.
  runUntil(6.65, [] { return kSlow; });
  EXPECT_EQ(switcher->m_counterMins, 9);
  EXPECT_EQ(e.graphics().qualityLevel(), startLevel);
  runUntil(6.75, [] { return kSlow; });
  EXPECT_EQ(switcher->m_counterMins, 10);
  EXPECT_EQ(e.graphics().qualityLevel(), startLevel - 1);
  EXPECT_FALSE(switcher->isInvoking("proc")) << "sampling stops";
  runUntil(20.0, [] { return kSlow; });
  EXPECT_EQ(e.graphics().qualityLevel(), startLevel - 1) << "one step per installation";

  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "quality_test // START");
  EXPECT_EQ(count("min FPS 20"), 10);
  EXPECT_EQ(count("min FPS"), 10);
  EXPECT_EQ(count("change Quality LevelConfig"), 1);
  EXPECT_EQ(lines.back(), "dev_model " + e.graphics().deviceModel() + " / dev_name " + e.graphics().deviceName());
  EXPECT_EQ(GlobalDataCenter::Instance().GetParamInt("quality_test", 0), 1);
}

TEST_F(QualityTest, NineSlowSamplesLeaveTheQualityAndSamplingEndsWithTheWindow) {
  addSwitcher();
  // Slow frames until nine samples have read slow, then a fast device.
  runUntil(20.0, [this] { return switcher->m_counterMins < 9 ? kSlow : kFast; });
  EXPECT_EQ(switcher->m_counterMins, 9);
  EXPECT_EQ(e.graphics().qualityLevel(), startLevel);
  EXPECT_FALSE(switcher->isInvoking("proc"));
  EXPECT_EQ(count("change Quality LevelConfig"), 0);
  EXPECT_EQ(count("min FPS"), 9);
}

TEST_F(QualityTest, SamplingStopsOnceTheWindowIsOver) {
  addSwitcher();
  runUntil(4.0 + 12.0 - 0.05, [] { return kFast; });
  EXPECT_TRUE(switcher->isInvoking("proc")) << "still inside the window";
  runUntil(4.0 + 12.0 + 0.35, [] { return kFast; });
  EXPECT_FALSE(switcher->isInvoking("proc"));
}

TEST_F(QualityTest, EveryStartResetsTheScoreAndOnlyTheFirstSamples) {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "later start");
    data.setScores(42);
    lines.clear();
    auto& s = addSwitcher();
    e.frame(kFast);
    EXPECT_EQ(data.scores(), 0);
    EXPECT_EQ(data.GetParamInt("quality_test", 0), 1);
    EXPECT_EQ(s.isInvoking("proc"), start == 0);
    EXPECT_EQ(count("quality_test // START"), start == 0 ? 1 : 0);
    e.scene().destroy(s.object());
  }
  runUntil(20.0, [] { return kSlow; });
  EXPECT_EQ(e.graphics().qualityLevel(), startLevel) << "no sample is taken on a later start";
}

TEST_F(QualityTest, CalcFpsIsTheWholePartOfOneOverTheFrameTime) {
  auto& s = addSwitcher();
  for (const auto& [dt, fps] : {std::pair{0.05, 20}, std::pair{0.034, 29}, std::pair{0.1, 10}, std::pair{0.04, 25}}) {
    e.frame(dt);
    EXPECT_EQ(s.CalcFPS(), fps) << dt;
  }
}

}  // namespace
