// The move of a physics body.
#include "effects/EFFMoveRigidTo.h"

#include "engine/physics/Rigidbody.h"

// Blends from the world position captured on the first update to the end position, and hands the
// result to the body instead of setting the object's position.
EFFMoveRigidTo::EFFMoveRigidTo(const engine::Vec3& pos, float fxTime, bool _next) : Effect(fxTime, _next), toPos(pos) {}

void EFFMoveRigidTo::Update() {
  engine::SceneObject* go = GetTargetObj();
  if (go == nullptr) {
    return;
  }
  if (first) {
    first = false;
    fromPos = go->position();
  }
  if (auto* body = go->getComponent<engine::Rigidbody>()) {
    body->movePosition(engine::lerp(fromPos, toPos, GetCoeff()));
  }
}
