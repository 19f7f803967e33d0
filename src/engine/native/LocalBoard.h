// The desktop's local board: the player's best scores and the awards the game reported, kept in a
// JSON file of the data dir, merged for showing with a board file written by hand.
//
// Kept file (written by the game, replaced whole on every change):
//   {"scores": [{"score": 42, "level": 3, "date": "2026-12-24"}, ...],   best first, at most ten
//    "awards": [{"id": "first_smash", "title": "FIRST SMASH", "date": "2026-12-24"}, ...]}
// Hand-written board file (read only, as before): {"ranking": [{"name", "score"}...],
//   "achievements": [{"name", "done"}...]}.
#pragma once

#include "engine/core/Json.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Log;

class LocalBoard {
 public:
  /// Scores kept, and lines a board shows, at most.
  static constexpr std::size_t kEntries = 10;

  struct Score {
    long long score = 0;
    int level = 0;
    std::string date;  ///< YYYY-MM-DD, local time.
  };
  struct Award {
    std::string id;
    std::string title;
    std::string date;
  };

  /// `kept`: the file the game's records live in; `handWritten`: the board file read as before.
  /// Either may be empty for none.
  LocalBoard(std::filesystem::path kept, std::filesystem::path handWritten, Log& log);

  /// Keeps `score` reached at `level` on `date` when it is among the best ten. Answers whether
  /// it was kept.
  bool submitScore(long long score, int level, const std::string& date);
  /// Keeps an award the first time it is reported; later reports of the same id change nothing.
  bool unlock(const std::string& id, const std::string& title, const std::string& date);

  /// The lines of the ranking card: kept and hand-written scores together, best first.
  std::vector<std::string> rankingLines() const;
  /// The lines of the awards card: kept awards, then the hand-written entries.
  std::vector<std::string> awardLines() const;

  const std::vector<Score>& scores() const { return m_scores; }
  const std::vector<Award>& awards() const { return m_awards; }

  /// Today's date in local time, YYYY-MM-DD.
  static std::string today();

 private:
  void load();
  void save() const;
  /// The hand-written file's array under `key`, or an empty one (with a warning when the file
  /// is there but is not a board).
  Json handWritten(const char* key) const;

  std::filesystem::path m_kept;
  std::filesystem::path m_handWritten;
  Log& m_log;
  std::vector<Score> m_scores;
  std::vector<Award> m_awards;
};

}  // namespace engine
