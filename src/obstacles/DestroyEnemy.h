// Self-removal for short-lived objects (pieces of a burst): the object goes 2 seconds after it starts.
#pragma once

#include "engine/core/Component.h"

class DestroyEnemy : public engine::ComponentOf<DestroyEnemy> {
 public:
  static constexpr float kLifetime = 2.0f;

 protected:
  void start() override;
};
