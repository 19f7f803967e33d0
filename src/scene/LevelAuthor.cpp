// The column as authored: objects, templates and references, in the order they depend on each other.
#include "scene/LevelAuthor.h"

#include "effects/BGColorController.h"
#include "effects/ParticleController.h"
#include "effects/RotateComponent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "level/EnemyModleController.h"
#include "level/EnemySkinController.h"
#include "level/LevelController.h"
#include "level/LevelDataCenter.h"
#include "obstacles/DestroyEnemy.h"
#include "obstacles/Enemy.h"
#include "obstacles/EnemyCollision.h"
#include "obstacles/FinishCircle.h"
#include "obstacles/FinishPark.h"
#include "scene/ColumnMeshBuilder.h"
#include "scene/PaletteCatalog.h"
#include "scene/SectorCatalog.h"

#include <array>
#include <cmath>

namespace {

/// The finish burst: pieces on a circle above the platform, thrown out and up.
constexpr int kBurstPieces = 18;
constexpr float kBurstRadius = 1.05f;
constexpr float kBurstOutSpeed = 2.6f;
constexpr float kBurstUpSpeed = 4.2f;
constexpr std::array<const char*, 6> kBurstColours{"#FFD60A", "#F72585", "#4CC9F0", "#80ED99", "#FF9F1C", "#FFFFFF"};

engine::MaterialPtr litMaterial(const char* name, const engine::Color& colour, float gloss) {
  engine::MaterialPtr m = engine::makeMaterial(name, engine::Shader::Lit);
  m->setColor(colour);
  m->setFloat("_Glossiness", gloss);
  return m;
}

/// The shadow under each figure: a dark, see-through flat copy of its ring that never flickers
/// into the figure below.
engine::MaterialPtr shadowMaterial() {
  engine::MaterialPtr m = engine::makeMaterial("Figure shadow", engine::Shader::Unlit, engine::BlendMode::Alpha);
  m->setColor(engine::Color{0.0f, 0.0f, 0.05f, 0.22f});
  m->depthWrite = false;
  m->depthOffset = true;
  m->renderQueue = engine::Material::kQueueTransparent;
  return m;
}

engine::SceneObject& makeBurstTemplate(engine::Scene& scene) {
  engine::SceneObject& burst = scene.create("Finish Burst", &scene.templates());
  burst.setActive(false);  // the platform switches its copy on
  burst.addComponent<DestroyEnemy>();
  const engine::MeshPtr piece = ColumnMeshBuilder::burstPiece();
  for (int i = 0; i < kBurstPieces; ++i) {
    const float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(kBurstPieces);
    const engine::Vec3 out{std::cos(a), 0.0f, std::sin(a)};
    engine::SceneObject& p = scene.create("Piece", &burst);
    p.setLayer(LevelAuthor::kBurstLayer);
    p.setLocalPosition(out * kBurstRadius + engine::Vec3{0.0f, 0.1f, 0.0f});
    p.setLocalEulerAngles({static_cast<float>(i * 37 % 90), static_cast<float>(i * 53 % 360), 0.0f});
    const char* hex = kBurstColours[static_cast<std::size_t>(i) % kBurstColours.size()];
    p.addComponent<engine::MeshRenderer>(piece, litMaterial("Burst piece", BGColorController::HexToColor(hex), 0.6f));
    p.addComponent<engine::BoxCollider>(engine::Vec3{0.09f});
    auto& body = p.addComponent<engine::Rigidbody>();
    body.setMass(0.05f);
    // Every other piece flies a little higher, so the burst reads as a spray, not a ring.
    const float up = kBurstUpSpeed * (i % 2 == 0 ? 1.0f : 1.3f);
    body.setVelocity(out * kBurstOutSpeed + engine::Vec3{0.0f, up, 0.0f});
    body.setAngularVelocity({static_cast<float>(i % 5) - 2.0f, 3.0f, static_cast<float>(i % 3) - 1.0f});
  }
  return burst;
}

}  // namespace

engine::SceneObject& LevelAuthor::makeFigureTemplate(engine::Scene& scene, const FigureShape& shape,
                                                     const engine::MaterialPtr& partMaterial,
                                                     const engine::MaterialPtr& shadowMat) {
  engine::SceneObject& figure = scene.create("Figure " + shape.name, &scene.templates());
  auto& enemy = figure.addComponent<Enemy>();
  enemy.m_numParts = shape.parts;
  enemy.ShadownMat = shadowMat;
  enemy.m_shadowPartMesh = ColumnMeshBuilder::partRim(shape);
  figure.addComponent<ParticleController>();

  engine::SceneObject& part = scene.create("Part", &figure);
  part.setLayer(kPartLayer);
  part.setLocalPosition(ColumnMeshBuilder::partPivot(shape));
  part.addComponent<EnemyCollision>();
  auto& renderer = part.addComponent<engine::MeshRenderer>(ColumnMeshBuilder::part(shape), partMaterial);
  renderer.lods = {{ColumnMeshBuilder::kFarPartDistance, ColumnMeshBuilder::partFar(shape),
                    ColumnMeshBuilder::partFarPieced(shape)}};
  // Solid: drawn opaque, the backdrop behind it is left out.
  renderer.solidHull = ColumnMeshBuilder::partSolid(shape);
  // Its top's inner band mostly lies under the figure above: left out quad by quad where hidden.
  renderer.pieced = ColumnMeshBuilder::partPieced(shape);
  auto& collider = part.addComponent<engine::MeshCollider>(ColumnMeshBuilder::partHull(shape));
  collider.setTrigger(true);
  auto& body = part.addComponent<engine::Rigidbody>();
  body.setConstraints(engine::RigidbodyConstraints::FreezeAll);
  body.setMaxAngularVelocity(kPartMaxSpin);
  return figure;
}

engine::SceneObject& LevelAuthor::makeFinishTemplate(engine::Scene& scene) {
  engine::SceneObject& finish = scene.create("Finish", &scene.templates());
  finish.setTag("Finish");
  finish.setLayer(kFinishLayer);
  finish.addComponent<engine::MeshCollider>(ColumnMeshBuilder::finishHull());
  auto& park = finish.addComponent<FinishPark>();

  engine::SceneObject& body = scene.create("Body", &finish);
  body.setLayer(kFinishLayer);
  body.addComponent<engine::MeshRenderer>(ColumnMeshBuilder::finishBody(),
                                          litMaterial("Finish body", {0.93f, 0.93f, 0.95f, 1.0f}, 0.7f));
  body.addComponent<ParticleController>();
  engine::SceneObject& top = scene.create("Top", &body);
  top.setLayer(kFinishLayer);
  auto& topRenderer = top.addComponent<engine::MeshRenderer>(ColumnMeshBuilder::finishTop(),
                                                             litMaterial("Finish top", engine::Color::white(), 0.4f));
  // Mostly under the figure above, it is left out piece by piece where that certainly hides it.
  topRenderer.pieced = ColumnMeshBuilder::finishTopPieced();
  engine::SceneObject& rim = scene.create("Rim", &body);
  rim.setLayer(kFinishLayer);
  rim.addComponent<engine::MeshRenderer>(ColumnMeshBuilder::finishRim(),
                                         litMaterial("Finish rim", {1.0f, 0.84f, 0.2f, 1.0f}, 0.9f));
  rim.addComponent<FinishCircle>();

  park.m_prefParts = &makeBurstTemplate(scene);
  park.m_coreObj = &body;
  park.m_topObj = &topRenderer;
  return finish;
}

void LevelAuthor::build(engine::Engine& engine, SceneRefs& refs) {
  engine::Scene& scene = engine.scene();

  // The column: a holder turning about its own axis behind the ball's line, with the core (the
  // figures and the finish) and the pole beside it.
  engine::SceneObject& level = scene.create("Level");
  engine::SceneObject& holder = scene.create("Holder", &level);
  holder.setLocalPosition({0.0f, 0.0f, -kBallLineRadius});
  holder.addComponent<RotateComponent>().m_speed = kSpinSpeed;
  engine::SceneObject& core = scene.create("Core", &holder);
  engine::SceneObject& pole = scene.create("Pole", &holder);
  auto& poleRenderer = pole.addComponent<engine::MeshRenderer>(
      ColumnMeshBuilder::pole(), litMaterial("Pole", {0.96f, 0.96f, 0.98f, 1.0f}, 0.5f));
  // Solid and always opaque: the backdrop behind it is left out.
  poleRenderer.solidCore = {ColumnMeshBuilder::poleCoreRadius(), -1.0f, 1.0f};

  // Templates: one figure per shape, and the finish platform.
  const engine::MaterialPtr partMaterial = litMaterial("Figure part", engine::Color::white(), 0.55f);
  const engine::MaterialPtr shadowMat = shadowMaterial();
  auto& shapes = level.addComponent<EnemyModleController>();
  for (const FigureShape& shape : FigureShapeCatalog::all()) {
    shapes.m_list.push_back(&makeFigureTemplate(scene, shape, partMaterial, shadowMat));
  }
  level.addComponent<EnemySkinController>().m_list = PaletteCatalog::all();
  level.addComponent<LevelDataCenter>();

  auto& builder = level.addComponent<LevelController>();
  builder.m_prefFinish = &makeFinishTemplate(scene);
  builder.m_objCylinder = &pole;
  builder.m_objCore = &core;
  builder.m_settings = SectorCatalog::opening();
  builder.m_seetingsLoop = SectorCatalog::loop();

  refs.levelObject = &level;
  refs.level = &builder;
}
