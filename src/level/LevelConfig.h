// One entry of the "levels" resource. The game keeps the list but plays from the sector records.
#pragma once

#include <vector>

struct LevelConfig {
  int numCars = 6;
  int numSegments = 3;
  float carSpeed = 2.0f;
  float minCarDistance = 2.0f;
  float maxCarDistance = 5.0f;
  std::vector<int> listParts;
  std::vector<int> listFinishParts;

  friend bool operator==(const LevelConfig&, const LevelConfig&) = default;
};
