// The level builder: turns a level number into a column of figures with its finish platform and
// pole, following the sector plan (which record governs a level, where the walls go, how large each
// figure is).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "level/EnemyConfig.h"
#include "level/EnemySkinColor.h"

#include <vector>

class LevelController : public engine::ComponentOf<LevelController> {
 public:
  /// Entries of the wall mask; also the most parts a figure may have.
  static constexpr int kMaskSize = 10;

  LevelController() = default;

  // -- Sector plan

  /// Fixed record selection: when 0 or more every level uses the record it names (opening list
  /// first, then the loop list); negative is off.
  int m_selectLevel = -1;
  /// The opening list: entry e serves levels 2e and 2e + 1.
  std::vector<EnemyConfig> m_settings;
  /// The loop list, cycled once the opening list is used up; must not be empty then.
  std::vector<EnemyConfig> m_seetingsLoop;
  /// The wall mask, reused for every sector: always kMaskSize entries, 1 = wall part, 0 = breakable.
  std::vector<int> m_mask = std::vector<int>(kMaskSize, 0);

  /// The record that governs level `i`. Picking a loop entry writes the level's column length
  /// (100 + 2 per loop level, at most 200) into that entry.
  EnemyConfig GetSettings(int i);
  /// Rewrites entries 0..count-1 of `list` with walls drawn at `percFill` percent; every figure
  /// keeps a breakable part, and a sector starting in the upper half (`depth` < 0.5, 0 at the top)
  /// with four or more parts gets a second one where it would otherwise have only one.
  void FillArrayWall(std::vector<int>& list, int count, int percFill, float depth);
  /// The scale factor of figure `i` of `count` in level `level`: a sine wave along the column fixed
  /// by the level number, in [0.9, 1.1]. Its draws come from a generator of their own.
  float GetScale(int i, int count, int level) const;

  // -- Column assembly (being built on the obstacle figures; until then no column is placed)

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
