// An effect that counts a text label up (or down) from one whole number to another.
#pragma once

#include "effects/Effect.h"

class EFFScore : public Effect {
 public:
  /// Always runs side by side with the effect behind it.
  EFFScore(int from, int to, float time);

  void Update() override;

 private:
  int _from = 0;
  int _to = 0;
};
