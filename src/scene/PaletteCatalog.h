// The level palettes as authored data: backdrop, walls, ball and the column's top-to-bottom blend.
#pragma once

#include "level/EnemySkinColor.h"

#include <vector>

class PaletteCatalog {
 public:
  /// The palettes in catalogue order (level n takes palette n mod count).
  static const std::vector<EnemySkinColor>& all();
};
