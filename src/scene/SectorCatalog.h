// The sector records as authored data: the opening list (two levels per entry) and the loop list
// that cycles after it, each getting harder further down.
#pragma once

#include "level/EnemyConfig.h"

#include <vector>

class SectorCatalog {
 public:
  /// Entry 0 is the record with its default values; later entries are longer and more walled.
  static const std::vector<EnemyConfig>& opening();
  /// Cycled once the opening list is used up; `length` is set by the level builder (100..200).
  static const std::vector<EnemyConfig>& loop();
};
