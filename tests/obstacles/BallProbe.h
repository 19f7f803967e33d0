// A ball for contact tests: a real body and box collider with the ball's two components replaced
// by probes that record what the obstacles ask of them and leave the motion to the test.
#pragma once

#include "ball/PlayerController.h"
#include "ball/PlayerMover.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Scene.h"

namespace testing_support {

class ProbeMover : public engine::ComponentOf<ProbeMover, PlayerMover> {
 public:
  int bossEnters = 0;
  void BossEnemyEnter() override { ++bossEnters; }

 protected:
  void awake() override {}
  void update() override {}
};

/// Fire mode as the ball has it: on, the ball's collider is a trigger; off, it is solid again.
class ProbeBody : public engine::ComponentOf<ProbeBody, PlayerController> {
 public:
  bool super = false;
  bool IsSuperTime() const override { return super; }
  void SetSuperStatus(bool isSuper) override {
    super = isSuper;
    ++superChanges;
    if (auto* c = getComponent<engine::BoxCollider>()) {
      c->setTrigger(isSuper);
    }
  }
  int superChanges = 0;
  /// Breaks the ball as a crash does (into an empty set of pieces).
  void Break() {
    m_prefBallParts = &scene().create("No pieces", &scene().templates());
    Death();
  }

 protected:
  void awake() override {}
  void start() override {}
  void update() override {}
};

struct BallProbe {
  /// A ball of radius 0.12 at `at`, driving straight down at `speed`; with or without the ball's
  /// mover (a body without it is any other falling object).
  /// With `realBody` the ball carries its own PlayerController instead of the probe.
  BallProbe(engine::Scene& scene, const engine::Vec3& at, float speed, bool withMover = true, bool realBody = false) {
    object = &scene.create("Ball");
    object->setActive(false);
    object->setPosition(at);
    collider = &object->addComponent<engine::BoxCollider>(engine::Vec3{0.24f});
    body = &object->addComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    body->setConstraints(engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionZ |
                         engine::RigidbodyConstraints::FreezeRotation);
    if (withMover) {
      mover = &object->addComponent<ProbeMover>();
      mover->setCurAtkPos(at);  // bouncing where it starts
    }
    if (realBody) {
      controller = &object->addComponent<PlayerController>();
    } else {
      ball = &object->addComponent<ProbeBody>();
      controller = ball;
    }
    object->setActive(true);
    body->setVelocity({0.0f, -speed, 0.0f});
  }

  engine::SceneObject* object = nullptr;
  engine::BoxCollider* collider = nullptr;
  engine::Rigidbody* body = nullptr;
  ProbeMover* mover = nullptr;
  ProbeBody* ball = nullptr;          ///< The probe, unless the real body was asked for.
  PlayerController* controller = nullptr;
};

}  // namespace testing_support
