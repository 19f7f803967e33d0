// The authored view: where the camera sits relative to the ball, how the scene is lit, and the
// backdrop's material.
#include "scene/ViewAuthor.h"

#include "effects/BGColorController.h"
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/CameraController.h"
#include "flow/QualitySwitcher.h"
#include "engine/render/ParticleSystem.h"
#include "ui/UIController.h"
#include "ui/UIGameWinView.h"


namespace {

/// The camera on its rig. The rig follows the ball's height; the camera looks from +z, above the
/// ball, down at the ring it bounces on, so smashed parts fly towards the player.
struct CameraSetup {
  engine::Vec3 position{0.0f, 2.65f, 3.9f};  ///< Local to the rig.
  engine::Vec3 eulerDegrees{-32.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  ///< Vertical, degrees; tall screens widen it (CameraController).
  float nearClip = 1.0f;
  /// The column fades into the backdrop from fogStart and ends at farClip: a dozen figures below
  /// the ball are in view, enough to read what is coming.
  float fogStart = 6.2f;
  float farClip = 8.6f;
};

/// A warm key light from the upper left and front that casts the shadows, a cool fill from the
/// right, and a sky/ground ambient so the undersides of the ring parts never go flat black.
struct LightSetup {
  engine::Vec3 keyEuler{-55.0f, -30.0f, 0.0f};
  engine::Color keyColor{1.0f, 0.97f, 0.92f, 1.0f};
  float keyIntensity = 0.62f;
  engine::Vec3 fillEuler{-20.0f, 120.0f, 0.0f};
  engine::Color fillColor{0.75f, 0.82f, 1.0f, 1.0f};
  float fillIntensity = 0.3f;
  engine::Color sky{0.46f, 0.47f, 0.55f, 1.0f};
  engine::Color ground{0.22f, 0.2f, 0.28f, 1.0f};
  float shadowHalfExtent = 2.6f;
  float shadowCentreDistance = 5.1f;
};

constexpr CameraSetup kCamera{};
constexpr LightSetup kLights{};

/// The win's burst: confetti thrown up and out from just in front of the ball on the finish, in
/// the camera's view (the rig stays put once the finish is near), falling back as it fades, with
/// the finish platform's own coloured pieces among it.
struct WinBurstSetup {
  engine::Vec3 position{0.0f, 0.4f, 0.7f};  ///< Local to the rig.
  engine::Color colour{0.97f, 0.2f, 0.55f, 1.0f};
  int pieces = 90;
};
constexpr WinBurstSetup kWinBurst{};

void addWinBurst(engine::Scene& scene, engine::SceneObject& rig, UIGameWinView& win) {
  engine::SceneObject& holder = scene.create("Win Burst", &rig);
  holder.setActive(false);  // set up before it wakes, so that it waits for the win to play
  holder.setLocalPosition(kWinBurst.position);
  auto& ps = holder.addComponent<engine::ParticleSystem>();
  ps.looping = false;
  ps.playOnAwake = false;
  ps.duration = 0.3f;
  ps.bursts = {{0.0f, kWinBurst.pieces}};
  ps.maxParticles = kWinBurst.pieces;
  ps.startLifetime = {1.2f, 1.9f};
  ps.startSpeed = {2.6f, 4.6f};
  ps.startSize = {0.07f, 0.12f};
  ps.startSpin = 9.0f;
  ps.gravityModifier = 0.35f;
  ps.drag = 0.9f;
  ps.shape = engine::ParticleSystem::Shape::Hemisphere;
  ps.shapeRadius = 0.3f;
  ps.simulationSpace = engine::ParticleSystem::Space::World;
  ps.endSize = 0.8f;
  ps.endAlpha = 0.3f;
  ps.castShadows = false;
  engine::MaterialPtr m = engine::makeMaterial("Confetti", engine::Shader::Unlit, engine::BlendMode::Alpha);
  m->setColor(kWinBurst.colour);
  m->depthWrite = false;
  m->renderQueue = engine::Material::kQueueTransparent;
  ps.setSharedMaterial(std::move(m));
  holder.setActive(true);
  win.m_burst.push_back(&ps);
}

}  // namespace

void ViewAuthor::build(engine::Engine& engine, SceneRefs& refs) {
  engine::Scene& scene = engine.scene();

  // The backdrop first, so it is drawn first among its queue: a full-view sprite whose material
  // blends "_Color0" (top) into "_Color1" (bottom); the background controller writes the two.
  engine::SceneObject& backdrop = scene.create("Background");
  auto& sprite = backdrop.addComponent<engine::SpriteRenderer>();
  sprite.fullScreen = true;
  sprite.setSharedMaterial(engine::makeMaterial("Backdrop", engine::Shader::Gradient));
  refs.background = &backdrop.addComponent<BGColorController>();

  engine::SceneObject& rig = scene.create("CameraRig");
  engine::SceneObject& cameraObject = scene.create("Main Camera", &rig);
  cameraObject.setLocalPosition(kCamera.position);
  cameraObject.setLocalEulerAngles(kCamera.eulerDegrees);
  auto& camera = cameraObject.addComponent<engine::Camera>();
  camera.fieldOfView = kCamera.fieldOfView;
  camera.nearClip = kCamera.nearClip;
  camera.farClip = kCamera.farClip;
  camera.fogStart = kCamera.fogStart;
  camera.fogEnd = kCamera.farClip - 0.1f;
  cameraObject.addComponent<CameraController>();  // after the camera: it widens the authored view
  refs.cameraRig = &rig;
  refs.camera = &cameraObject;
  if (refs.ui != nullptr && refs.ui->MUiGameWinView != nullptr) {
    addWinBurst(scene, rig, *refs.ui->MUiGameWinView);
  }

  // Lights ride on the rig, so the shadowed region follows the play down the column.
  engine::SceneObject& key = scene.create("Key Light", &rig);
  key.setLocalEulerAngles(kLights.keyEuler);
  auto& keyLight = key.addComponent<engine::Light>(engine::Light::Type::Directional);
  keyLight.color = kLights.keyColor;
  keyLight.intensity = kLights.keyIntensity;
  keyLight.castsShadows = true;
  keyLight.shadowHalfExtent = kLights.shadowHalfExtent;
  keyLight.shadowCentreDistance = kLights.shadowCentreDistance;

  engine::SceneObject& fill = scene.create("Fill Light", &rig);
  fill.setLocalEulerAngles(kLights.fillEuler);
  auto& fillLight = fill.addComponent<engine::Light>(engine::Light::Type::Directional);
  fillLight.color = kLights.fillColor;
  fillLight.intensity = kLights.fillIntensity;

  auto& ambient = scene.create("Ambient Light", &rig).addComponent<engine::Light>(engine::Light::Type::Ambient);
  ambient.color = kLights.sky;
  ambient.groundColor = kLights.ground;

  scene.create("QualitySwitcher").addComponent<QualitySwitcher>();
}
