// The falling effect.
#include "effects/EFFGravity.h"

namespace {
constexpr float kLength = 2.0f;  // seconds
const engine::Vec3 kPull{0.0f, -0.5f, 0.0f};  // change of the per-frame step, per second
}  // namespace

EFFGravity::EFFGravity() : Effect(kLength, true) {}

EFFGravity::EFFGravity(const engine::Vec3& velocity) : Effect(kLength, true), mVelocity(velocity) {}

void EFFGravity::Update() {
  engine::SceneObject* go = GetTargetObj();
  if (go == nullptr || GetLifeTime() >= effectLength()) {
    return;
  }
  mVelocity += kPull * frameDeltaTime();
  go->setPosition(go->position() + mVelocity);
}
