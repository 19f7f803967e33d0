// The sector plan: which record governs a level, where a sector's walls go, how large each figure is.
#include "engine/core/Engine.h"
#include "level/LevelController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

class SectorPlan : public ::testing::Test {
 protected:
  SectorPlan() {
    m_engine.log().addSink([this](engine::LogLevel, std::string_view text) { m_lines.emplace_back(text); });
    level = &m_engine.scene().create("Level").addComponent<LevelController>();
  }

  /// An opening list of `c` entries told apart by startEmpty (0, 1, 2, ...).
  void openingList(int c) {
    level->m_settings.clear();
    for (int e = 0; e < c; ++e) {
      EnemyConfig cfg;
      cfg.startEmpty = e;
      level->m_settings.push_back(cfg);
    }
  }
  /// A loop list of `n` entries told apart by fillMain (100, 101, ...).
  void loopList(int n) {
    level->m_seetingsLoop.clear();
    for (int e = 0; e < n; ++e) {
      EnemyConfig cfg;
      cfg.fillMain = 100 + e;
      level->m_seetingsLoop.push_back(cfg);
    }
  }
  int count(std::string_view line) const {
    return static_cast<int>(std::count(m_lines.begin(), m_lines.end(), std::string(line)));
  }

  engine::Engine m_engine;
  std::vector<std::string> m_lines;
  LevelController* level = nullptr;
};

int sum(const std::vector<int>& mask, int count) {
  return std::accumulate(mask.begin(), mask.begin() + count, 0);
}

TEST_F(SectorPlan, ConsecutiveLevelPairsShareAnOpeningEntry) {
  openingList(4);
  loopList(2);
  for (int e = 0; e < 4; ++e) {
    EXPECT_EQ(level->GetSettings(2 * e).startEmpty, e) << "level " << 2 * e;
    EXPECT_EQ(level->GetSettings(2 * e + 1).startEmpty, e) << "level " << 2 * e + 1;
  }
  EXPECT_EQ(count("SN= 0"), 2);
  EXPECT_EQ(count("SN= 3"), 2);
}

TEST_F(SectorPlan, LoopLevelsGrowTwoFiguresALevelFromOneHundredToTwoHundred) {
  openingList(3);
  loopList(4);
  struct Case {
    int level;
    int entry;
    int length;
  };
  const Case cases[] = {{6, 0, 100}, {7, 1, 102}, {8, 2, 104}, {55, 1, 198}, {56, 2, 200}, {57, 3, 200}, {1000, 2, 200}};
  for (const Case& c : cases) {
    const EnemyConfig cfg = level->GetSettings(c.level);
    EXPECT_EQ(cfg.fillMain, 100 + c.entry) << "level " << c.level;
    EXPECT_EQ(cfg.length, c.length) << "level " << c.level;
    // The length is written into the shared loop entry itself.
    EXPECT_EQ(level->m_seetingsLoop[static_cast<std::size_t>(c.entry)].length, c.length);
  }
}

TEST_F(SectorPlan, AnEmptyOpeningListTakesEveryLevelFromTheLoop) {
  openingList(0);
  loopList(3);
  EXPECT_EQ(level->GetSettings(1).fillMain, 101);
  EXPECT_EQ(level->GetSettings(1).length, 102);
}

TEST_F(SectorPlan, SelectLevelFixesTheRecordWithoutGrowingIt) {
  openingList(3);
  loopList(3);
  level->m_seetingsLoop[1].length = 77;
  level->m_selectLevel = 1;
  EXPECT_EQ(level->GetSettings(40).startEmpty, 1);
  level->m_selectLevel = 3 + 1;
  const EnemyConfig cfg = level->GetSettings(40);
  EXPECT_EQ(cfg.fillMain, 101);
  EXPECT_EQ(cfg.length, 77);
}

TEST_F(SectorPlan, ARecordThatCannotBeFoundFallsBackToTheDefaultAndSaysSo) {
  openingList(1);
  loopList(0);
  EXPECT_EQ(level->GetSettings(2), EnemyConfig{});
  level->m_selectLevel = 9;
  EXPECT_EQ(level->GetSettings(0), EnemyConfig{});
  EXPECT_EQ(std::count_if(m_lines.begin(), m_lines.end(),
                          [](const std::string& l) { return l.rfind("level: ", 0) == 0; }),
            2);
}

TEST_F(SectorPlan, NoWallsAtZeroPercent) {
  for (int count : {1, 4, 8, 10}) {
    std::vector<int> mask(10, 1);
    level->FillArrayWall(mask, count, 0, 0.0f);
    EXPECT_EQ(sum(mask, count), 0) << count << " parts";
    // Entries past the part count keep what they held.
    EXPECT_EQ(sum(mask, 10), 10 - count);
  }
  EXPECT_EQ(count("ADD RAND"), 0);
}

TEST_F(SectorPlan, AllWallsLeaveOneGapAndHighUpASecondOneApartFromIt) {
  int secondGaps = 0;
  for (int run = 0; run < 200; ++run) {
    std::vector<int> mask(10, 0);
    level->FillArrayWall(mask, 8, 100, 0.2f);
    const int breakable = 8 - sum(mask, 8);
    ASSERT_GE(breakable, 1);
    ASSERT_LE(breakable, 2);
    if (breakable == 2) {
      ++secondGaps;
      int first = -1;
      int second = -1;
      for (int p = 0; p < 8; ++p) {
        if (mask[static_cast<std::size_t>(p)] == 0) {
          (first < 0 ? first : second) = p;
        }
      }
      // Normally apart; only a tenth draw next to the first gap may widen it.
      if (second - first == 1) {
        continue;
      }
      EXPECT_GT(second - first, 1);
    }
  }
  EXPECT_EQ(count("ADD RAND"), 200);
  // A candidate beyond the part count (8 and 9 of 0..9) leaves one gap, so not every mask gets two.
  EXPECT_GT(secondGaps, 100);
  EXPECT_LT(secondGaps, 200);
}

TEST_F(SectorPlan, NoSecondGapHalfwayDownOrBelowOrWithThreePartsOrFewer) {
  struct Case {
    int count;
    float depth;
  };
  const Case cases[] = {{8, 0.5f}, {8, 0.9f}, {10, 0.5f}, {3, 0.0f}, {2, 0.1f}, {1, 0.0f}};
  for (const Case& c : cases) {
    for (int run = 0; run < 20; ++run) {
      std::vector<int> mask(10, 1);
      level->FillArrayWall(mask, c.count, 100, c.depth);
      EXPECT_EQ(sum(mask, c.count), c.count - 1) << c.count << " parts at depth " << c.depth;
    }
  }
  EXPECT_EQ(count("ADD RAND"), 0);
}

TEST_F(SectorPlan, HalfTheWallsAtFiftyPercent) {
  int walls = 0;
  for (int run = 0; run < 400; ++run) {
    std::vector<int> mask(10, 0);
    level->FillArrayWall(mask, 10, 50, 0.9f);
    walls += sum(mask, 10);
  }
  // 4000 parts at 50 %, a little less for the forced gaps: well inside 45..55 %.
  EXPECT_GT(walls, 1800);
  EXPECT_LT(walls, 2200);
}

TEST_F(SectorPlan, ScaleWaveIsRepeatableAndStaysWithinTenPercent) {
  for (int lvl : {1, 2, 17, 300}) {
    for (int i = 0; i < 200; i += 7) {
      const float s = level->GetScale(i, 200, lvl);
      EXPECT_EQ(s, level->GetScale(i, 200, lvl));
      EXPECT_GE(s, 0.9f);
      EXPECT_LE(s, 1.1f);
    }
    const float top = level->GetScale(0, 40, lvl);
    EXPECT_GE(top, 0.9f);
    EXPECT_LE(top, 1.0f);
  }
  EXPECT_NE(level->GetScale(10, 40, 1), level->GetScale(10, 40, 2));
}

TEST_F(SectorPlan, ScaleWaveAndLayoutDrawFromSeparateSequences) {
  // Layout draws in between do not move the wave...
  const float before = level->GetScale(10, 40, 5);
  std::vector<int> mask(10, 0);
  level->FillArrayWall(mask, 10, 50, 0.9f);
  EXPECT_EQ(level->GetScale(10, 40, 5), before);

  // ...and the wave does not move the layout: two builders with the same seed draw the same masks
  // whether or not one of them computed scales first.
  engine::Engine other;
  auto& plain = other.scene().create("Level").addComponent<LevelController>();
  engine::Engine same;
  auto& scaled = same.scene().create("Level").addComponent<LevelController>();
  (void)scaled.GetScale(3, 40, 9);
  (void)scaled.GetScale(4, 40, 9);
  for (int run = 0; run < 5; ++run) {
    std::vector<int> a(10, 0);
    std::vector<int> b(10, 0);
    plain.FillArrayWall(a, 10, 50, 0.9f);
    scaled.FillArrayWall(b, 10, 50, 0.9f);
    EXPECT_EQ(a, b);
  }
}

}  // namespace
