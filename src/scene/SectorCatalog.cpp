// Difficulty rises through the lists: longer columns, fewer free figures at the top, denser walls,
// shorter and more frequent walled sectors.
#include "scene/SectorCatalog.h"

const std::vector<EnemyConfig>& SectorCatalog::opening() {
  // The first levels teach fire mode: a wall-free top long enough for a press held from the start
  // to light it (the meter lights at about the 17th smash of a streak). The free top shortens two
  // figures an entry, so that by the loop list fire mode is a reward for timing presses between
  // the walls.
  static const std::vector<EnemyConfig> list = {
      //  length startEmpty fillMain sectorFill sectorLenMin sectorLenMax sectorLenRandom
      {40, 20, 10, 45, 6, 20, 5},  // levels 0 and 1
      {44, 18, 12, 48, 6, 19, 5},
      {48, 16, 14, 52, 6, 18, 5},
      {52, 14, 16, 55, 6, 18, 5},
      {56, 12, 18, 58, 5, 17, 5},
      {60, 10, 20, 60, 5, 17, 4},
      {66, 8, 22, 62, 5, 16, 4},
      {72, 6, 24, 64, 5, 16, 4},
      {80, 5, 26, 66, 5, 15, 4},
      {90, 4, 28, 68, 4, 15, 4},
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
