// The fire meter: a streak of smashes charges it; once full the ball is in fire mode until it drains.
// (Operations the game flow calls; the meter itself is being built.)
#pragma once

#include "engine/Component.h"

class FireBallProc : public engine::ComponentOf<FireBallProc> {
 public:
  virtual float GetFill() const { return 0.0f; }
  virtual bool IsFire() const { return false; }
  virtual bool IsAccFire() const { return false; }
  virtual void onKillBrick() {}
  virtual void Reset() {}
};
