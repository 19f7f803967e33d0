// The move to a position.
#include "effects/EFFMoveTo.h"

// Captures the start on the first update and blends towards the end from there, reading and
// writing in the same space, local or world.
EFFMoveTo::EFFMoveTo(const engine::Vec3& pos, bool localPos, float fxTime, bool _next)
    : Effect(fxTime, _next), local(localPos), toPos(pos) {}

void EFFMoveTo::Update() {
  engine::SceneObject* go = GetTargetObj();
  if (go == nullptr) {
    return;
  }
  if (first) {
    first = false;
    fromPos = local ? go->localPosition() : go->position();
  }
  const engine::Vec3 p = engine::lerp(fromPos, toPos, GetCoeff());
  if (local) {
    go->setLocalPosition(p);
  } else {
    go->setPosition(p);
  }
}
