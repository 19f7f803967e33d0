// The relative move.
#include "effects/EFFMove.h"

// Places the object afresh each update from the local position captured on the first one, so steps
// do not accumulate.
EFFMove::EFFMove(const engine::Vec3& _offset, float fxTime, bool _next) : Effect(fxTime, _next), offset(_offset) {}

void EFFMove::Update() {
  engine::SceneObject* go = GetTargetObj();
  if (go == nullptr) {
    return;
  }
  if (first) {
    first = false;
    fromPos = go->localPosition();
  }
  go->setLocalPosition(fromPos + offset * GetCoeff());
}
