// The fire meter's charge and drain.
#include "ball/FireBallProc.h"

#include "engine/core/Engine.h"

#include <algorithm>

void FireBallProc::onKillBrick() {
  ++m_numKills;
  if (m_numKills > m_killsToStart) {
    if (m_fire) {
      return;  // smashes in fire mode do not refill the meter
    }
    if (!m_accFire) {
      // The smash that starts charging adds the gain twice.
      m_accFire = true;
      m_fireFill += m_fillSpeed;
    }
  } else if (!m_accFire) {
    return;
  }
  m_fireFill += m_fillSpeed;
  if (m_fireFill >= 1.0f) {
    m_accFire = false;
    m_fire = true;
  }
  m_fireFill = std::clamp(m_fireFill, 0.0f, 1.0f);
}

void FireBallProc::Reset() {
  m_numKills = 0;
  m_fireFill = 0.0f;
  m_accFire = false;
  m_fire = false;
}

void FireBallProc::Drain(float seconds) {
  if (!(m_fireFill > 0.0f)) {
    return;
  }
  m_fireFill -= seconds * (m_fire ? m_fireSpeed : m_unfillSpeed);
  if (m_fireFill <= 0.0f) {
    m_numKills = 0;
    m_accFire = false;
    m_fire = false;
  }
  m_fireFill = std::clamp(m_fireFill, 0.0f, 1.0f);
}

void FireBallProc::update() { Drain(engine().time().deltaTime()); }

