// The player's records for the local board: the score of every run that ends in a crash goes to
// the activity's ranking, and each award of the table below is reported once, the first time the
// player earns it. Which awards were reported is kept in the store ("award_" + id, 1), so a
// reinstalled board hears of them again only when earned again.
#pragma once

#include <string_view>

class PlayerRecords {
 public:
  /// One award: its id for the activity and the store, and its title as the board shows it.
  struct Award {
    std::string_view id;
    std::string_view title;
  };
  static constexpr Award kFirstSmash{"first_smash", "FIRST SMASH"};
  static constexpr Award kFirstFire{"first_fire", "ON FIRE: FIRST FIRE MODE"};
  static constexpr Award kLevel5{"level_5", "LEVEL 5 REACHED"};
  static constexpr Award kLevel10{"level_10", "LEVEL 10 REACHED"};
  static constexpr Award kLevel25{"level_25", "LEVEL 25 REACHED"};
  static constexpr Award kCleanLevel{"clean_level", "A LEVEL WITHOUT A CONTINUE"};
  static constexpr Award kComeback{"comeback", "A LEVEL FINISHED AFTER A CONTINUE"};
  static constexpr Award kScore100{"score_100", "100 POINTS IN ONE RUN"};

  /// A figure was smashed; `scores` is the run's score after it.
  static void onSmash(int scores);
  /// Fire mode lit.
  static void onFire();
  /// A level was built for play (start-up, restart, next level).
  static void onLevel(int level);
  /// The finish was reached; `continued`: the attempt used its continue.
  static void onFinish(bool continued);
  /// The run ended in a crash with `scores` on `level`: the score goes to the ranking.
  static void onCrash(int scores, int level);

  /// Reports `award` unless it was reported before; answers whether it did now.
  static bool Earn(const Award& award);
};
