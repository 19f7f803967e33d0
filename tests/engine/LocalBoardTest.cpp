// The local board: the best ten scores and each award once, kept in the data dir across starts,
// shown together with a board file written by hand.
#include "engine/core/Log.h"
#include "engine/native/LocalBoard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::LocalBoard;

// The two board files and a log whose warnings are kept for checking. Opening a second board on
// the same directory plays the part of a new start of the game.
struct Board {
  testing_support::TempDir dir;
  engine::Log log;
  std::vector<std::string> warnings;
  Board() {
    // The sink holds this object's address, so a Board has to stay where it was built.
    log.addSink([this](engine::LogLevel level, std::string_view t) {
      if (level >= engine::LogLevel::Warn) {
        warnings.emplace_back(t);
      }
    });
  }
  std::filesystem::path kept() const { return dir.path() / "records.json"; }
  std::filesystem::path hand() const { return dir.path() / "board.json"; }
  LocalBoard open() { return LocalBoard(kept(), hand(), log); }
};

TEST(LocalBoard, KeepsTheBestTenScoresBestFirstAcrossStarts) {
  Board b;
  {
    LocalBoard board = b.open();
    // Eleven scores for ten places: the 1 drops out, both 40s stay, and the tenth place is left at
    // 2. The level is derived from the score, so 40 gets level 1.
    for (int s : {5, 40, 12, 40, 3, 7, 9, 11, 2, 30, 1}) {
      board.submitScore(s, s % 4 + 1, "2026-12-24");
    }
    EXPECT_FALSE(board.submitScore(1, 1, "2026-12-24"));  // not better than the tenth
    EXPECT_FALSE(board.submitScore(0, 1, "2026-12-24"));  // nothing scored is no entry
    // 8 beats the tenth score, 2, and pushes it out. It lands between 9 and 7, at index 6, where
    // its level and date are checked below.
    EXPECT_TRUE(board.submitScore(8, 9, "2026-12-25"));
  }
  LocalBoard again = b.open();
  ASSERT_EQ(again.scores().size(), LocalBoard::kEntries);
  std::vector<long long> order;
  for (const auto& s : again.scores()) {
    order.push_back(s.score);
  }
  EXPECT_EQ(order, (std::vector<long long>{40, 40, 30, 12, 11, 9, 8, 7, 5, 3}));
  EXPECT_EQ(again.scores()[6].level, 9);
  EXPECT_EQ(again.scores()[6].date, "2026-12-25");
  EXPECT_EQ(again.rankingLines().front(), "1. LEVEL 1, 2026-12-24  40");
}

TEST(LocalBoard, AnAwardIsKeptOnceWithTheDayItWasEarned) {
  Board b;
  {
    LocalBoard board = b.open();
    EXPECT_TRUE(board.unlock("first_smash", "FIRST SMASH", "2026-12-24"));
    // The id decides whether an award is already held, so the later day does not replace the
    // first. An empty id is refused.
    EXPECT_FALSE(board.unlock("first_smash", "FIRST SMASH", "2026-12-25"));
    EXPECT_FALSE(board.unlock("", "NOTHING", "2026-12-25"));
  }
  LocalBoard again = b.open();
  ASSERT_EQ(again.awards().size(), 1u);
  EXPECT_EQ(again.awardLines(), std::vector<std::string>{"[X] FIRST SMASH  2026-12-24"});
}

TEST(LocalBoard, AHandWrittenBoardReadsAsBeforeBesideWhatTheGameKept) {
  Board b;
  std::ofstream(b.hand()) << R"({"ranking":[{"name":"ANA","score":120},{"name":"BO","score":80},{"bad":1}],)"
                          << R"("achievements":[{"name":"LEVEL 99","done":true},{"name":"SECRET"}]})";
  LocalBoard board = b.open();
  EXPECT_EQ(board.rankingLines(), (std::vector<std::string>{"1. ANA  120", "2. BO  80"}));
  EXPECT_EQ(board.awardLines(), (std::vector<std::string>{"[X] LEVEL 99", "[ ] SECRET"}));
  // Kept and hand-written scores are ranked together and numbered after merging, so 95 goes
  // between 120 and 80 and BO moves from second to third. Awards are not ranked: the game's own
  // come first.
  board.submitScore(95, 4, "2026-12-24");
  board.unlock("first_smash", "FIRST SMASH", "2026-12-24");
  EXPECT_EQ(board.rankingLines(), (std::vector<std::string>{"1. ANA  120", "2. LEVEL 4, 2026-12-24  95", "3. BO  80"}));
  EXPECT_EQ(board.awardLines().front(), "[X] FIRST SMASH  2026-12-24");
  // The malformed ranking entry is skipped without a warning, unlike a kept file that cannot be
  // parsed.
  EXPECT_TRUE(b.warnings.empty());
}

TEST(LocalBoard, ABrokenKeptFileStartsEmptyWithAWarningAndIsReplacedWhole) {
  Board b;
  std::ofstream(b.kept()) << "{ half a file";
  LocalBoard board = b.open();
  EXPECT_TRUE(board.scores().empty());
  ASSERT_EQ(b.warnings.size(), 1u);
  EXPECT_NE(b.warnings[0].find("records.json"), std::string::npos);
  board.submitScore(10, 1, "2026-12-24");
  // The first board is still alive here, so the score must have reached the disk during
  // submitScore, not on destruction. Reading it back also shows that nothing of the broken text
  // remains.
  EXPECT_EQ(b.open().scores().size(), 1u);
  // A save must leave no ".new" file beside the kept one.
  EXPECT_FALSE(std::filesystem::exists(b.kept().string() + ".new"));
}

}  // namespace
