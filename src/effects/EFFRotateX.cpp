// The turn about the local X axis.
#include "effects/EFFRotateX.h"

// Recomputes the X angle each update from the two given angles, switching to the exact end angle
// once IsEnd() holds.
EFFRotateX::EFFRotateX(float from, float to, float fxTime, bool _next) : Effect(fxTime, _next), _from(from), _to(to) {}

void EFFRotateX::Update() {
  engine::SceneObject* go = GetTargetObj();
  if (go == nullptr) {
    return;
  }
  engine::Vec3 euler = go->localEulerAngles();
  euler.x = IsEnd() ? _to : _from + (_to - _from) * GetCoeff();
  go->setLocalEulerAngles(euler);
}
