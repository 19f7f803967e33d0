// The fire meter: a streak of smashes charges it; once full the ball is in fire mode until it drains.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Json.h"

/// Sits on the game flow controller's object. Fed one onKillBrick() per smashed figure, drained
/// every frame. At most one of charging (m_accFire) and fire mode (m_fire) is on.
class FireBallProc : public engine::ComponentOf<FireBallProc> {
 public:
  /// Smashes of a streak that charge nothing; the next one starts charging.
  int m_killsToStart = 5;
  /// Meter gain per smashed figure while charging (the meter runs 0..1).
  float m_fillSpeed = 0.05f;
  /// Meter drain per second while charging.
  float m_unfillSpeed = 0.3f;
  /// Meter drain per second in fire mode.
  float m_fireSpeed = 0.5f;

  virtual float GetFill() const { return m_fireFill; }
  virtual bool IsFire() const { return m_fire; }
  virtual bool IsAccFire() const { return m_accFire; }
  /// Smashes counted since the meter was last emptied.
  int NumKills() const { return m_numKills; }

  /// Counts one smashed figure and charges the meter.
  virtual void onKillBrick();
  /// Empties the meter: idle, no smashes counted.
  virtual void Reset();
  /// Drains the meter by `seconds` of time; the frame update calls it with the frame time.
  void Drain(float seconds);


 protected:
  void update() override;

 private:
  int m_numKills = 0;
  float m_fireFill = 0.0f;
  bool m_accFire = false;
  bool m_fire = false;
};
