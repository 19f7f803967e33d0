// The ball's body: skin, colour, puffs, trail, breaking apart.
// (Operations the game flow calls; the body itself is being built.)
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class PlayerController : public engine::ComponentOf<PlayerController> {
 public:
  virtual void Init() {}
  virtual void SetBallColor(const engine::Color& c) { (void)c; }
  /// Fire mode on or off for the ball's looks and contacts.
  virtual void SetSuperStatus(bool isSuper) { m_super = isSuper; }
  virtual bool IsSuperTime() const { return m_super; }

 private:
  bool m_super = false;
};
