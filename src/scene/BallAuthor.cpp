// The ball as authored: one object carrying the mover, the body and physics, with its skins and
// effects as children, and the templates it copies (puff, broken ball, splash mark).
#include "scene/BallAuthor.h"

#include "ball/BasicBulletHoles.h"
#include "ball/DecalControl.h"
#include "ball/FireBallProc.h"
#include "ball/PlayerController.h"
#include "ball/PlayerMover.h"
#include "effects/ParticleController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"
#include "flow/GameController.h"
#include "scene/BallMeshBuilder.h"
#include "scene/BallSkinCatalog.h"
#include "scene/BallSkinLook.h"
#include "scene/BallSkinMaterialBuilder.h"

#include <memory>
#include <string>

namespace {

using engine::Color;
using engine::ParticleSystem;
using engine::SceneObject;
using engine::Vec3;

constexpr float kRadius = BallAuthor::kBallRadius;

/// The mover's settings: rest 0.3 below the attack position, driving at 6 units per second.
constexpr float kStepSize = 0.3f;
constexpr float kDriveSpeed = 6.0f;

/// The trail: a short ribbon a little narrower than the ball.
constexpr float kTrailTime = 0.3f;
constexpr float kTrailWidth = 1.6f * kRadius;

/// The broken ball: 4 wedges around by 2 bands; the pieces are light and fall under gravity.
constexpr int kPieceSlices = 4;
constexpr int kPieceStacks = 2;
constexpr float kPieceMass = 0.1f;

/// The splash mark: about 1 unit across in the template, shown at 0.5 on the finish platform and
/// 0.4..0.54 (times the receiver's scale) elsewhere.
constexpr float kSplashRadius = 0.5f;
constexpr float kSplashTemplateScale = 0.5f;
constexpr Color kSplashColor{0.16f, 0.12f, 0.22f, 1.0f};

/// Flames are drawn blended over what is behind them rather than added to it, so they keep their
/// colour against the light backdrops.
constexpr Color kFireColor{1.0f, 0.32f, 0.05f, 0.9f};
constexpr Color kFireStartColor{1.0f, 0.75f, 0.15f, 1.0f};

engine::TexturePtr softDot() {
  static const engine::TexturePtr dot = std::make_shared<const engine::Texture>(engine::Texture::softDot("SoftDot", 32));
  return dot;
}

engine::MaterialPtr particleMaterial(std::string name, engine::BlendMode blend, const Color& c) {
  engine::MaterialPtr m = engine::makeMaterial(std::move(name), engine::Shader::Unlit, blend);
  m->setColor(c);
  m->mainTexture = softDot();
  m->depthWrite = false;
  m->renderQueue = engine::Material::kQueueTransparent;
  return m;
}

void addSkins(SceneObject& ball, PlayerController& body) {
  engine::Scene& scene = ball.scene();
  const auto& skins = BallSkinCatalog::all();
  for (std::size_t i = 0; i < skins.size(); ++i) {
    SceneObject& skin = scene.create("Skin" + std::to_string(i) + "_" + skins[i].name, &ball);
    // The mesh comes when the skin is first shown (BallSkinLook): most skins are never worn in a run.
    auto& renderer = skin.addComponent<engine::MeshRenderer>(nullptr, BallSkinMaterialBuilder::build(skins[i]));
    renderer.useReflectionProbes = true;
    auto& look = skin.addComponent<BallSkinLook>();
    look.skinId = i;
    look.radius = kRadius;
    skin.setActive(i == 0);
    body.Balls.push_back(&skin);
  }
  body.m_coreSphere = body.Balls.front();
}

void addTrail(SceneObject& ball, PlayerController& body) {
  SceneObject& trailObject = ball.scene().create("Trail", &ball);
  auto& trail = trailObject.addComponent<engine::TrailRenderer>();
  trail.time = kTrailTime;
  trail.startWidth = kTrailWidth;
  trail.endWidth = 0.0f;
  trail.startColor = Color{1.0f, 1.0f, 1.0f, 0.8f};
  trail.endColor = Color::clear();
  trail.castShadows = false;
  trail.receiveShadows = false;
  engine::MaterialPtr m = engine::makeMaterial("BallTrail", engine::Shader::Unlit, engine::BlendMode::Alpha);
  m->depthWrite = false;
  m->cullBackFaces = false;
  m->renderQueue = engine::Material::kQueueTransparent;
  trail.setSharedMaterial(std::move(m));
  body.m_trail = &trailObject;
}

/// Fire mode's looks: flames streaming up off the ball while it lasts, and a burst when it starts.
void addFire(SceneObject& ball, PlayerController& body) {
  engine::Scene& scene = ball.scene();
  auto& loop = scene.create("FireLoop", &ball).addComponent<ParticleSystem>();
  loop.looping = true;
  loop.playOnAwake = false;
  loop.duration = 1.0f;
  loop.rateOverTime = 140.0f;
  loop.startLifetime = {0.2f, 0.4f};
  loop.startSpeed = {0.2f, 0.6f};
  loop.startSize = {0.16f, 0.3f};
  loop.startSpin = 3.0f;
  loop.gravityModifier = -0.08f;
  loop.shape = ParticleSystem::Shape::Sphere;
  loop.shapeRadius = kRadius;
  loop.simulationSpace = ParticleSystem::Space::World;
  loop.endSize = 0.25f;
  loop.endAlpha = 0.0f;
  loop.castShadows = false;
  loop.setSharedMaterial(particleMaterial("BallFire", engine::BlendMode::Alpha, kFireColor));
  body.m_partsFire = &loop;

  auto& burst = scene.create("FireStart", &ball).addComponent<ParticleSystem>();
  burst.looping = false;
  burst.playOnAwake = false;
  burst.duration = 0.5f;
  burst.bursts = {{0.0f, 40}};
  burst.startLifetime = {0.3f, 0.6f};
  burst.startSpeed = {1.5f, 3.0f};
  burst.startSize = {0.1f, 0.2f};
  burst.drag = 3.0f;
  burst.shape = ParticleSystem::Shape::Sphere;
  burst.shapeRadius = kRadius;
  burst.simulationSpace = ParticleSystem::Space::World;
  burst.endSize = 0.2f;
  burst.castShadows = false;
  burst.setSharedMaterial(particleMaterial("BallFireStart", engine::BlendMode::Alpha, kFireStartColor));
  body.m_partsFireStart = &burst;
}

/// The puff of each touch-down: a small ring of dust that spreads, sinks and fades. Each copy
/// destroys itself once its last particle has died.
SceneObject& makePuffTemplate(engine::Scene& scene) {
  SceneObject& puff = scene.create("BallPuff", &scene.templates());
  auto& ps = puff.addComponent<ParticleSystem>();
  ps.looping = false;
  ps.playOnAwake = false;
  ps.duration = 0.2f;
  ps.bursts = {{0.0f, 10}};
  ps.startLifetime = {0.3f, 0.5f};
  ps.startSpeed = {0.4f, 0.9f};
  ps.startSize = {0.05f, 0.1f};
  ps.drag = 4.0f;
  ps.gravityModifier = 0.05f;
  ps.shape = ParticleSystem::Shape::Hemisphere;
  ps.shapeRadius = 0.6f * kRadius;
  ps.simulationSpace = ParticleSystem::Space::World;
  ps.endSize = 1.8f;
  ps.endAlpha = 0.0f;
  ps.stopAction = ParticleSystem::StopAction::Destroy;
  ps.castShadows = false;
  ps.setSharedMaterial(particleMaterial("BallPuff", engine::BlendMode::Alpha, Color::white()));
  return puff;
}

SceneObject& makeBrokenBallTemplate(engine::Scene& scene) {
  SceneObject& parts = scene.create("BallParts", &scene.templates());
  engine::MaterialPtr m = engine::makeMaterial("BallPiece", engine::Shader::Lit);
  m->setFloat("_Glossiness", 0.4f);
  int i = 0;
  for (auto& piece : BallMeshBuilder::pieces(kPieceSlices, kPieceStacks, kRadius, Color::white())) {
    SceneObject& p = scene.create("Piece" + std::to_string(i++), &parts);
    p.setLayer(BallAuthor::kPieceLayer);
    p.setLocalPosition(piece.centre);
    p.addComponent<engine::MeshRenderer>(engine::share(std::move(piece.mesh)), m);
    p.addComponent<engine::SphereCollider>(0.35f * kRadius);
    auto& rb = p.addComponent<engine::Rigidbody>();
    rb.setMass(kPieceMass);
    rb.setAngularDamping(0.3f);
  }
  return parts;
}

/// The mark template: DecalControl on the root, the splash on its "PROC_PLANE" child.
SceneObject& makeSplashTemplate(engine::Scene& scene) {
  SceneObject& decal = scene.create("Splash", &scene.templates());
  decal.setLocalScale(Vec3{kSplashTemplateScale});
  decal.addComponent<DecalControl>();
  SceneObject& plane = scene.create("PROC_PLANE", &decal);
  engine::MaterialPtr m = engine::makeMaterial("Splash", engine::Shader::Unlit, engine::BlendMode::Alpha);
  m->setColor(kSplashColor);
  m->depthWrite = false;
  m->depthOffset = true;
  m->renderQueue = engine::Material::kQueueTransparent;
  auto& renderer = plane.addComponent<engine::MeshRenderer>(
      engine::share(BallMeshBuilder::splash("Splash", kSplashRadius, 11u)), std::move(m));
  renderer.castShadows = false;
  return decal;
}

}  // namespace

void BallAuthor::build(engine::Engine& engine, SceneRefs& refs) {
  engine::Scene& scene = engine.scene();
  if (auto* world = engine.system<engine::PhysicsWorld>()) {
    world->setLayersCollide(kPieceLayer, kPieceLayer, false);
  }

  // The ball is made inactive and wired before its components are created.
  SceneObject& ball = scene.create("Ball");
  ball.setActive(false);
  auto& rb = ball.addComponent<engine::Rigidbody>();
  rb.setUseGravity(false);
  rb.setConstraints(engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionZ |
                    engine::RigidbodyConstraints::FreezeRotation);
  ball.addComponent<engine::BoxCollider>(Vec3{2.0f * BallAuthor::kColliderHalfSize});
  ball.addComponent<ParticleController>();
  auto& mover = ball.addComponent<PlayerMover>();
  mover.m_stepSize = kStepSize;
  mover.m_velocity = kDriveSpeed;
  auto& body = ball.addComponent<PlayerController>();

  addSkins(ball, body);
  addTrail(ball, body);
  addFire(ball, body);
  body.m_particles = makePuffTemplate(scene).getComponent<ParticleSystem>();
  body.m_prefBallParts = &makeBrokenBallTemplate(scene);

  auto& holes = scene.create("BulletHoles", &ball).addComponent<BasicBulletHoles>();
  holes.DecalPrefab = &makeSplashTemplate(scene);
  mover.BulletHoles = &holes;

  ball.setActive(true);
  refs.ball = &ball;
  refs.mover = &mover;
  refs.body = &body;
}
