// The scene in building order: interface, then each subsystem's objects, then the game controller
// that ties them together (its components are created last, so the references it reads when it
// is created are already set).
#include "scene/SceneAuthor.h"

#include "ball/FireBallProc.h"
#include "ball/PlayerMover.h"
#include "engine/core/Engine.h"
#include "flow/GameController.h"
#include "flow/IPointerEventHandler.h"
#include "flow/TimerCall.h"
#include "level/LevelController.h"
#include "scene/BallAuthor.h"
#include "scene/LevelAuthor.h"
#include "scene/ServicesAuthor.h"
#include "scene/SoundAuthor.h"
#include "scene/UiAuthor.h"
#include "scene/ViewAuthor.h"
#include "ui/UIController.h"

namespace {

/// The fire meter as authored. At the drive's 21 figures a second the meter gains 0.066 a smash
/// net of its drain, so an unbroken streak lights fire mode at about its 17th smash (the
/// component's own defaults need about 31, longer than any wall-free stretch of a column), and a
/// full meter lasts 1.25 s, about 26 figures, walls included.
struct FireMeterSettings {
  int killsToStart = 3;
  float fillSpeed = 0.08f;
  float unfillSpeed = 0.2f;
  float fireSpeed = 0.8f;
};
constexpr FireMeterSettings kFireMeter{};

}  // namespace

SceneRefs SceneAuthor::build(engine::Engine& engine) {
  engine::Scene& scene = engine.scene();
  SceneRefs refs;

  UiAuthor::build(engine, refs);
  ServicesAuthor::build(engine, refs);
  SoundAuthor::build(engine, refs);
  ViewAuthor::build(engine, refs);
  BallAuthor::build(engine, refs);
  LevelAuthor::build(engine, refs);

  // The game controller's object is made inactive, wired, then activated, so that the
  // controller's creation sees every reference.
  refs.gameObject = &scene.create("GameController");
  refs.gameObject->setActive(false);
  auto& meter = refs.gameObject->addComponent<FireBallProc>();
  meter.m_killsToStart = kFireMeter.killsToStart;
  meter.m_fillSpeed = kFireMeter.fillSpeed;
  meter.m_unfillSpeed = kFireMeter.unfillSpeed;
  meter.m_fireSpeed = kFireMeter.fireSpeed;
  refs.gameObject->addComponent<TimerCall>();
  refs.game = &refs.gameObject->addComponent<GameController>();
  refs.game->m_ui = refs.ui;
  refs.game->m_camera = refs.cameraRig;
  refs.game->MPlayerMover = refs.mover;
  refs.game->MLevelController = refs.level;
  refs.game->MBg = refs.background;
  refs.game->ponterEventHandler = refs.relay;
  if (refs.ui != nullptr) {
    refs.ui->MGameController = refs.game;
  }
  refs.gameObject->setActive(true);
  return refs;
}
