// Difficulty rises through the lists: longer columns, fewer free figures at the top, denser walls,
// shorter and more frequent walled sectors.
#include "scene/SectorCatalog.h"

const std::vector<EnemyConfig>& SectorCatalog::opening() {
  static const std::vector<EnemyConfig> list = {
      //  length startEmpty fillMain sectorFill sectorLenMin sectorLenMax sectorLenRandom
      EnemyConfig{},  // 40, 5, 10, 50, 6, 20, 5: levels 0 and 1
      {44, 5, 12, 52, 6, 19, 5},
      {48, 5, 14, 54, 6, 18, 5},
      {52, 4, 16, 56, 6, 18, 5},
      {56, 4, 18, 58, 5, 17, 5},
      {60, 4, 20, 60, 5, 17, 4},
      {66, 3, 22, 62, 5, 16, 4},
      {72, 3, 24, 64, 5, 16, 4},
      {80, 3, 26, 66, 5, 15, 4},
      {90, 3, 28, 68, 4, 15, 4},
  };
  return list;
}

const std::vector<EnemyConfig>& SectorCatalog::loop() {
  static const std::vector<EnemyConfig> list = {
      {100, 3, 26, 64, 6, 18, 4},
      {100, 3, 30, 66, 5, 17, 4},
      {100, 2, 32, 68, 5, 16, 4},
      {100, 2, 35, 70, 5, 15, 3},
      {100, 2, 38, 72, 4, 14, 3},
  };
  return list;
}
