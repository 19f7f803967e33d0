// Figures copied from authored templates into a column core under a holder, with physics.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "obstacles/Enemy.h"
#include "obstacles/EnemyCollision.h"
#include "scene/FigureShapeCatalog.h"
#include "scene/LevelAuthor.h"

#include <memory>

namespace testing_support {

struct FigureRig {
  FigureRig() {
    engine.addSystem(std::make_unique<engine::PhysicsWorld>());
    holder = &engine.scene().create("Holder");
    holder->setLocalPosition({0.0f, 0.0f, -LevelAuthor::kBallLineRadius});
    core = &engine.scene().create("Core", holder);
    partMaterial = engine::makeMaterial("Part");
    shadowMaterial = engine::makeMaterial("Shadow", engine::Shader::Unlit, engine::BlendMode::Alpha);
  }

  /// The first catalogue shape, with `parts` parts.
  engine::SceneObject& figureTemplate(int parts) {
    FigureShape shape = FigureShapeCatalog::all().front();
    shape.parts = parts;
    return LevelAuthor::makeFigureTemplate(engine.scene(), shape, partMaterial, shadowMaterial);
  }
  /// A copy of a `parts`-part template in the core at height `y`, turned `yaw` radians.
  Enemy& figure(int parts, float y = 0.0f, float yaw = 0.0f) { return copy(figureTemplate(parts), y, yaw); }
  /// A copy of `figureTemplate` in the core at height `y`, turned `yaw` radians.
  Enemy& copy(const engine::SceneObject& figureTemplate, float y, float yaw) {
    engine::SceneObject& copy = engine.scene().instantiate(figureTemplate, core);
    copy.setLocalPosition({0.0f, y, 0.0f});
    copy.setLocalRotation(glm::angleAxis(yaw, engine::Vec3{0.0f, 1.0f, 0.0f}));
    return *copy.getComponent<Enemy>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.frame(1.0 / 60.0);
    }
  }

  engine::Engine engine;
  engine::SceneObject* holder = nullptr;
  engine::SceneObject* core = nullptr;
  engine::MaterialPtr partMaterial;
  engine::MaterialPtr shadowMaterial;
};

}  // namespace testing_support
