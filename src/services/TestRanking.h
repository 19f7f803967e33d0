// Two buttons that open the native side's ranking and achievement screens.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
}

class TestRanking : public engine::ComponentOf<TestRanking> {
 public:
  // -- Set by the scene author.
  engine::Button* rankind = nullptr;
  engine::Button* achievement = nullptr;

  void remapReferences(const engine::CloneMap& map) override;

 protected:
  void start() override;
};
