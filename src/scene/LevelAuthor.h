// Authors the column: the level builder and its catalogues, the shape and finish templates, and the
// spinning holder with the core and the pole.
#pragma once

#include "engine/render/Material.h"
#include "scene/FigureShapeCatalog.h"
#include "scene/SceneRefs.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

class LevelAuthor {
 public:
  /// Distance from the column's axis to the ball's line (x = 0, z = 0): the column stands at
  /// z = -kBallLineRadius, so ring parts pass under the ball as the holder turns.
  static constexpr float kBallLineRadius = 1.0f;
  /// The holder's turning rate, radians per second.
  static constexpr float kSpinSpeed = 1.1f;
  /// Collision layers: figure parts, the finish platform, the pieces of the finish burst.
  static constexpr int kPartLayer = 15;
  static constexpr int kFinishLayer = 14;
  static constexpr int kBurstLayer = 13;
  /// Highest spin of a smashed part, radians per second (its spin is drawn far above this).
  static constexpr float kPartMaxSpin = 14.0f;

  /// Builds the column's objects into `engine` and fills refs.levelObject, refs.level and the
  /// snapshot's "column".
  static void build(engine::Engine& engine, SceneRefs& refs);

  /// A figure template for `shape` under the scene's templates.
  static engine::SceneObject& makeFigureTemplate(engine::Scene& scene, const FigureShape& shape,
                                                 const engine::MaterialPtr& partMaterial,
                                                 const engine::MaterialPtr& shadowMaterial);
  /// The finish platform template with its burst, under the scene's templates.
  static engine::SceneObject& makeFinishTemplate(engine::Scene& scene);
};
