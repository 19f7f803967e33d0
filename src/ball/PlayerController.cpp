// The ball's body: skins, colour, puffs, fire looks and the broken ball.
#include "ball/PlayerController.h"

#include "effects/AudioController.h"
#include "engine/physics/Collider.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "state/GlobalDataCenter.h"

namespace {

/// Alpha of the trail where it leaves the ball.
constexpr float kTrailAlpha = 0.8f;
/// Puffs appear this far below the ball's centre.
constexpr engine::Vec3 kPuffOffset{0.0f, -0.1f, 0.0f};
/// A piece's velocity at the break: up by 0.2..0.6, sideways by -0.6..0.6, and back by 1 (-z).
constexpr float kPieceUpMin = 0.2f;
constexpr float kPieceUpMax = 0.6f;
constexpr float kPieceSide = 0.6f;
constexpr engine::Vec3 kPieceBack{0.0f, 0.0f, -1.0f};

}  // namespace

void PlayerController::Init() {
  if (engine::SceneObject* parts = m_ballParts.get()) {
    scene().destroy(*parts);
  }
  m_ballParts.reset();
  if (m_coreSphere != nullptr) {
    m_coreSphere->setActive(true);
  }
  if (m_trail != nullptr) {
    m_trail->setActive(true);
  }
  m_destroyCount = 0;
  _mSuperTime = false;  // only the flag: Restart switches the looks off with SetSuperStatus(false)
  SetBall(GlobalDataCenter::Instance().GetParamInt(kSelectBallKey, 0));
}

void PlayerController::SetBall(int id) {
  // A stored choice outside the skins (an old or hand-edited store) would hide every skin: the
  // default ball is worn instead, and kept as the choice.
  if (id < 0 || id >= static_cast<int>(Balls.size())) {
    if (!Balls.empty()) {
      engine().log().warn("ball: no skin {} among {}; wearing the default ball", id, Balls.size());
      id = 0;
    }
  }
  for (std::size_t i = 0; i < Balls.size(); ++i) {
    if (Balls[i] == nullptr) {
      continue;
    }
    const bool chosen = static_cast<int>(i) == id;
    Balls[i]->setActive(chosen);
    if (chosen) {
      m_coreSphere = Balls[i];
    }
  }
  m_selectedBall = id;
  GlobalDataCenter::Instance().SetParam(kSelectBallKey, id);
}

void PlayerController::SetBallColor(const engine::Color& c) {
  m_color = c;
  if (m_particles != nullptr) {
    m_particles->material().setColor(c);
  }
  if (auto* trail = object().getComponentInChildren<engine::TrailRenderer>()) {
    trail->startColor = engine::Color{c.r, c.g, c.b, kTrailAlpha};
  }
}

void PlayerController::PlayParticles() {
  if (m_particles == nullptr) {
    return;
  }
  engine::SceneObject& puff = scene().instantiate(m_particles->object(), object().parent());
  puff.setActive(true);
  puff.setPosition(object().position() + kPuffOffset);
  if (auto* system = puff.getComponent<engine::ParticleSystem>()) {
    system->play();
  }
}

void PlayerController::Death() {
  PlayParticles();
  PlayParticles();
  if (m_ballParts || m_prefBallParts == nullptr) {
    return;
  }
  if (m_trail != nullptr) {
    m_trail->setActive(false);
  }
  if (m_coreSphere != nullptr) {
    m_coreSphere->setActive(false);
  }
  engine::SceneObject& parts = scene().instantiate(*m_prefBallParts, &object());
  parts.setLocalPosition(engine::Vec3{0.0f});
  parts.setActive(true);
  m_ballParts = &parts;
  engine::Random& random = engine().random();
  for (std::size_t i = 0; i < parts.childCount(); ++i) {
    engine::SceneObject& piece = *parts.child(i);
    if (auto* renderer = piece.getComponent<engine::MeshRenderer>()) {
      renderer->material().setColor(m_color);
    }
    if (auto* body = piece.getComponent<engine::Rigidbody>()) {
      const float up = random.range(kPieceUpMin, kPieceUpMax);
      const float side = random.range(-kPieceSide, kPieceSide);
      body->setVelocity(engine::Vec3{0.0f, 1.0f, 0.0f} * up + engine::Vec3{1.0f, 0.0f, 0.0f} * side + kPieceBack);
    }
  }
}

void PlayerController::SetSuperStatus(bool isSuper) {
  _mSuperTime = isSuper;
  if (m_trail != nullptr) {
    m_trail->setActive(!isSuper);
  }
  if (isSuper) {
    AudioController::Play("fire_start", 0.0f);
    AudioController::Play("fire_loop", 0.2f);
    if (m_partsFire != nullptr) {
      m_partsFire->play();
    }
    if (m_partsFireStart != nullptr) {
      m_partsFireStart->play();
    }
  } else {
    AudioController::Stop("fire_loop");
    if (m_partsFire != nullptr) {
      m_partsFire->stop();  // the start burst is left to finish
    }
  }
  if (auto* collider = getComponent<engine::Collider>()) {
    collider->setTrigger(isSuper);
  }
}

void PlayerController::remapReferences(const engine::CloneMap& map) {
  m_ballParts = map.map(m_ballParts);  // a copy of a broken ball owns the copy of its pieces
  m_prefBallParts = map.map(m_prefBallParts);
  m_coreSphere = map.map(m_coreSphere);
  m_particles = map.map(m_particles);
  m_partsFire = map.map(m_partsFire);
  m_partsFireStart = map.map(m_partsFireStart);
  m_trail = map.map(m_trail);
  for (auto*& ball : Balls) {
    ball = map.map(ball);
  }
}
