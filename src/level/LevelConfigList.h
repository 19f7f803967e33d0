// The root of the "levels" resource: {"levels": [LevelConfig, ...]}.
#pragma once

#include "level/LevelConfig.h"

#include <vector>

struct LevelConfigList {
  std::vector<LevelConfig> levels;
};
