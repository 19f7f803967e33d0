// The level builder: turns a level number into a column of figures with its finish platform and
// pole, following the sector plan (which record governs a level, where the walls go, how large each
// figure is), and keeps the top 30 figures active, revealing one more per smash.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "level/EnemyConfig.h"
#include "level/EnemySkinColor.h"

#include <string>
#include <vector>

class Enemy;
class FinishPark;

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

  // -- Column assembly

  /// If set, every figure is copied from it instead of from the level's shape.
  engine::SceneObject* m_prefBrick = nullptr;
  /// The finish platform template (carries FinishPark).
  engine::SceneObject* m_prefFinish = nullptr;
  /// The central pole, a mesh two units tall centred on its origin; sized and placed by each build.
  /// Not a child of the core (a build clears the core).
  engine::SceneObject* m_objCylinder = nullptr;
  /// The column core: parent of every figure and of the finish platform, in build order.
  engine::SceneObject* m_objCore = nullptr;
  /// Vertical distance between consecutive figures, in the core's local units.
  float m_offset = 0.28f;
  /// Turn between consecutive figures about the vertical axis, radians.
  float m_rotateStep = 2.0f;
  /// The shape template of the current build.
  engine::SceneObject* m_currShape = nullptr;
  /// Figures standing active after a build; each smash reveals one more.
  static constexpr int kActiveFigures = 30;

  /// Clears the old column and builds level `iLevel` with palette `skin` and figure template
  /// `shape`; answers the record's length (the figure count the progress bar counts against).
  virtual int Build(int iLevel, const EnemySkinColor& skin, engine::SceneObject* shape);
  /// World position of the highest figure still standing (the finish platform once every figure is
  /// gone), or the zero vector.
  virtual engine::Vec3 TopFigurePos() const;
  /// Switches on the first hidden child of the core.
  virtual void UpdateVisible();
  /// Destroys every child of the core.
  void Clear();
  /// Builds figures i..i+len-1 of a `fullLen` column with wall percentage `fill`, blending the
  /// breakable colour from c1 (top) to c2 (bottom), walls in cW; answers the last one's local
  /// position, or zero when none was built.
  engine::Vec3 BuildSector(int i, int len, int fullLen, int levelNum, int fill, const engine::Color& c1,
                           const engine::Color& c2, const engine::Color& cW);
  /// Copies one figure into the core at `pos`, turned `rotate` radians about the vertical axis.
  Enemy* CreateFigure(const engine::Vec3& pos, float rotate);
  /// Copies the finish platform into the core at `pos` and tints its top with `col`.
  void CreateFinish(const engine::Vec3& pos, const engine::Color& col);

  /// A figure as it was built: what the state snapshot reports of it once it is gone.
  struct BuiltFigure {
    int k = 0;
    engine::Handle<Enemy> figure;
    engine::Vec3 pos{0.0f};
    float scale = 1.0f;
    float rot = 0.0f;
    int parts = 0;
    std::string walls;
  };
  /// The figures of the column last built, top to bottom, smashed ones included.
  const std::vector<BuiltFigure>& Built() const { return m_built; }
  /// The finish platform of the column last built, or nullptr.
  const FinishPark* Finish() const { return m_finish.get(); }
  /// One character a part, in the figure's order: '1' a wall, '0' a part that breaks.
  static std::string WallsOf(const Enemy& figure);

 private:
  std::vector<BuiltFigure> m_built;
  engine::Handle<FinishPark> m_finish;
};
