// An effect that shows or hides its object when its time is up.
#pragma once

#include "effects/Effect.h"

class EFFTurnActive : public Effect {
 public:
  EFFTurnActive(bool activate, float fxTime, bool _next);

  void Update() override;

 private:
  bool _activate = true;
};
