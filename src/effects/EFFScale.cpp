// The scale change.
#include "effects/EFFScale.h"

// Sets the local scale outright between the two given scales, so the object's own scale beforehand
// plays no part; single numbers become uniform scales.
EFFScale::EFFScale(float fromScale, float toScale, float fxTime, bool _next)
    : EFFScale(engine::Vec3{fromScale}, engine::Vec3{toScale}, fxTime, _next) {}

EFFScale::EFFScale(const engine::Vec3& fromScale, const engine::Vec3& toScale, float fxTime, bool _next)
    : Effect(fxTime, _next), _from(fromScale), _to(toScale) {}

void EFFScale::Update() {
  if (engine::SceneObject* go = GetTargetObj()) {
    go->setLocalScale(engine::lerp(_from, _to, GetCoeff()));
  }
}
