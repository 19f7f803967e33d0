// The turn about the local Y axis.
#include "effects/EFFRotateY.h"

// Blends the Y angle by the coefficient, so 10 to 50 degrees at 0.25 gives 20, and ends exactly on
// the target.
EFFRotateY::EFFRotateY(float from, float to, float fxTime, bool _next) : Effect(fxTime, _next), _from(from), _to(to) {}

void EFFRotateY::Update() {
  engine::SceneObject* go = GetTargetObj();
  if (go == nullptr) {
    return;
  }
  engine::Vec3 euler = go->localEulerAngles();
  euler.y = IsEnd() ? _to : _from + (_to - _from) * GetCoeff();
  go->setLocalEulerAngles(euler);
}
