// The sector record: how long a level's column is and how densely its runs of figures are walled.
#pragma once

/// One entry of the level builder's opening or loop list. Lengths count figures; fills are wall
/// percentages 0..100 (the chance that a part of a masked figure is a wall part).
struct EnemyConfig {
  /// Figures in the column; for loop entries rewritten each time the entry is picked.
  int length = 40;
  /// Figures at the top built with no wall parts.
  int startEmpty = 5;
  /// Wall percentage of a main run (the short runs between sectors).
  int fillMain = 10;
  /// Wall percentage of a sector run (the longer runs).
  int sectorFill = 50;
  /// Shortest sector run, inclusive.
  int sectorLenMin = 6;
  /// Longest sector run, exclusive (the default gives 6 to 19 figures).
  int sectorLenMax = 20;
  /// Main run lengths are 0 up to this, exclusive (the default gives 0 to 4 figures).
  int sectorLenRandom = 5;

  friend bool operator==(const EnemyConfig&, const EnemyConfig&) = default;
};
