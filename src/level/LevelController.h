// The level builder: a column of figures with its finish platform and pole, for a level number.
// (Operations the game flow calls; the builder itself is being built.)
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "level/EnemySkinColor.h"

class LevelController : public engine::ComponentOf<LevelController> {
 public:
  /// Builds level `iLevel` with palette `skin` and figure template `shape`; answers the number of
  /// figures placed.
  virtual int Build(int iLevel, const EnemySkinColor& skin, engine::SceneObject* shape) {
    (void)iLevel;
    (void)skin;
    (void)shape;
    return 0;
  }
  /// Position of the top figure still standing; the zero vector when none stands.
  virtual engine::Vec3 TopFigurePos() const { return engine::Vec3{0.0f}; }
  /// Shows the next hidden figure.
  virtual void UpdateVisible() {}
};
