// The turn about the local Z axis.
#include "effects/EFFRotateZ.h"

// Reads the current angles each update and replaces only Z, taking the end angle itself once the
// effect has ended.
EFFRotateZ::EFFRotateZ(float from, float to, float fxTime, bool _next) : Effect(fxTime, _next), _from(from), _to(to) {}

void EFFRotateZ::Update() {
  engine::SceneObject* go = GetTargetObj();
  if (go == nullptr) {
    return;
  }
  engine::Vec3 euler = go->localEulerAngles();
  euler.z = IsEnd() ? _to : _from + (_to - _from) * GetCoeff();
  go->setLocalEulerAngles(euler);
}
