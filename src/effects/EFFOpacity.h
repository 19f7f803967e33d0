// An effect that fades an interface image's alpha, keeping its red, green and blue.
#pragma once

#include "effects/Effect.h"

class EFFOpacity : public Effect {
 public:
  EFFOpacity(float a, float b, float fxTime, bool _next);

  /// Sets the alpha to its start value.
  void onStart() override;
  void Update() override;

 private:
  void setOpacity(float alpha);

  float alphaFrom = 0.0f;
  float alphaTo = 0.0f;
};
