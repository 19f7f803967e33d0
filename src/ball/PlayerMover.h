// The ball's movement: bounce, drive, settle, wall contacts and death.
// (Operations the game flow calls; the movement itself is being built.)
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class PlayerMover : public engine::ComponentOf<PlayerMover> {
 public:
  /// The finger went down (true) or up (false).
  virtual void PresseMove(bool move) { (void)move; }
  /// The ball stands at the top of the column, at rest.
  virtual void Init() {}
  /// The ball rests on the figure at `pos`.
  virtual void Init(const engine::Vec3& pos) { (void)pos; }
  /// The ball's world position.
  virtual engine::Vec3 PlayerPos() const { return object().position(); }
};
