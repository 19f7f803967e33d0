// The delayed show or hide.
#include "effects/EFFTurnActive.h"

EFFTurnActive::EFFTurnActive(bool activate, float fxTime, bool _next) : Effect(fxTime, _next), _activate(activate) {}

void EFFTurnActive::Update() {
  // The controller updates an effect before testing IsEnd(), so this passes in the last update,
  // just before removal.
  if (!IsEnd()) {
    return;
  }
  if (engine::SceneObject* go = GetTargetObj()) {
    go->setActive(_activate);
  }
}
