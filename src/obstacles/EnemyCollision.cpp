// Part colours, wall parts and the contact rules between a part and the ball.
#include "obstacles/EnemyCollision.h"

#include "ball/PlayerController.h"
#include "ball/PlayerMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "obstacles/Enemy.h"

#include <algorithm>

void EnemyCollision::SetColor(const engine::Color& c) {
  if (auto* renderer = getComponent<engine::MeshRenderer>()) {
    renderer->material().setColor(c);
  }
}

void EnemyCollision::SetBossEnemy() {
  isBoss = true;
  if (auto* collider = getComponent<engine::Collider>()) {
    collider->setTrigger(false);
  }
}

Enemy* EnemyCollision::Figure() const {
  engine::SceneObject* parent = object().parent();
  return parent != nullptr ? parent->getComponent<Enemy>() : nullptr;
}

void EnemyCollision::onTriggerEnter(engine::Collider& other) { TriggerRule(other.object()); }

void EnemyCollision::TriggerRule(engine::SceneObject& ball) {
  auto* mover = ball.getComponent<PlayerMover>();
  auto* body = ball.getComponent<PlayerController>();
  if (body != nullptr && body->IsPlayerDeath()) {
    return;
  }
  if (mover == nullptr) {
    return;
  }
  Enemy* figure = Figure();
  if (figure == nullptr) {
    return;
  }
  // The bounce is measured from the lowest figure smashed so far. Only the height comes from the
  // figure: its x and z are the column's axis, which stands apart from the ball's line, and taking
  // them would pull the ball into the pole.
  engine::Vec3 atk = mover->CurAtkPos();
  atk.y = std::min(atk.y, figure->object().position().y);
  mover->setCurAtkPos(atk);
  figure->EnemyTriggerEnter(this, ball.position());
  if (body != nullptr) {
    body->setDestroyCount(body->DestroyCount() + 1);
  }
}

void EnemyCollision::onCollisionEnter(const engine::Collision& collision) {
  if (collision.other == nullptr) {
    return;
  }
  engine::SceneObject& ball = *collision.other;
  auto* mover = ball.getComponent<PlayerMover>();
  if (!isBoss || mover == nullptr) {
    return;
  }
  auto* body = ball.getComponent<PlayerController>();
  if (body != nullptr && body->IsSuperTime()) {
    TriggerRule(ball);
    return;
  }
  Enemy* figure = Figure();
  if (figure != nullptr && figure->IsDeath()) {
    return;
  }
  if (figure != nullptr) {
    figure->SetParticaleScale();
  }
  mover->BossEnemyEnter();
}
