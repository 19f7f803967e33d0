// The palette record: the colours of one level's figures, walls, ball and backdrop.
#pragma once

#include "engine/core/Math.h"

struct EnemySkinColor {
  engine::Color colBG1;
  engine::Color colBG2;
  engine::Color colWall;
  engine::Color colBall;
  engine::Color colObj1;
  engine::Color colObj2;
  engine::Color colObj3;  ///< Held in the record; nothing reads it.
};
