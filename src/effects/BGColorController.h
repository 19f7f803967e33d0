// The background gradient's two colours. (Operation the game flow calls; being built.)
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class BGColorController : public engine::ComponentOf<BGColorController> {
 public:
  virtual void SetColor(const engine::Color& c1, const engine::Color& c2) {
    (void)c1;
    (void)c2;
  }
};
