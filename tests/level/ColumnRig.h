// A built column for tests and benchmarks: the authored level objects in an engine with physics.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "level/EnemyModleController.h"
#include "level/EnemySkinController.h"
#include "level/LevelController.h"
#include "obstacles/Enemy.h"
#include "scene/LevelAuthor.h"
#include "scene/SceneRefs.h"

#include <memory>
#include <vector>

namespace testing_support {

struct ColumnRig {
  ColumnRig() {
    engine.addSystem(std::make_unique<engine::PhysicsWorld>());
    LevelAuthor::build(engine, refs);
    level = refs.level;
    core = level->m_objCore;
  }

  /// Builds level `n` with its authored shape and palette; answers the figure count.
  int build(int n) {
    return level->Build(n, EnemySkinController::Instance()->GetSkin(n), EnemyModleController::Instance()->GetShape(n));
  }
  /// The figures under the core, top to bottom (the finish platform left out).
  std::vector<Enemy*> figures() const {
    std::vector<Enemy*> out;
    for (std::size_t i = 0; i < core->childCount(); ++i) {
      if (auto* e = core->child(i)->getComponent<Enemy>()) {
        out.push_back(e);
      }
    }
    return out;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.frame(1.0 / 60.0);
    }
  }

  engine::Engine engine;
  SceneRefs refs;
  LevelController* level = nullptr;
  engine::SceneObject* core = nullptr;
};

}  // namespace testing_support
