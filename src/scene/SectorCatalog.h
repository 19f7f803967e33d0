// The sector records as authored data: the opening list (two levels per entry) and the loop list
// that cycles after it, each getting harder further down.
#pragma once

#include "level/EnemyConfig.h"

#include <vector>

class SectorCatalog {
 public:
  /// Entry 0 has a wall-free top that a held press lights fire mode on; later entries are longer,
  /// more walled and freer of walls only at fewer figures at the top.
  static const std::vector<EnemyConfig>& opening();
  /// Cycled once the opening list is used up; `length` is set by the level builder (100..200).
  static const std::vector<EnemyConfig>& loop();
};
